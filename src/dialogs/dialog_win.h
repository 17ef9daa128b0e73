#pragma once
// The win dialog (kind win), shown over a finished level. It is where a win is stored: the
// next level unlocked, the passed-level count raised and a better star count kept, all in
// its scene-start step before any animation, so leaving at once loses nothing. Then it
// reveals its headline ("Saved!"), the stars and its buttons, offers the lottery from its video
// button (the first press free), may raise the promoted-skin offer, paces interstitials, may ask
// for a store rating, and leads to the next level, a replay, the level grid or home.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/time/routine.h"
#include "platform/ui/text.h"
#include "ui/buttons.h"
#include "ui/dialog.h"

namespace douse {

class DialogWin : public Dialog {
 public:
  static constexpr const char* kFromWin = "Win";
  static constexpr const char* kFromPromote = "Promote_manUI";
  static constexpr float kShakeRepeatSeconds = 2;

  eng::Ref<eng::Text> title;
  eng::Ref<eng::GameObject> headline;  // "Saved!", first of the reveal
  eng::Ref<eng::Text> starCountTxt;
  std::vector<eng::Ref<eng::GameObject>> stars;
  eng::Ref<eng::GameObject> videoBtn;
  eng::Ref<eng::GameObject> timeGold;
  eng::Ref<eng::GameObject> manBtn;
  eng::Ref<eng::GameObject> promoteBtn;
  eng::Ref<eng::GameObject> retryBtn;
  eng::Ref<eng::GameObject> nextBtn;
  eng::Ref<eng::GameObject> levelBtn;
  std::vector<eng::Ref<eng::GameObject>> manEffects;
  eng::Ref<eng::GameObject> adIcon;
  eng::Ref<ButtonVideo> btnVideo;  // enabled only while a press costs a video
  eng::Ref<eng::GameObject> hand;

  void onNext();
  void onRetry();
  void onLevel();
  void onHome();
  void onVideoClick();
  void onRewardVideoComplete(const std::string& from);
  void onPromoteManCoinUnlock();
  /// Raises the limited-time skin offer when the level just won is the configured offer
  /// level for the next offer; true when it did.
  bool showPromoteMan();
  eng::Routine init();
  void shakeRewardBtn();
  eng::Routine realShakeRewardBtn();

  /// Stores a win of the current level with `starCount` stars: on a first pass the next
  /// level is unlocked and the passed count raised (NEW_LEVEL_PASSED); a better star count
  /// is stored (STARS_UPDATE with the section). Nothing for a scene that is not the current
  /// level of the catalogue (a developer level started on its own).
  static void commitResult(int starCount);
  /// Whether a press on the video button costs a rewarded video now.
  static bool videoMode();
  /// Whether the interstitial rule asks for one after `gameCount` wins of this run.
  static bool interstitialDue(int gameCount, int interval);

  void awake() override;
  void start() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<DialogWin>& t);

 private:
  void setVideoMode(bool on);
  void onLotteryVideo();
  bool leaving_ = false;       // one press leads on; a second would skip a level
  bool videoPending_ = false;  // a press asked for a video whose reward opens the wheel
  bool skinButtonShown_ = false;
  int beforeLoadConnection_ = 0;
};

}  // namespace douse
