/*
 * Presents a lost level and turns its buttons into a replay, a scene change or the lottery. The
 * lottery has two ways in that meet in onRewardVideoComplete: a free press through onVideoClick,
 * or a watched video whose reward event reaches onVideoWatched. videoMode decides which applies
 * and showVideoMode sets the button to match. Replay, level and home share leaving_, so only the
 * first of them acts.
 */
#include "dialogs/dialog_fail.h"

#include "config/remote_config.h"
#include "core/pref_manager.h"
#include "core/scene_anim_cover_manager.h"
#include "level/level_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "ui/dialog_controller.h"
#include "ui/localization_manager.h"
#include "ui/sound_manager.h"
#include "ui/text_extension.h"

namespace douse {

ENG_COMPONENT(DialogFail, "DialogFail");

void DialogFail::reflect(eng::TypeBuilder<DialogFail>& t) {
  t.inherit<Dialog>();
  t.field("title", &DialogFail::title)
      .field("starCountTxt", &DialogFail::starCountTxt)
      .field("reason", &DialogFail::reason)
      .field("adIcon", &DialogFail::adIcon)
      .field("btnVideo", &DialogFail::btnVideo)
      .field("hand", &DialogFail::hand);
  t.method("onReplay", &DialogFail::onReplay)
      .method("onLevel", &DialogFail::onLevel)
      .method("onHome", &DialogFail::onHome)
      .method("onVideoClick", &DialogFail::onVideoClick);
}

// A new LossReason needs its own case here; a value that matches none falls through to the fuse
// text after the switch.
const char* DialogFail::reasonKey(LossReason r) {
  switch (r) {
    case LossReason::FuseBurntOut:
      return "lose_reason_fuse";
    case LossReason::FellOut:
      return "lose_reason_fell";
    case LossReason::BlownUp:
      return "lose_reason_blown";
    case LossReason::Stuck:
      return "lose_reason_stuck";
  }
  return "lose_reason_fuse";
}

// Both parts must hold: with status 0 a used lottery costs a video, while with any other status
// the result is false however often it was used.
bool DialogFail::videoMode() {
  return PrefManager::isLotteryUsed() && RemoteConfig::Instance().freePrize_status == 0;
}

void DialogFail::awake() {
  Dialog::awake();
  // Off until video mode is decided, so that it never adds its press handler early.
  if (ButtonVideo* b = btnVideo.get()) {
    b->setEnabled(false);
    // Copied so that onDestroy can unsubscribe from the same event even when the button is already
    // gone.
    videoEvent_ = b->VideoFrom;
  }
  // EMPTY means there is no button, or one without a reward event; then nothing is subscribed here
  // or removed in onDestroy.
  if (videoEvent_ != MessageManager::Event::EMPTY) {
    MessageManager::instance().Subscribe(videoEvent_, funsig<>(this, &DialogFail::onVideoWatched));
  }
  if (SceneAnimCoverManager* cover = SceneAnimCoverManager::Instance.get()) {
    // Restores the game's time scale before another scene loads.
    beforeLoadConnection_ = cover->actionBeforeLoadScene.connect(this, [this] {
      // The dialog may already be closing when the scene change begins, and must not be closed
      // twice.
      if (!isClosing()) Close();
    });
  }
}

void DialogFail::onDestroy() {
  if (videoEvent_ != MessageManager::Event::EMPTY) {
    MessageManager::instance().Unsubscribe(videoEvent_,
                                           funsig<>(this, &DialogFail::onVideoWatched));
  }
  // Looked up again instead of kept from awake, because the manager may have been destroyed before
  // this dialog.
  if (SceneAnimCoverManager* cover = SceneAnimCoverManager::Instance.get())
    cover->actionBeforeLoadScene.disconnect(beforeLoadConnection_);
}

void DialogFail::start() {
  Dialog::start();
  TextExtension::SetLocalizedText(title.get(),
                                  LocalizationManager::Instance().getLocalizeStringFormat(
                                      "LEVEL_dialog_title", LevelManager::getLevelName()));
  TextExtension::SetLocalizedText(reason.get(), LocalizationManager::Instance().getLocalizeString(
                                                    reasonKey(Session::get().lossReason)));
  if (eng::Text* t = starCountTxt.get()) {
    t->text = std::to_string(LevelManager::totalStarGeted()) + "/" +
              std::to_string(LevelManager::totalStars());
  }
  showVideoMode(videoMode());
  if (eng::GameObject* h = hand.get()) {
    // Once per installation, on whichever result dialog comes first.
    bool first = !PrefManager::isWinHandShowed();
    h->setActive(first);
    // Stored as soon as the hand appears, not when the button is pressed, so a player who ignores
    // it does not see it again.
    if (first) PrefManager::setWinHandShowed();
  }
  SoundManager::Instance().playSound(SoundManager::Sound::fail);
}

// Icon and ButtonVideo switch together, so the ad icon shows just when a press costs a video.
void DialogFail::showVideoMode(bool on) {
  if (eng::GameObject* icon = adIcon.get()) icon->setActive(on);
  if (ButtonVideo* b = btnVideo.get()) b->setEnabled(on);
}

// With status 0 and an unused lottery, the first press marks it used, switches to video mode and
// opens the lottery free. The second press returns early and leaves the request to the
// ButtonVideo, whose reward arrives in onVideoWatched. With a status of 1 the block is skipped and
// each press opens the lottery.
void DialogFail::onVideoClick() {
  if (isClosing()) return;
  if (RemoteConfig::Instance().freePrize_status == 0) {
    if (PrefManager::isLotteryUsed()) return;  // the ButtonVideo asks for the video
    PrefManager::setLotteryUsed();
    // Takes effect from the next press: the ButtonVideo adds its handler when it starts.
    showVideoMode(true);
  }
  if (eng::GameObject* h = hand.get()) h->setActive(false);
  onRewardVideoComplete("Fail");
}

void DialogFail::onVideoWatched() {
  // Only the video this dialog asked for: it is the top dialog while its button can be
  // pressed, and a video watched on a dialog above it (the lottery's own) is not its own.
  DialogController* c = DialogController::instance.get();
  if (isClosing() || !showCalled || !c || c->current.get() != this) return;
  if (eng::GameObject* h = hand.get()) h->setActive(false);
  onRewardVideoComplete("Fail");
}

void DialogFail::onRewardVideoComplete(const std::string& from) {
  if (from != "Fail") return;
  if (DialogController* c = DialogController::instance.get())
    c->ShowDialog(DialogType::lottery, DialogShow::OVER_CURRENT, "");
}

void DialogFail::onReplay() {
  if (leaving_) return;
  // Set before the call and not cleared in this class, so after a replay press the level and home
  // buttons do nothing either.
  leaving_ = true;
  LevelManager::playGame();
}

void DialogFail::onLevel() {
  leave("Level");
}

void DialogFail::onHome() {
  leave("Home");
}

void DialogFail::leave(const std::string& scene) {
  if (leaving_) return;
  leaving_ = true;
  // There is no Close here: the handler connected in awake closes the dialog when the cover
  // manager announces the load.
  SceneAnimCoverManager::loadCovered(scene);
}

}  // namespace douse
