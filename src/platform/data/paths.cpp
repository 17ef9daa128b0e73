/*
 * Chooses the game's data and assets folders and remembers each in a function-local static, where
 * an empty path means not chosen yet. A getter fills its empty slot on first use and returns a
 * reference to it, so a setter called earlier prevents the search. A later setter call changes
 * what those references show.
 */
#include "platform/data/paths.h"

#include <SDL.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/data/user_data_dir.h"

namespace eng {
namespace {

std::filesystem::path& dataDirSlot() {
  static std::filesystem::path p;
  return p;
}
std::filesystem::path& assetsDirSlot() {
  static std::filesystem::path p;
  return p;
}

// A folder of this user's own in the temporary folder: the fixed name when it is ours and
// not a link (another user may have made it first), else a fresh one.
std::filesystem::path privateTempDir() {
  std::error_code ec;
  std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  // User id 1000 with /tmp gives /tmp/douse-1000. The mkdir result is ignored because an existing
  // folder is acceptable; the check below decides.
  std::filesystem::path fixed = tmp / ("douse-" + std::to_string(getuid()));
  ::mkdir(fixed.c_str(), 0700);
  struct stat st {};
  if (::lstat(fixed.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid())
    return fixed;
  std::string pattern = (tmp / "douse-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the string must be writable and afterwards
  // holds the real name.
  if (::mkdtemp(pattern.data())) return pattern;
  return fixed;
}

std::filesystem::path defaultDataDir() {
#ifdef __EMSCRIPTEN__
  return "/data";  // the page keeps it in the browser's storage (web/page.js)
#endif
  std::filesystem::path dir = userDataDir("douse", UserEnvironment::current());
  if (dir.empty()) {
    dir = privateTempDir();
    Log::warning("no home folder is known (HOME is not set): progress is kept in ", dir.string(),
                 ", which may not last; set HOME or use --data-dir");
    return dir;
  }
  // Earlier builds kept it one level deeper, under an organisation folder.
  return adoptOldDataDir(dir.parent_path() / "Douse" / "douse", dir);
}

bool hasAssets(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_directory(p / "Scenes", ec);
}

std::filesystem::path defaultAssetsDir() {
  // An explicit setting wins outright, without the Scenes check the candidates must pass.
  if (const char* env = std::getenv("DOUSE_ASSETS")) return env;
  std::vector<std::filesystem::path> candidates;
  if (char* base = SDL_GetBasePath()) {
    std::filesystem::path b(base);
    // SDL allocated this string; the path above holds its own copy.
    SDL_free(base);
    candidates.push_back(b / "assets");
    candidates.push_back(b / ".." / "share" / "douse" / "assets");
  }
  candidates.push_back(std::filesystem::current_path() / "assets");
  candidates.push_back(DOUSE_SOURCE_ASSETS);
  // Order is priority: the first candidate with a Scenes folder wins.
  for (const auto& c : candidates)
    if (hasAssets(c)) return std::filesystem::weakly_canonical(c);
  return DOUSE_SOURCE_ASSETS;
}

}  // namespace

const std::filesystem::path& Paths::dataDir() {
  std::filesystem::path& p = dataDirSlot();
  // setDataDir writes the slot that p refers to, so p is filled on return.
  if (p.empty()) setDataDir(defaultDataDir());
  return p;
}

void Paths::setDataDir(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) Log::error("cannot create the data folder ", dir.string(), ": ", ec.message());
  // Stored as absolute so that a later change of working directory cannot move it, and stored even
  // when creation failed.
  dataDirSlot() = std::filesystem::absolute(dir, ec);
}

const std::filesystem::path& Paths::assetsDir() {
  std::filesystem::path& p = assetsDirSlot();
  if (p.empty()) p = defaultAssetsDir();
  return p;
}

void Paths::setAssetsDir(const std::filesystem::path& dir) {
  std::error_code ec;
  assetsDirSlot() = std::filesystem::weakly_canonical(std::filesystem::absolute(dir, ec), ec);
}

}  // namespace eng
