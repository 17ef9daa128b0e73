/*
 * Links a button to a rewarded video and on to the level's skip. The tap only names ADS_HINT as
 * the event for the video; the handler subscribed to that event then calls the controller, so the
 * two halves share no other state. The shaking is a separate loop: a coroutine plays one shake,
 * and its last step sets a timer for the next.
 */
#include "hints/hint_ui.h"

#include "ads/ads_manager.h"
#include "core/message_manager.h"
#include "hints/hint.h"
#include "level/game_controller.h"
#include "level/level_manager.h"
#include "level/level_root.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/time/routine.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "ui/localization_manager.h"
#include "ui/text_extension.h"

namespace douse {

ENG_COMPONENT(HintUI, "HintUI");

void HintUI::reflect(eng::TypeBuilder<HintUI>& t) {
  t.field("controller", &HintUI::controller)
      .field("hintVideo", &HintUI::hintVideo)
      .field("hintNum", &HintUI::hintNum)
      .field("hintImg", &HintUI::hintImg)
      .field("hintTxt", &HintUI::hintTxt)
      .field("skipSp", &HintUI::skipSp)
      .field("hintImgPartical", &HintUI::hintImgPartical);
  t.method("onHint", &HintUI::onHint).method("shake", &HintUI::shake);
}

void HintUI::awake() {
  MessageManager& bus = MessageManager::instance();
  bus.Subscribe(MessageManager::Event::HINT_UPDATE, funsig<>(this, &HintUI::updateStatus));
  bus.Subscribe(MessageManager::Event::ADS_HINT, funsig<>(this, &HintUI::onRewardVideoComplete));
}

void HintUI::onDestroy() {
  MessageManager& bus = MessageManager::instance();
  // Must name the same event, object and method as awake(), or the bus would keep a handler to a
  // component that is gone.
  bus.Unsubscribe(MessageManager::Event::HINT_UPDATE, funsig<>(this, &HintUI::updateStatus));
  bus.Unsubscribe(MessageManager::Event::ADS_HINT, funsig<>(this, &HintUI::onRewardVideoComplete));
}

void HintUI::start() {
  if (auto* b = gameObject()->getComponent<eng::Button>()) b->addListener([this] { onHint(); });
  TextExtension::SetLocalizedText(hintTxt.get(),
                                  LocalizationManager::Instance().getLocalizeString("HINT"));
  // Comes after the label is set above, so the button ends up reading SKIP.
  updateStatus();
  // A count of 1 leaves the button still; from 2 on the shaking starts.
  if (LevelManager::sameLevelCount() > 1) shake();
}

void HintUI::updateStatus() {
  if (eng::GameObject* v = hintVideo.get()) v->setActive(true);
  if (eng::GameObject* n = hintNum.get()) n->setActive(false);
  if (eng::Image* img = hintImg.get()) {
    // The sprite goes in first because the native size is taken from it.
    img->sprite = skipSp;
    img->setNativeSize();
  }
  TextExtension::SetLocalizedText(hintTxt.get(),
                                  LocalizationManager::Instance().getLocalizeString("SKIP"));
}

void HintUI::onHint() {
  onVideoHint();
}

void HintUI::onVideoHint() {
  AdsManager::ShowRewardVideoAd(MessageManager::Event::ADS_HINT);
}

void HintUI::onRewardVideoComplete() {
  LevelRoot* level = LevelRoot::current();
  // The controller set on the component wins, then the current level's; with neither, nothing is
  // called.
  GameController* c = controller ? controller.get() : level ? level->controller.get() : nullptr;
  if (c) c->onSkip();
}

namespace {

eng::GameObject* imageOf(HintUI* self) {
  eng::Image* img = self->hintImg.get();
  return img ? img->gameObject() : nullptr;
}

void turnImage(HintUI* self, float degrees, float seconds) {
  if (eng::GameObject* img = imageOf(self))
    eng::tween::rotateLocal(img, degrees, seconds).setTarget(img);
}

// Waits run in real time, the animations in game time: a paused game holds the motion
// while the steps go on.
eng::Routine shakeRoutine(HintUI* self) {
  eng::GameObject* button = self->gameObject();
  eng::Log::info("0u called");
  eng::tween::scale(button, 0.8f, 0.1f).setTarget(button);
  // Each wait is as long as the tween just started, so at normal speed one motion ends as the next
  // begins. The waits add up to 0.567 s.
  co_await eng::waitRealSeconds(0.1f);
  eng::Log::info("1u called");
  eng::tween::scale(button, 1.2f, 0.1f).setTarget(button);
  if (eng::GameObject* img = imageOf(self)) effectAt(self->hintImgPartical, img);
  co_await eng::waitRealSeconds(0.1f);
  eng::Log::info("2u called");
  eng::tween::scale(button, 1.0f, 0.067f).setTarget(button);
  co_await eng::waitRealSeconds(0.067f);
  eng::Log::info("PC value is ", 4);
  // The turn to 30 degrees takes 0.05 s and the swings between 30 and -30 take 0.1 s, twice the
  // angle in twice the time, so the speed stays even.
  turnImage(self, 30, 0.05f);
  co_await eng::waitRealSeconds(0.05f);
  eng::Log::info("4u called");
  turnImage(self, -30, 0.1f);
  co_await eng::waitRealSeconds(0.1f);
  eng::Log::info("5u called");
  turnImage(self, 30, 0.1f);
  co_await eng::waitRealSeconds(0.1f);
  eng::Log::info("6u called");
  turnImage(self, 0, 0.05f);
  co_await eng::waitRealSeconds(0.05f);
  eng::Log::info("7u called");
  // Scheduled only once this shake is over, so shakes of one chain don't overlap.
  self->shakeAgainLater();
  eng::Log::info("MoveNext Complete called");
}

}  // namespace

// Each call starts an endless chain of its own; a second call would add another beside it.
void HintUI::shake() {
  startRoutine(shakeRoutine(this));
}

void HintUI::shakeAgainLater() {
  invoke(kShakeEvery, [this] { shake(); });
}

}  // namespace douse
