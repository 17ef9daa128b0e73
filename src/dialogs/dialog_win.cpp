/*
 * Runs the dialog shown after a won level, from storing the win to leaving for another scene.
 * awake() raises the game counter and subscribes to scene loading and reward messages; start()
 * then stores the result, picks an effect, may raise the skin offer and launches init(), a routine
 * that reveals the parts one by one in real time. Presses arrive in the public handlers, and a
 * rewarded video comes back as a message to onLotteryVideo(). videoPending_, skinButtonShown_ and
 * leaving_ tell the handlers what has already happened.
 */
#include "dialogs/dialog_win.h"

#include <random>

#include "ads/ads_manager.h"
#include "config/remote_config.h"
#include "core/engine_slot.h"
#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "core/scene_anim_cover_manager.h"
#include "dialogs/pop_in.h"
#include "dialogs/rate_prompt.h"
#include "level/game_controller.h"
#include "level/level_manager.h"
#include "level/level_result.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_builder.h"
#include "platform/tween/tweens.h"
#include "skins/man_style_manager.h"
#include "ui/dialog_controller.h"
#include "ui/localization_manager.h"
#include "ui/sound_manager.h"
#include "ui/text_extension.h"

namespace douse {

ENG_COMPONENT(DialogWin, "DialogWin");

namespace {

// Takes the remainder of a draw from an engine kept in a slot, giving 0 to n - 1. n must be above
// zero, as a remainder by zero is undefined; start() checks that first.
int randomBelow(int n) {
  std::mt19937& rng = engineSlot<DialogWin, RandomSource>().engine;
  return static_cast<int>(rng() % static_cast<unsigned>(n));
}

void setActive(const eng::Ref<eng::GameObject>& o, bool on) {
  if (eng::GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

void DialogWin::reflect(eng::TypeBuilder<DialogWin>& t) {
  t.inherit<Dialog>();
  t.field("title", &DialogWin::title)
      .field("headline", &DialogWin::headline)
      .field("starCountTxt", &DialogWin::starCountTxt)
      .field("stars", &DialogWin::stars)
      .field("videoBtn", &DialogWin::videoBtn)
      .field("timeGold", &DialogWin::timeGold)
      .field("manBtn", &DialogWin::manBtn)
      .field("promoteBtn", &DialogWin::promoteBtn)
      .field("retryBtn", &DialogWin::retryBtn)
      .field("nextBtn", &DialogWin::nextBtn)
      .field("levelBtn", &DialogWin::levelBtn)
      .field("manEffects", &DialogWin::manEffects)
      .field("adIcon", &DialogWin::adIcon)
      .field("btnVideo", &DialogWin::btnVideo)
      .field("hand", &DialogWin::hand);
  t.method("onNext", &DialogWin::onNext)
      .method("onRetry", &DialogWin::onRetry)
      .method("onLevel", &DialogWin::onLevel)
      .method("onHome", &DialogWin::onHome)
      .method("onVideoClick", &DialogWin::onVideoClick);
}

void DialogWin::commitResult(int starCount) {
  if (!LevelResult::playingCurrentLevel()) {
    eng::Log::warning("scene \"", eng::SceneManager::activeSceneName(),
                      "\" is not the current level of LevelConfig/sectionConfig: its win is "
                      "not stored");
    return;
  }
  LevelResult::commitWin(starCount);
}

bool DialogWin::videoMode() {
  return PrefManager::isLotteryUsed() && RemoteConfig::Instance().freePrize_status == 0;
}

// The test for 0 turns the ads off and also keeps the remainder from dividing by zero. The count
// is taken one ahead: with interval 3, a count of 1 gives 2 % 3 and no ad, while 2 gives 3 % 3 ==
// 0 and asks for one.
bool DialogWin::interstitialDue(int gameCount, int interval) {
  return interval != 0 && (gameCount + 1) % interval == 0;
}

void DialogWin::awake() {
  Dialog::awake();
  ++PrefManager::gameCount();
  if (SceneAnimCoverManager* cover = SceneAnimCoverManager::Instance.get()) {
    // Another scene is about to load: close first, so the game's time scale comes back.
    eng::Ref<DialogWin> self(this);
    // The callback goes through a Ref and not through this, so it does nothing once the dialog is
    // gone, and isClosing() keeps it from closing the dialog twice.
    beforeLoadConnection_ = cover->actionBeforeLoadScene.connect(this, [self] {
      if (DialogWin* d = self.get(); d && !d->isClosing()) d->Close();
    });
  }
  MessageManager::instance().Subscribe(MessageManager::Event::MAN_PROMOTE_COIN_UNLOCK,
                                       funsig<>(this, &DialogWin::onPromoteManCoinUnlock));
  if (ButtonVideo* v = btnVideo.get()) {
    // Disabled before its scene-start step, it adds no press handler until video mode.
    v->setEnabled(false);
    if (v->VideoFrom != MessageManager::Event::EMPTY)
      MessageManager::instance().Subscribe(v->VideoFrom,
                                           funsig<>(this, &DialogWin::onLotteryVideo));
  }
}

void DialogWin::onDestroy() {
  if (SceneAnimCoverManager* cover = SceneAnimCoverManager::Instance.get())
    cover->actionBeforeLoadScene.disconnect(beforeLoadConnection_);
  MessageManager::instance().Unsubscribe(MessageManager::Event::MAN_PROMOTE_COIN_UNLOCK,
                                         funsig<>(this, &DialogWin::onPromoteManCoinUnlock));
  if (ButtonVideo* v = btnVideo.get(); v && v->VideoFrom != MessageManager::Event::EMPTY)
    MessageManager::instance().Unsubscribe(v->VideoFrom,
                                           funsig<>(this, &DialogWin::onLotteryVideo));
}

void DialogWin::start() {
  Dialog::start();
  // The result first, before anything that waits or could fail.
  commitResult(GameController::starCount());

  const int effects = static_cast<int>(manEffects.size());
  // The last effect only once the promoted skin is unlocked.
  const int n = PrefManager::isPromoteManUnlocked() ? effects : effects - 1;
  // With four effects and the skin still locked, n is 3 and index 3 stays off. With one effect n
  // is 0, so chosen becomes -1, matches no index and leaves the effect off.
  const int chosen = n > 0 ? randomBelow(n) : -1;
  for (int i = 0; i < effects; ++i) setActive(manEffects[i], i == chosen);

  // Runs before init(), which reads the show count this may raise when it chooses between the two
  // skin buttons.
  showPromoteMan();
  startRoutine(init());
  SoundManager::Instance().playSound(SoundManager::Sound::win);

  if (interstitialDue(PrefManager::gameCount(),
                      RemoteConfig::Instance().interstitial_level_interval)) {
    AdsManager::ShowInterstitialAd();
    PrefManager::gameCount() = 0;
  }
}

bool DialogWin::showPromoteMan() {
  if (!ManStyleManager::instance().isHaveManPromote()) return false;
  const int g = LevelManager::getLevelCountBeforeSection(LevelManager::sectionIndex()) +
                LevelManager::levelIndex();
  const std::vector<int>& levels = RemoteConfig::Instance().promote_man_level;
  const int shown = PrefManager::getManPromoteShowCount();
  // Offers go out in list order, since an entry counts only when its index equals the number
  // already shown. With levels {5, 12} and none shown, g = 5 raises the first offer and makes the
  // count 1, after which g = 12 raises the second. Had the count still been 0, g = 12 would raise
  // nothing.
  for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
    if (levels[i] == g && i == shown) {
      PrefManager::setManPromoteShowCount(shown + 1);
      if (DialogController* c = DialogController::instance.get())
        c->ShowDialog(DialogType::limitedSkin, DialogShow::OVER_CURRENT, "Auto");
      return true;
    }
  }
  return false;
}

void DialogWin::setVideoMode(bool on) {
  setActive(adIcon, on);
  if (ButtonVideo* v = btnVideo.get()) v->setEnabled(on);
}

eng::Routine DialogWin::init() {
  if (eng::Text* t = title.get())
    TextExtension::SetLocalizedText(t, LocalizationManager::Instance().getLocalizeStringFormat(
                                           "LEVEL_dialog_title", LevelManager::getLevelName()));
  setVideoMode(videoMode());

  // Whatever is revealed later is switched off first, or it would stand in full view until its
  // turn. Unset references are passed over by setActive().
  for (auto* r : {&timeGold, &videoBtn, &retryBtn, &nextBtn, &levelBtn, &manBtn, &promoteBtn})
    setActive(*r, false);
  if (eng::Text* t = starCountTxt.get())
    t->text = std::to_string(LevelManager::totalStarGeted()) + "/" +
              std::to_string(LevelManager::totalStars());

  const int earned = GameController::starCount();
  for (int i = 0; i < static_cast<int>(stars.size()); ++i) setActive(stars[i], false);
  // The headline and the stars come first; buttons that ask for something after them.
  if (eng::GameObject* h = headline.get()) {
    // The pop takes 0.15 + 0.1 = 0.25 seconds, the same as the wait below, so the stars begin once
    // the headline has settled. Change the two together.
    popIn(h, 1.3f, 0.15f, 0.1f);
    co_await eng::waitRealSeconds(0.25f);
  }
  for (int i = 0; i < earned && i < static_cast<int>(stars.size()); ++i) {
    SoundManager::Instance().playSound(SoundManager::Sound::star);
    popIn(stars[i].get(), 1.4f, 0.2f, 0.1f);
    co_await eng::waitRealSeconds(0.2f);
    co_await eng::waitRealSeconds(0.1f);
  }

  popIn(videoBtn.get(), kPopPeak, kPopUp, kPopDown);
  co_await eng::waitRealSeconds(kPopUp);
  co_await eng::waitRealSeconds(kPopDown);
  if (!PrefManager::isWinHandShowed()) {
    setActive(hand, true);
    PrefManager::setWinHandShowed();
  }
  shakeRewardBtn();
  co_await eng::waitRealSeconds(1);

  // promoteBtn takes the place of manBtn only when an offer has been raised, on this win or
  // before, and there is still a skin to promote.
  const bool promote =
      PrefManager::getManPromoteShowCount() > 0 && ManStyleManager::instance().isHaveManPromote();
  popIn(promote ? promoteBtn.get() : manBtn.get(), kPopPeak, kPopUp, kPopDown);
  skinButtonShown_ = true;
  popIn(timeGold.get(), kPopPeak, kPopUp, kPopDown);
  co_await eng::waitRealSeconds(kPopUp);
  co_await eng::waitRealSeconds(kPopDown);
  co_await eng::waitRealSeconds(0.2f);

  // start() has stored the win by now, so a level passed for the first time already counts toward
  // the threshold. request() itself refuses to ask twice in one version.
  if (PrefManager::getLevelPassed() >= RemoteConfig::Instance().fiveStarRateLevel && earned >= 3)
    RatePrompt::request();

  for (auto* r : {&nextBtn, &retryBtn, &levelBtn}) popIn(r->get(), kPopPeak, kPopUp, kPopDown);
  co_await eng::waitRealSeconds(kPopUp);
  co_await eng::waitRealSeconds(kPopDown);
}

void DialogWin::shakeRewardBtn() {
  startRoutine(realShakeRewardBtn());
}

// One shake of about 0.267 seconds that then books the next after kShakeRepeatSeconds, so rounds
// start roughly every 2.27 seconds. v is a raw pointer, so videoBtn is tested before v is used
// again after a wait; once the button is gone, the chain ends.
eng::Routine DialogWin::realShakeRewardBtn() {
  eng::GameObject* v = videoBtn.get();
  if (!v) co_return;
  eng::tween::scale(v, 0.8f, 0.1f).setRealTime();
  co_await eng::waitRealSeconds(0.1f);
  if (!videoBtn) co_return;
  eng::tween::scale(v, 1.1f, 0.1f).setRealTime();
  co_await eng::waitRealSeconds(0.1f);
  if (!videoBtn) co_return;
  eng::tween::scale(v, 1.0f, 0.067f).setRealTime();
  co_await eng::waitRealSeconds(0.067f);
  // Owned by the dialog: dropped when it is destroyed.
  invoke(
      kShakeRepeatSeconds, [this] { shakeRewardBtn(); }, eng::TimeMode::Real);
}

void DialogWin::onVideoClick() {
  if (RemoteConfig::Instance().freePrize_status != 0) {
    setActive(hand, false);
    onRewardVideoComplete(kFromWin);
    return;
  }
  if (PrefManager::isLotteryUsed()) {
    // The rewarded-video component on the button asks for the video; its reward opens the
    // wheel (onLotteryVideo).
    videoPending_ = true;
    return;
  }
  // Marked before the wheel opens, so the next press, here or on a later win, takes the video
  // path. freePrize_status is known to be 0 at this point, so video mode can be switched on
  // without asking videoMode().
  PrefManager::setLotteryUsed();
  setVideoMode(true);
  setActive(hand, false);
  onRewardVideoComplete(kFromWin);
}

void DialogWin::onLotteryVideo() {
  // Only a video this dialog asked for, while it is on top (the wheel's own video spin
  // publishes the same event while this dialog waits beneath it).
  DialogController* c = DialogController::instance.get();
  if (!videoPending_ || isClosing() || !c || c->current.get() != this) return;
  videoPending_ = false;
  onRewardVideoComplete(kFromWin);
}

void DialogWin::onRewardVideoComplete(const std::string& from) {
  if (from == kFromWin) {
    if (DialogController* c = DialogController::instance.get())
      c->ShowDialog(DialogType::lottery, DialogShow::OVER_CURRENT, "");
  } else if (from == kFromPromote) {
    onPromoteManCoinUnlock();
  }
}

void DialogWin::onPromoteManCoinUnlock() {
  setActive(promoteBtn, false);
  // Before the reveal has reached the skin button it picks the character button itself.
  if (skinButtonShown_) setActive(manBtn, true);
}

// The exits share leaving_, which nothing resets, so the first one pressed decides and the others
// do nothing for the rest of this dialog's life.
void DialogWin::onNext() {
  if (leaving_) return;
  leaving_ = true;
  LevelManager::playNext();
}

void DialogWin::onRetry() {
  if (leaving_) return;
  leaving_ = true;
  LevelManager::playGame();
}

void DialogWin::onLevel() {
  if (leaving_) return;
  leaving_ = true;
  SceneAnimCoverManager::loadCovered("Level");
}

void DialogWin::onHome() {
  if (leaving_) return;
  leaving_ = true;
  SceneAnimCoverManager::loadCovered("Home");
}

}  // namespace douse
