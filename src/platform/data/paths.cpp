/*
 * Keeps the two base folders in function-local statics, where an empty path means none has been
 * chosen yet. A getter fills an empty slot from the defaults, while a setter overwrites it at any
 * time. Getters return references to the slots, so a later setter also changes what earlier
 * callers still hold.
 */
#include "platform/data/paths.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/base/log.h"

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

std::filesystem::path defaultDataDir() {
  // SDL allocates this string, so it is copied into a path before being freed.
  if (char* pref = SDL_GetPrefPath("Douse", "douse")) {
    std::filesystem::path p(pref);
    SDL_free(pref);
    return p;
  }
  if (const char* home = std::getenv("HOME")) return std::filesystem::path(home) / ".douse";
  return std::filesystem::current_path() / "douse-data";
}

bool hasAssets(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_directory(p / "Scenes", ec);
}

std::filesystem::path defaultAssetsDir() {
  // The environment variable wins outright, without the check for a Scenes folder that the
  // candidates must pass.
  if (const char* env = std::getenv("DOUSE_ASSETS")) return env;
  std::vector<std::filesystem::path> candidates;
  if (char* base = SDL_GetBasePath()) {
    std::filesystem::path b(base);
    SDL_free(base);
    candidates.push_back(b / "assets");
    candidates.push_back(b / ".." / "share" / "douse" / "assets");
  }
  candidates.push_back(std::filesystem::current_path() / "assets");
  candidates.push_back(DOUSE_SOURCE_ASSETS);
  for (const auto& c : candidates)
    if (hasAssets(c)) return std::filesystem::weakly_canonical(c);
  return DOUSE_SOURCE_ASSETS;
}

}  // namespace

const std::filesystem::path& Paths::dataDir() {
  std::filesystem::path& p = dataDirSlot();
  // setDataDir writes the slot that p refers to, so p is filled when it returns.
  if (p.empty()) setDataDir(defaultDataDir());
  return p;
}

void Paths::setDataDir(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Failure to create the folder is only logged; the slot is assigned regardless.
  if (ec) Log::error("cannot create the data folder ", dir.string(), ": ", ec.message());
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
