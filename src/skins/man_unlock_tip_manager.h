#pragma once
// Unlocks the skins whose goal is a number of passed levels (or watched videos) as soon as
// the goal is met, and shows each such unlock when the next level starts (the session's
// levelStarted). Lives on the persistent root: its queue is filled when a level is won and
// read in the next level.

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "skins/man_config.h"

namespace douse {

class ManUnlockTipManager : public eng::Component {
 public:
  // The waiting unlocks, oldest first; the three lists always have the same length.
  std::vector<std::string> unlockedManShow;
  std::vector<int> unlockedManType;  // DialogManUnlock::FROM_LEVEL or FROM_VIDEO
  std::vector<std::optional<ManConfig>> unlockedManNext;
  /// Skips the next level start once (a level restarted for a hint shows no unlock).
  bool videoFromHint = true;
  std::vector<ManConfig> levelMans;
  std::vector<ManConfig> videoMans;

  /// NEW_LEVEL_PASSED: unlocks (and queues) the first locked level skin whose goal is met.
  void onNewLevelPassed();
  /// Shows the oldest waiting unlock in a manUnlock dialog; false when nothing was shown.
  bool showManUnlockTip();
  /// Counts one watched video towards the video skins; `from` names where it was watched.
  void onRewardVideoComplete(const std::string& from);

  void awake() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<ManUnlockTipManager>& t);

 private:
  /// Queues the show of an unlock that is already stored.
  void enqueue(const std::vector<ManConfig>& kind, size_t index, int from);
};

}  // namespace douse
