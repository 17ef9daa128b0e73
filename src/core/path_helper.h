#pragma once
// Where the game keeps files of its own. The values are fixed on first use from the
// engine's data folder and do not follow later changes of it.

#include <string>

namespace douse {

class PathHelper {
 public:
  /// The app's private persistent-data folder, as the platform reports it.
  static const std::string& CACHE_ROOT_DIRECTORY();
  /// The cached remote configuration: CACHE_ROOT_DIRECTORY joined with "RemoteConfig.json".
  static const std::string& CACHE_REMOTE_CONFIG_FILE();
};

}  // namespace douse
