/*
 * Builds each path once in a function-local static, so the returned references stay valid while
 * the game runs.
 */
#include "core/path_helper.h"

#include <filesystem>

#include "platform/data/paths.h"

namespace douse {

const std::string& PathHelper::CACHE_ROOT_DIRECTORY() {
  static const std::string dir = eng::Paths::dataDir().string();
  return dir;
}

const std::string& PathHelper::CACHE_REMOTE_CONFIG_FILE() {
  static const std::string file =
      (std::filesystem::path(CACHE_ROOT_DIRECTORY()) / "RemoteConfig.json").string();
  return file;
}

}  // namespace douse
