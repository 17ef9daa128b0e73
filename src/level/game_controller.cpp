/*
 * Runs a level from its opening to its result dialog. awake() builds the level's root and finds
 * the level in the catalogue; start() gathers the displays, connects the clock and schedules the
 * man's countdown. Clock ticks pass through updateTime() to setTimeUsed(), which works out the
 * stars and redraws the HUD. A win, a loss or a skip sets ended_, switches off the fail detector,
 * hides the prompt and queues a dialog. Star count and loss reason live in the Session, outside
 * the controller.
 */
#include "level/game_controller.h"

#include <cmath>

#include "ads/ad_platform.h"
#include "core/economy.h"
#include "core/pref_manager.h"
#include "core/session.h"
#include "level/fail_detector.h"
#include "level/level_manager.h"
#include "level/level_root.h"
#include "level/man.h"
#include "level/time_limit.h"
#include "platform/base/log.h"
#include "platform/engine.h"
#include "platform/scene/find.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_builder.h"
#include "platform/time/routine.h"
#include "platform/time/time.h"
#include "platform/ui/rect_transform.h"
#include "ui/dialog_controller.h"
#include "ui/localization_manager.h"

namespace douse {

// Returned by reference: an assignment to starCount() writes the Session's own value.
int& GameController::starCount() {
  return Session::get().starCount;
}

ENG_COMPONENT(GameController, "GameController");
ENG_COMPONENT(FailToTry, "FailToTry");
ENG_COMPONENT(LevelHud, "LevelHud");

void GameController::reflect(eng::TypeBuilder<GameController>& t) {
  t.inherit<BaseController>()
      .field("timeLeft", &GameController::timeLeft)
      .field("progress", &GameController::progress)
      .field("stars", &GameController::stars)
      .field("spark", &GameController::spark)
      .field("sparkEnd", &GameController::sparkEnd)
      .field("failTry", &GameController::failTry);
  t.method("onMenu", &GameController::onMenu)
      .method("onReset", &GameController::onReset)
      .method("onHint", &GameController::onHint)
      .method("onSkip", &GameController::onSkip);
}

namespace {

// With no DialogController present the request is dropped.
void showDialog(DialogType type) {
  if (DialogController* dc = DialogController::instance.get())
    dc->ShowDialog(type, DialogShow::REPLACE_CURRENT, "");
}

}  // namespace

void GameController::awake() {
  BaseController::awake();
  LevelRoot* root = gameObject()->getComponent<LevelRoot>();
  if (!root) root = gameObject()->addComponent<LevelRoot>();
  // Has to come before switchOffFailDetector() below, which reaches the detector through the built
  // root.
  root->build();
  level_ = root;
  // A level opened by its scene name rather than from the menus is still that level: its
  // number, hint and stars are its own.
  LevelManager::selectScene(eng::SceneManager::activeSceneName());
  // The level's fail detector stays off unless the level itself switches it on again.
  switchOffFailDetector();
}

LevelRoot* GameController::level() const {
  return level_.get();
}

// Switches off the detector's whole object. Its clock connection isn't touched here;
// FailDetector::watch() checks for itself whether it is active.
void GameController::switchOffFailDetector() {
  // The root found it when the scene was built, switched on or not.
  if (FailDetector* d = level_ ? level_->failDetector.get() : nullptr)
    d->gameObject()->setActive(false);
}

// Fills gaps and overrides nothing. The star icons are taken as a whole list: a controller that
// was given even one icon keeps its own.
void GameController::takeUnsetDisplaysFrom(const LevelHud& hud) {
  if (!timeLeft) timeLeft = hud.timeLeft;
  if (!progress) progress = hud.progress;
  if (stars.empty()) stars = hud.stars;
  if (!spark) spark = hud.spark;
  if (!sparkEnd) sparkEnd = hud.sparkEnd;
  if (!failTry) failTry = hud.failTry;
}

void GameController::start() {
  AdPlatform& ads = AdPlatform::get();
  if (!ads.isInterstitialReady()) ads.loadInterstitial();
  ads.hideBanner();

  LevelRoot* root = level_.get();
  // Comes before failTry and spark are read below, since either may arrive from the HUD.
  if (const LevelHud* hud = root ? root->hud.get() : nullptr) takeUnsetDisplaysFrom(*hud);
  // The prompt restarts the level through this link; without it the countdown would run out with
  // no effect.
  if (FailToTry* prompt = failTry ? failTry->getComponent<FailToTry>() : nullptr)
    prompt->controller = this;
  timeLimit = root ? root->timeLimit : nullptr;
  man = root ? root->man : nullptr;
  if (!timeLimit)
    eng::Log::error("level \"", eng::SceneManager::activeSceneName(), "\" has no TimeLimit");
  if (!man) eng::Log::error("level \"", eng::SceneManager::activeSceneName(), "\" has no Man");
  timeLimitTotal = timeLimit ? timeLimit->total() : 0;
  if (eng::GameObject* sp = spark.get()) {
    // A HUD element is placed by its layout: bring it up to date before reading it.
    if (auto* rt = sp->getComponent<eng::RectTransform>()) rt->resolve();
    sparkInitPos = sp->transform().position();
  }
  // Draws the HUD for a full fuse before the first tick. It also moves the spark, so sparkInitPos
  // has to be read first.
  setTimeUsed(0);
  if (root) root->clock().tick.connect(this, [this](float used) { updateTime(used); });
  // Not tied to the controller: the fuse starts even if the controller goes first.
  eng::Ref<Man> m = man;
  // The man is held by a reference that is looked up again after the half second, so one destroyed
  // meanwhile is skipped.
  eng::Engine::get().scheduler().add(0.5, eng::TimeMode::Scaled, [m] {
    if (Man* mm = m.get()) mm->startCountdown();
  });
  Session::get().levelStarted();
}

// The bands burn in the order T3, T2, T1, and each covers a third of the bar. With T3 = 10, T2 =
// 20 and T1 = 30, t = 5 gives 3 stars and a fill of 0.5 / 3 + 0.667 = 0.833; t = 20 gives 2 stars
// and 0.5; t = 45 gives 1 star and 0.167.
int GameController::starsFor(float t, float T1, float T2, float T3, float* fill) {
  const float T = T1 + T2 + T3;
  int s;
  float f;
  if (t <= T3) {
    s = 3;
    f = ((T3 - t) / T3) / 3 + 0.6666667f;
  } else if (t <= T3 + T2) {
    // A band's last instant still belongs to it: at t = T3 there are 3 stars, and the second star
    // band begins just after.
    s = 2;
    f = ((T2 - (t - T3)) / T2) / 3 + 0.33333334f;
  } else if (T - t > 0) {
    s = 1;
    f = ((T1 - (t - T3 - T2)) / T1) / 3;
  } else {
    // The end of the whole time is different: at t = T the last star is already gone.
    s = 0;
    f = 0;
  }
  if (fill) *fill = f;
  return s;
}

void GameController::setTimeUsed(float t) {
  _timeUsed = t;
  float T1 = timeLimit ? timeLimit->Time1 : 0, T2 = timeLimit ? timeLimit->Time2 : 0,
        T3 = timeLimit ? timeLimit->Time3 : 0;
  float T = T1 + T2 + T3;
  if (eng::Text* text = timeLeft.get()) {
    // Rounded up, so the text reaches 0 when the time is spent and not a second early: 0.8 seconds
    // left shows 1.
    int left = static_cast<int>(std::ceil(T - t));
    text->text = LocalizationManager::Instance().getLocalizeStringFormat("time", left);
  }
  float f = 0;
  // Without a TimeLimit the level has no stars and an empty bar.
  starCount() = timeLimit ? starsFor(t, T1, T2, T3, &f) : 0;
  if (eng::Image* bar = progress.get()) bar->setFillAmount(f);
  // Icon i is lit while i is below the count: 2 stars light icons 0 and 1.
  for (size_t i = 0; i < stars.size(); ++i)
    if (eng::GameObject* s = stars[i].get()) s->setActive(static_cast<int>(i) < starCount());
  if (eng::GameObject* sp = spark.get()) {
    // With no sparkEnd both ends of the path coincide and the spark stays where it began.
    eng::Vec3 end = sparkEnd ? sparkEnd->transform().position() : sparkInitPos;
    // Read back from the bar, so that the spark follows what is drawn. A fill of 1 puts it at
    // sparkInitPos, 0 at the end, 0.25 a quarter of the way back from the end.
    float c = progress ? progress->fillAmount() : eng::clamp01(f);
    sp->transform().setPosition(end + (sparkInitPos - end) * eng::clamp01(c));
  }
}

void GameController::updateTime(float t) {
  setTimeUsed(t);
}

// Whichever of win and loss comes first counts; ended_ turns the later call away.
void GameController::onLevelComplete() {
  if (ended_) return;
  ended_ = true;
  if (Man* m = man.get()) m->onWin();
  switchOffFailDetector();
  if (eng::GameObject* f = failTry.get()) f->setActive(false);
  // The stars are read when the second is over, not at the moment of the win. Fewer than 3 lead to
  // the collectStar dialog, whose count stops at its maximum instead of wrapping round.
  invoke(1.0f, [] {
    if (starCount() < 3) {
      PrefManager::setCollectStarShowCount(
          Economy::saturatingAdd(PrefManager::getCollectStarShowCount(), 1));
      showDialog(DialogType::collectStar);
    } else {
      showDialog(DialogType::win);
    }
  });
}

void GameController::onFail(LossReason reason) {
  if (ended_) return;
  ended_ = true;
  // A fuse that burnt down while the try-again prompt was up: the level was a dead end.
  const bool deadEnd = failTry && failTry->activeSelf();
  // The prompt's state was taken above, before it is hidden below. Other reasons stay as given.
  if (reason == LossReason::FuseBurntOut && deadEnd) reason = LossReason::Stuck;
  Session::get().lossReason = reason;
  switchOffFailDetector();
  if (eng::GameObject* f = failTry.get()) f->setActive(false);
  // Uses the adjusted reason: Stuck waits the full second, as a blast does.
  invoke(reason == LossReason::FellOut ? kFellOutDialogDelay : kBlastDialogDelay,
         [] { showDialog(DialogType::lose); });
}

// Unlike a win or a loss this doesn't check ended_, so a level that is already lost can still be
// skipped.
void GameController::onSkip() {
  eng::Time::setTimeScale(1);  // the video may have paused the game
  ended_ = true;
  if (Man* m = man.get()) m->onWin();
  switchOffFailDetector();
  if (eng::GameObject* f = failTry.get()) f->setActive(false);
  // Full stars whatever the time burnt, so the win dialog follows directly.
  starCount() = 3;
  invoke(0.2f, [] { showDialog(DialogType::win); });
}

// Both indices must be 0 to lose the hint: the second level of the first section has one, and so
// has the first level of the second.
bool GameController::offersHint() {
  return LevelManager::sectionIndex() != 0 || LevelManager::levelIndex() != 0;
}

void GameController::onHint() {
  if (!offersHint()) return;
  PrefManager::setHintUsed();
  // The level starts again; its hint system sees the request and replays the solution.
  Session::get().hintReplayPending = true;
  // The request has to be stored before this call; it sits in the Session, so it outlasts the
  // scene being replaced.
  LevelManager::playGame();
}

void GameController::onMenu() {
  showDialog(DialogType::pause);
}

void GameController::onReset() {
  LevelManager::playGame();
}

void GameController::onFailDetected() {
  // A level that has ended offers no restart: the man may well lie still in the water.
  if (ended_) return;
  // Showing the prompt starts its countdown through FailToTry::onEnable().
  if (eng::GameObject* f = failTry.get()) f->setActive(true);
}

void LevelHud::reflect(eng::TypeBuilder<LevelHud>& t) {
  t.field("timeLeft", &LevelHud::timeLeft)
      .field("progress", &LevelHud::progress)
      .field("stars", &LevelHud::stars)
      .field("spark", &LevelHud::spark)
      .field("sparkEnd", &LevelHud::sparkEnd)
      .field("failTry", &LevelHud::failTry)
      .field("hintButton", &LevelHud::hintButton);
  t.method("onMenu", &LevelHud::onMenu)
      .method("onReset", &LevelHud::onReset)
      .method("onHint", &LevelHud::onHint);
}

// Depends on the section and level indices, which GameController::awake() sets from the scene's
// name.
void LevelHud::start() {
  if (eng::GameObject* b = hintButton.get(); b && !GameController::offersHint())
    b->setActive(false);
}

// Opens the offer and leaves the level running on; GameController::onHint() is what restarts it
// for the replay.
void LevelHud::onHint() {
  showDialog(DialogType::hintGuide);
}

void LevelHud::onMenu() {
  if (GameController* gc = level ? level->controller.get() : nullptr) gc->onMenu();
}

void LevelHud::onReset() {
  if (GameController* gc = level ? level->controller.get() : nullptr) gc->onReset();
}

void FailToTry::reflect(eng::TypeBuilder<FailToTry>& t) {
  t.field("txt", &FailToTry::txt);
}

namespace {

// Three waits of a second each, then the reset. The controller is looked up at the end, so one
// that has gone by then is left alone.
eng::Routine countDown(FailToTry* self) {
  for (const char* n : {"3", "2", "1"}) {
    if (eng::Text* t = self->txt.get()) t->text = n;
    co_await eng::waitSeconds(1);
  }
  if (GameController* gc = self->controller.get()) gc->onReset();
}

}  // namespace

// Counts down for the first showing; a prompt shown again doesn't start over.
void FailToTry::onEnable() {
  if (shown_) return;
  shown_ = true;
  startRoutine(countDown(this));
}

// Stops the pending restart, which would otherwise reload a level whose result dialog is on its
// way.
void FailToTry::onDisable() {
  stopAllRoutines();
}

}  // namespace douse
