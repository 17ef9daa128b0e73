/*
 * Reveals the earned stars one after another and then leads to the win dialog. The skip button and
 * the back key go straight to onSkip, while a finished video first raises the star count to three
 * and then takes the same exit. start hides everything before the reveal routine pops it in piece
 * by piece.
 */
#include "dialogs/dialog_collect_star.h"

#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "dialogs/pop_in.h"
#include "level/game_controller.h"
#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "ui/dialog_controller.h"

namespace douse {

ENG_COMPONENT(DialogCollectStar, "DialogCollectStar");

void DialogCollectStar::reflect(eng::TypeBuilder<DialogCollectStar>& t) {
  t.inherit<Dialog>();
  t.field("stars", &DialogCollectStar::stars)
      .field("headline", &DialogCollectStar::headline)
      .field("videoBtn", &DialogCollectStar::videoBtn);
  t.method("onSkip", &DialogCollectStar::onSkip);
}

void DialogCollectStar::awake() {
  Dialog::awake();
  MessageManager::instance().Subscribe(MessageManager::Event::ADS_COLLECT_STARS,
                                       funsig<>(this, &DialogCollectStar::onRewardVideoComplete));
}

void DialogCollectStar::onDestroy() {
  MessageManager::instance().Unsubscribe(MessageManager::Event::ADS_COLLECT_STARS,
                                         funsig<>(this, &DialogCollectStar::onRewardVideoComplete));
}

void DialogCollectStar::start() {
  Dialog::start();
  for (const auto& s : stars)
    if (eng::GameObject* o = s.get()) o->setActive(false);
  if (eng::GameObject* h = headline.get()) h->setActive(false);
  if (eng::GameObject* v = videoBtn.get()) v->setActive(false);
  startRoutine(reveal());
}

// The waits run in real time, so a time scale of 0 does not stall them. waited sums the seconds
// spent so far.
eng::Routine DialogCollectStar::reveal() {
  float waited = 0;
  if (eng::GameObject* h = headline.get()) {
    popIn(h, 1.3f, 0.15f, 0.1f);
    co_await eng::waitRealSeconds(0.25f);
    waited += 0.25f;
  }
  // Bounded by the list as well as by the star count, so a count of 3 with two entries shows two
  // stars.
  for (size_t i = 0; i < stars.size() && static_cast<int>(i) < GameController::starCount(); ++i) {
    popIn(stars[i].get(), 1.4f, 0.1f, 0.08f);
    co_await eng::waitRealSeconds(0.15f);
    waited += 0.15f;
  }
  // Tops the reveal up to 0.75 s, so the button comes at the same moment for any result: headline
  // and one star take 0.25 + 0.15 = 0.40 s, leaving 0.35; with two stars 0.20 is left.
  if (waited < kRevealSeconds) co_await eng::waitRealSeconds(kRevealSeconds - waited);
  popIn(videoBtn.get());
}

void DialogCollectStar::onSkip() {
  // Once: a second press, or a video finishing after the decline, opens no second win.
  if (isClosing()) return;
  Close();
  // Not owned by this dialog, which is gone by then; but tied to this scene's controller,
  // so that a scene change in between opens no win dialog over another scene.
  eng::Ref<DialogController> controller = DialogController::instance;
  eng::Engine::get().scheduler().add(kWinDelaySeconds, eng::TimeMode::Real, [controller] {
    if (DialogController* c = controller.get(); c && !c->isDestroying())
      c->ShowDialog(DialogType::win, DialogShow::REPLACE_CURRENT, "");
  });
}

void DialogCollectStar::OnBackPressed() {
  onSkip();
}

void DialogCollectStar::onRewardVideoComplete() {
  if (isClosing()) return;
  PrefManager::setCollectStarShowCount(3);
  // starCount() returns a reference, so this writes the controller's own count. It comes before
  // onSkip so that the win dialog finds three stars.
  GameController::starCount() = 3;
  onSkip();
}

}  // namespace douse
