#pragma once
// The section-unlock tip (kind starUnlockTip): how many more stars a locked section needs.
// Where the section before it has been let in, it also offers to let this one in at once
// for a video (ADS_UNLOCK_SECTION); otherwise only stars can open it and the tip shows the
// acknowledge button alone.

#include "level/level_manager.h"
#include "platform/scene/component.h"
#include "platform/ui/text.h"
#include "ui/dialog.h"

namespace douse {

class DialogStarUnlockTip : public Dialog {
 public:
  eng::Ref<eng::Text> unlockStar;  // the stars still missing
  eng::Ref<eng::Text> rewardStar;
  eng::Ref<eng::GameObject> video;  // a ButtonVideo requesting ADS_UNLOCK_SECTION
  eng::Ref<eng::GameObject> close;
  eng::Ref<eng::GameObject> gotIt;
  /// The section explained; -1: the one after the section the player would continue in.
  int sectionIndex = -1;
  int totalStar = 0;
  int getStar = 0;
  int requireStar = 0;
  LevelManager::Section section;

  /// Set by the section map before the tip shows.
  void setSectionIndex(int index) { sectionIndex = index; }
  /// ADS_UNLOCK_SECTION: lets the section in, tells the section map again, closes.
  void onRewardVideoComplete();

  void start() override;
  void onEnable() override;
  void onDisable() override;
  static void reflect(eng::TypeBuilder<DialogStarUnlockTip>& t);
};

}  // namespace douse
