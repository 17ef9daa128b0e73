/*
 * Runs the home screen: it gets ads ready, schedules the daily offer, shows or hides the promoted
 * skin's shortcut, and sends button presses on to the level flow, the section scene or the shop
 * dialog. awake subscribes to the unlock message and onDestroy undoes it, so the handler is
 * registered just as long as the object lives. Dialogs go through the shared DialogController,
 * which is looked up at the moment of use because it may be absent.
 */
#include "menus/home_controller.h"

#include "ads/ad_platform.h"
#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "core/scene_anim_cover_manager.h"
#include "level/level_manager.h"
#include "platform/base/log.h"
#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "rewards/dialog_daily_reward.h"
#include "skins/man_style_manager.h"
#include "ui/dialog_controller.h"

namespace douse {

ENG_COMPONENT(HomeController, "HomeController");

void HomeController::reflect(eng::TypeBuilder<HomeController>& t) {
  t.inherit<BaseController>();
  t.field("promoteMan", &HomeController::promoteMan).field("shop", &HomeController::shop);
  t.method("onPlay", &HomeController::onPlay)
      .method("onLevel", &HomeController::onLevel)
      .method("onCoinClick", &HomeController::onCoinClick);
}

void HomeController::awake() {
  BaseController::awake();
  AdPlatform& ads = AdPlatform::get();
  // The screen can be entered many times in one run, while the ads need starting once.
  if (!ads.isInitialized()) ads.initialize();
  MessageManager::instance().Subscribe(MessageManager::Event::MAN_PROMOTE_COIN_UNLOCK,
                                       funsig(this, &HomeController::onRewardVideoComplete));
}

void HomeController::onDestroy() {
  // Has to name the same event, object and method as the call in awake; a subscription left behind
  // could call into a destroyed screen.
  MessageManager::instance().Unsubscribe(MessageManager::Event::MAN_PROMOTE_COIN_UNLOCK,
                                         funsig(this, &HomeController::onRewardVideoComplete));
}

void HomeController::start() {
  PrefManager::setManPromoteBeginTime();
  AdPlatform& ads = AdPlatform::get();
  // awake has already asked for initialization, so the other branch is taken only if that has not
  // completed by now.
  if (ads.isInitialized()) {
    ads.showBanner();
  } else {
    ads.initialize();  // the banner comes with the next visit
  }
  // A daily wheel spin claimed but never turned (the game was closed mid-way) comes first;
  // the day itself is already claimed.
  const bool spinOwed = PrefManager::isDailySpinOwed();
  // An owed spin settles the test by itself, so the daily reward is asked about only when none is
  // owed. The answer is captured by value: which dialog opens is decided now, not when the delay
  // ends.
  if (spinOwed || DialogDailyReward::isShouldShow()) {
    // Owned by the screen: leaving it first drops the offer.
    invoke(
        kDailyRewardDelay,
        [spinOwed] {
          // With no dialog controller the offer is dropped without a message, unlike the shop
          // button, which logs an error.
          if (DialogController* d = DialogController::instance.get()) {
            if (spinOwed)
              d->ShowDialog(DialogType::lottery, DialogShow::OVER_CURRENT, "dialyReward");
            else
              d->ShowDialog(DialogType::dailyReward, DialogShow::OVER_CURRENT, "");
          }
        },
        eng::TimeMode::Real);
  }
  // The promoted skin's shortcut, once a win dialog has offered it and while the offer runs.
  if (eng::GameObject* p = promoteMan.get()) {
    p->setActive(PrefManager::getManPromoteShowCount() > 0 &&
                 ManStyleManager::instance().isHaveManPromote());
  }
}

void HomeController::onPlay() {
  LevelManager::continueGamePlay();
}

void HomeController::onLevel() {
  SceneAnimCoverManager::loadCovered("Section");
}

void HomeController::onCoinClick() {
  if (DialogController* d = DialogController::instance.get()) {
    d->ShowDialog(DialogType::shop, DialogShow::OVER_CURRENT, "click");
  } else {
    eng::Log::error("no dialog controller in \"Home\" for the coin shop");
  }
}

void HomeController::onRewardVideoComplete() {
  // Hides the shortcut for this visit only; the next start works out its state again.
  if (eng::GameObject* p = promoteMan.get()) p->setActive(false);
}

}  // namespace douse
