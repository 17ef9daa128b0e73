#pragma once
// The fail dialog (kind lose): the level title, why the level was lost, the player's star
// total, and the ways on: replay (the main button), the lottery offered through the video
// button, the level grid, home. It changes no progress.
//
// The video button opens the lottery for free while "freePrize_status" is not 0. With 0 the
// first press ever is free and switches the button to video mode (shared with the win
// dialog through "LotteryUsed"): then its ButtonVideo asks for a video, and the watched
// video opens the lottery.

#include <string>

#include "core/session.h"
#include "platform/scene/component.h"
#include "platform/ui/text.h"
#include "ui/buttons.h"
#include "ui/dialog.h"

namespace douse {

class DialogFail : public Dialog {
 public:
  eng::Ref<eng::Text> title;
  eng::Ref<eng::Text> starCountTxt;
  eng::Ref<eng::Text> reason;  // why the level was lost
  eng::Ref<eng::GameObject> adIcon;
  /// Disabled until a press costs a video; its VideoFrom is the reward event listened for.
  eng::Ref<ButtonVideo> btnVideo;
  eng::Ref<eng::GameObject> hand;

  void onReplay();
  void onLevel();
  void onHome();
  void onVideoClick();
  /// "Fail" opens the lottery over this dialog; other tags do nothing.
  void onRewardVideoComplete(const std::string& from);

  /// The text key saying why a level was lost.
  static const char* reasonKey(LossReason r);
  /// A press costs a rewarded video: the lottery was used and prizes are not free.
  static bool videoMode();

  void awake() override;
  void start() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<DialogFail>& t);

 private:
  void showVideoMode(bool on);
  void onVideoWatched();
  void leave(const std::string& scene);
  int beforeLoadConnection_ = 0;
  MessageManager::Event videoEvent_ = MessageManager::Event::EMPTY;
  bool leaving_ = false;
};

}  // namespace douse
