#include "platform/app/web_page.h"

#include <SDL.h>

#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "platform/base/log.h"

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
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::error(what, " did not open: ", SDL_GetError());
    return false;
  }
  return true;
}

std::string fileAddress(const std::filesystem::path& file) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : std::filesystem::absolute(file).lexically_normal().string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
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
