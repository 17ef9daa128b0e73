#include "platform/app/web_page.h"

#include <SDL.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/base/log.h"
#include "platform/net/url.h"

namespace eng {
namespace {

std::function<bool(const std::string&)>& opener() {
  static std::function<bool(const std::string&)> f;
  return f;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= s.size() ||
        std::tolower(static_cast<unsigned char>(s[i])) != static_cast<unsigned char>(prefix[i])) {
      return false;
    }
  }
  return true;
}

#if defined(__linux__) && !defined(__ANDROID__)
// SDL's opener hands the address to xdg-open in a grandchild and reports success whatever
// follows, so a machine with xdg-open but no browser did nothing and said nothing. Here
// xdg-open is a child of ours: when it fails within the first moments (no browser, no
// desktop), the caller hears so; when it is still busy (a browser starting in the
// foreground), it is taken to have worked and a thread reaps it when it ends.
bool runOpener(const std::filesystem::path& program, const std::string& url,
               const std::string& what) {
  std::string name = program.string();
  char* argv[] = {name.data(), const_cast<char*>(url.c_str()), nullptr};
  // Its own chatter (every browser it looked for) stays off the terminal; our one line
  // below says what matters.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int err = posix_spawn(&pid, name.c_str(), &quiet, nullptr, argv, ::environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (err != 0) {
    Log::error(what, " did not open: ", name, " could not be started (", std::strerror(err), ")");
    return false;
  }
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + milliseconds(1500);
  while (steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
      Log::warning(what, " did not open: ", name, " ended with ",
                   WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                     : std::string("a signal"),
                   " (is a web browser installed?); its address is ", url);
      return false;
    }
    std::this_thread::sleep_for(milliseconds(20));
  }
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}
#endif

}  // namespace

bool isWebAddress(const std::string& url) {
  size_t schemeEnd = 0;
  if (startsWithNoCase(url, "https://")) {
    schemeEnd = 8;
  } else if (startsWithNoCase(url, "http://")) {
    schemeEnd = 7;
  } else {
    return false;
  }
  if (url.size() == schemeEnd || url[schemeEnd] == '/') return false;  // no host
  // As unsigned values, UTF-8 bytes from 0x80 up pass; as signed ones they would compare below the
  // space.
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7F) return false;
  }
  return true;
}

bool canOpenWebPages() {
  if (opener()) return true;
#if defined(__linux__) && !defined(__ANDROID__)
  const char* path = std::getenv("PATH");
  return !findProgram("xdg-open", path ? path : "").empty();
#else
  return true;
#endif
}

bool openWebPage(const std::string& url, const std::string& what) {
  if (opener()) return opener()(url);
  if (!canOpenWebPages()) {
    Log::warning(what, " did not open: no program to open web pages is installed (xdg-open, ",
                 "from the xdg-utils package); its address is ", url);
    return false;
  }
#if defined(__linux__) && !defined(__ANDROID__)
  const char* path = std::getenv("PATH");
  return runOpener(findProgram("xdg-open", path ? path : ""), url, what);
#else
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::error(what, " did not open: ", SDL_GetError());
    return false;
  }
  return true;
#endif
}

std::string fileAddress(const std::filesystem::path& file) {
  return "file://" +
         percentEncode(std::filesystem::absolute(file).lexically_normal().string(), "/");
}

std::filesystem::path findProgram(const std::string& name, const std::string& searchPath) {
  size_t start = 0;
  while (start <= searchPath.size()) {
    size_t end = searchPath.find(':', start);
    if (end == std::string::npos) end = searchPath.size();
    std::string dir = searchPath.substr(start, end - start);
    start = end + 1;
    if (dir.empty()) continue;  // an empty entry would mean the working folder: not trusted
    std::filesystem::path candidate = std::filesystem::path(dir) / name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

void setWebPageOpenerForTesting(std::function<bool(const std::string&)> f) {
  opener() = std::move(f);
}

}  // namespace eng
