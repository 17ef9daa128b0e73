#pragma once
// Developer commands that wipe the game's cache and progress; no screen offers them.

namespace douse {

class CacheClear {
 public:
  /// Logs "Clear Caches Level Data" and deletes the cached remote configuration; the loader
  /// seeds it again from the shipped copy at the next start.
  static void ClearCachesLevelData();
  /// Deletes every key of the preference store (all progress), then logs "Clear All Data".
  static void ClearPref();
};

}  // namespace douse
