#pragma once
// Tuning values that can change without a new version: read once per run (per engine) from
// the cached "RemoteConfig.json" (refreshed by the loader at start), each with a built-in
// default.

#include <string>
#include <vector>

namespace douse {

struct RemoteConfig {
  int interstitial_level_interval = 4;
  std::vector<int> promote_man_level = {12, 25, 45, 70};
  int fiveStarRateLevel = 8;
  int freePrize_status = 1;
  int timeGold_total = 10000;
  int timeGold_count = 12;
  float multiply_Drag_Force = 1.5f;
  float max_drag = 30;
  float fill_bar_multiply = 1.1f;
  float min_launch_fill = 0.9f;

  /// The current engine's record, read by init() on first access.
  static const RemoteConfig& Instance();
  /// Reads the cache file into a new record and makes it the Instance.
  static void init();
  /// A record from a JSON text; fields absent from it keep their defaults. Text that is not
  /// a JSON object gives all defaults and a log line naming `source`.
  static RemoteConfig parse(const std::string& text, const std::string& source);
};

/// At most the first 512 bytes of `text` for a log line, with its full length when cut:
/// downloaded and cached bodies can be large or hostile.
std::string logExcerpt(const std::string& text);

}  // namespace douse
