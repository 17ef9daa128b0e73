/*
 * Decides, tick by tick, whether a running level has become hopeless and reports that to the
 * level's controller. start() hooks watch() to the level's clock; watch() asks the virtual
 * isFail() twice, a moment apart, and destroys the detector's object after reporting. Subclasses
 * replace isFail() with rules built on shared helpers for the man's head, link and stillness, and
 * take most of their thresholds from reflected fields. Levels that differ by a single height share
 * one template, registered from a table. A subclass with its own start() has to call the base one,
 * or no tick reaches it.
 */
#include "level/fail_detector.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "level/game_controller.h"
#include "level/level_root.h"
#include "level/man.h"
#include "mechanisms/click_dismiss.h"
#include "platform/render/camera.h"
#include "platform/scene/type_builder.h"
#include "platform/time/routine.h"

namespace douse {

ENG_COMPONENT(FailDetector, "FailDetector");
ENG_COMPONENT(FailDetector_catapult_3, "FailDetector_catapult_3");
ENG_COMPONENT(FailDetector_catapult_5, "FailDetector_catapult_5");
ENG_COMPONENT(FailDetector_fan_7, "FailDetector_fan_7");
ENG_COMPONENT(FailDetector_seesaw_9, "FailDetector_seesaw_9");
ENG_COMPONENT(FailDetector_shower_2, "FailDetector_shower_2");
ENG_COMPONENT(FailDetector_sliderA8, "FailDetector_sliderA8");

void FailDetector::reflect(eng::TypeBuilder<FailDetector>& t) {
  t.field("rigid", &FailDetector::rigid)
      .field("clickableCount", &FailDetector::clickableCount)
      .field("checkManInScreen", &FailDetector::checkManInScreen);
}

// Without a main camera nothing counts as on screen, so the base rule then ignores the listed
// bodies.
bool FailDetector::isInScreen(eng::Vec3 pos) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return false;
  eng::Vec2 v = cam->worldToViewportPoint(pos);
  return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
}

bool FailDetector::isMoving(const eng::Rigidbody2D* rb) {
  if (!rb) return false;
  // The physics keeps turning speed in radians: a body set to turn at 5 degrees per second
  // reads back a hair under 5, and still counts as turning.
  constexpr float kTurning = 5.0f - 1e-4f;
  // The sign of the turn is dropped: -6 degrees per second counts as moving just as 6 does, even
  // with no speed at all.
  return rb->velocity().length() >= 0.1f || std::fabs(rb->angularVelocity()) >= kTurning;
}

void FailDetector::start() {
  LevelRoot* l = level.get();
  if (!l) return;
  // A man already set on the detector wins over the level's own.
  if (!man) man = l->man;
  l->clock().tick.connect(this, [this](float) { watch(); });
}

// Taps lower the count with no floor; the base rule asks whether it is above zero, so zero and
// below mean the same there.
void FailDetector::onItemClick(eng::GameObject*) {
  --clickableCount;
}

void FailDetector::watch() {
  // The clock ticks on while the detector is off.
  if (isConfirming || !isActiveAndEnabled() || !isFail()) return;
  // Set before the delayed call, so that the ticks of the next 0.2 seconds (about 12 at 60 frames
  // per second) don't each start a check of their own.
  isConfirming = true;
  // A state that holds for an instant (a swing at its top) is not a dead end: look again.
  invoke(0.2f, [this] {
    // Switched off meanwhile (the level was won or lost): nothing is reported. The delayed
    // call would still come to a detector that is off.
    if (!isActiveAndEnabled()) {
      // Cleared so that a detector switched on again can open a new check.
      isConfirming = false;
      return;
    }
    // The rule is asked afresh here. On a second yes isConfirming stays set and the object goes,
    // with or without a controller to tell.
    if (isFail()) {
      const LevelRoot* l = level.get();
      if (GameController* gc = l ? l->controller.get() : nullptr) gc->onFailDetected();
      eng::GameObject::destroy(gameObject());
    } else {
      isConfirming = false;
    }
  });
}

// A missing man counts as still, so he doesn't keep a level alive.
bool FailDetector::manStill() const {
  return !man || !man->isMoving();
}

// Falls back to the origin when the man or his head is missing; the rules then measure from (0, 0,
// 0).
eng::Vec3 FailDetector::headPosition() const {
  return man && man->head ? man->head->transform().position() : eng::Vec3{};
}

eng::Vec3 FailDetector::linkPosition() const {
  return man && man->link ? man->link->transform().position() : eng::Vec3{};
}

// A part left to tap, or a listed body that is both moving and on screen, keeps the level alive. A
// body that has left the screen is ignored however fast it falls.
bool FailDetector::isFail() {
  if (clickableCount > 0) return false;
  for (const auto& r : rigid) {
    eng::Rigidbody2D* rb = r.get();
    if (rb && isInScreen(rb->gameObject()->transform().position()) && isMoving(rb)) return false;
  }
  // A man off screen loses the level even while he moves. In the other cases his stillness
  // decides.
  if (checkManInScreen && man && !man->isInScreen()) return true;
  return manStill();
}

// The levels' own rules ------------------------------------------------------------------

void FailDetector_catapult_3::reflect(eng::TypeBuilder<FailDetector_catapult_3>& t) {
  t.inherit<FailDetector>()
      .field("center1", &FailDetector_catapult_3::center1)
      .field("center2", &FailDetector_catapult_3::center2)
      .field("radio1", &FailDetector_catapult_3::radio1)
      .field("radio2", &FailDetector_catapult_3::radio2)
      .field("minY", &FailDetector_catapult_3::minY);
}

// A head at or below minY loses at once, moving or not. Above it, the man must lie still outside
// both circles: with radio1 = 2, a head 1.5 from center1 keeps the level going.
bool FailDetector_catapult_3::isFail() {
  eng::Vec3 h = headPosition();
  if (h.y <= minY) return true;
  return eng::Vec3::distance(h, center1) > radio1 && eng::Vec3::distance(h, center2) > radio2 &&
         manStill();
}

void FailDetector_catapult_5::reflect(eng::TypeBuilder<FailDetector_catapult_5>& t) {
  t.inherit<FailDetector>()
      .field("trigger", &FailDetector_catapult_5::trigger)
      .field("balloon", &FailDetector_catapult_5::balloon)
      .field("minY", &FailDetector_catapult_5::minY);
}

namespace {

// Looks at the balloon once, six seconds after the tap. A balloon that is gone by then fails
// nothing; one below minY sets `failed`, which isFail() returns from then on.
eng::Routine balloonCheck(FailDetector_catapult_5* self) {
  co_await eng::waitSeconds(6);
  eng::GameObject* b = self->balloon.get();
  if (b && b->transform().position().y < self->minY) self->failed = true;
}

}  // namespace

// The base start() connects the clock that polls `failed`; the handler added here reacts to the
// dismissal of `trigger` and ignores other objects.
void FailDetector_catapult_5::start() {
  FailDetector::start();
  const LevelRoot* l = level.get();
  if (ClickDismiss* cd = l ? l->tapHandler.get() : nullptr) {
    cd->onDismiss.connect(this, [this](eng::GameObject* o) {
      if (o && trigger && o == trigger.get()) startRoutine(balloonCheck(this));
    });
  }
}

namespace {

/// The levels whose rule is the man lying still, with the height his link must be at or
/// below. A level added here is registered under its name.
struct StillManRule {
  const char* name;
  float maxLinkY;
};
// Any finite height is below infinity, so a row with this limit leaves the man's stillness to
// decide alone.
constexpr float kAnyHeight = std::numeric_limits<float>::infinity();
constexpr StillManRule kStillManRules[] = {
    {"FailDetector_fall_3", -6.5f},   {"FailDetector_fall_4", kAnyHeight},
    {"FailDetector_fall_6", -8.0f},   {"FailDetector_fall_10", -4.0f},
    {"FailDetector_seesaw_7", -4.0f},
};

// One class per table row, chosen by the row's index: row 0 gets the limit -6.5. Each can be built
// without arguments, which the base can't, as it wants a height.
template <size_t Rule>
class StillManDetectorOf final : public StillManDetector {
 public:
  StillManDetectorOf() : StillManDetector(kStillManRules[Rule].maxLinkY) {}
  static void reflect(eng::TypeBuilder<StillManDetectorOf>& t) {
    // The `template` keyword is needed because the type of t depends on Rule.
    t.template inherit<FailDetector>();
  }
};

template <size_t... Rule>
bool registerStillManRules(std::index_sequence<Rule...>) {
  // The fold registers row after row and stops at the first that returns false.
  return (eng::ComponentType::registerType<StillManDetectorOf<Rule>>(kStillManRules[Rule].name) &&
          ...);
}

// Initialising this constant is what runs the registration, before any explicit call from a level.
const bool stillManRulesRegistered =
    registerStillManRules(std::make_index_sequence<std::size(kStillManRules)>{});

}  // namespace

// Parts left to tap play no role here. With a limit of -6.5, a still man is lost with his link at
// -7 but not at -6.
bool StillManDetector::isFail() {
  return linkPosition().y <= maxLinkY_ && manStill();
}

void FailDetector_fan_7::reflect(eng::TypeBuilder<FailDetector_fan_7>& t) {
  t.inherit<FailDetector>()
      .field("minY", &FailDetector_fan_7::minY)
      .field("rightTop", &FailDetector_fan_7::rightTop);
}

// Stillness isn't asked for. The link must pass rightTop on both axes: far to the right but lower
// than the corner, the level goes on.
bool FailDetector_fan_7::isFail() {
  eng::Vec3 l = linkPosition();
  return l.y <= minY || (l.x > rightTop.x && l.y > rightTop.y);
}

void FailDetector_seesaw_9::reflect(eng::TypeBuilder<FailDetector_seesaw_9>& t) {
  t.inherit<FailDetector>()
      .field("center", &FailDetector_seesaw_9::center)
      .field("radio", &FailDetector_seesaw_9::radio);
}

// Narrows the base rule: a head within `radio` of the center keeps the level alive, even where the
// base rule calls it lost.
bool FailDetector_seesaw_9::isFail() {
  return FailDetector::isFail() && eng::Vec3::distance(headPosition(), center) > radio;
}

void FailDetector_shower_2::reflect(eng::TypeBuilder<FailDetector_shower_2>& t) {
  t.inherit<FailDetector>()
      .field("trigger", &FailDetector_shower_2::trigger)
      .field("box1", &FailDetector_shower_2::box1)
      .field("box2", &FailDetector_shower_2::box2);
}

bool FailDetector_shower_2::isFail() {
  if (clickableCount != 0) return false;
  eng::Rigidbody2D* b1 = box1.get();
  eng::Rigidbody2D* b2 = box2.get();
  if (!b1 || !b2) return false;
  // One box off screen is enough to lose, whatever the other does.
  if (!isInScreen(b1->gameObject()->transform().position()) ||
      !isInScreen(b2->gameObject()->transform().position()))
    return true;
  eng::GameObject* t = trigger.get();
  if (!t) return false;
  float ty = t->transform().position().y;
  // Both boxes must have stopped rising or falling and lie more than 2 units under the trigger:
  // with the trigger at y = 3, both below 1. Sideways sliding isn't looked at.
  return std::fabs(b1->velocity().y) <= 0.1f && std::fabs(b2->velocity().y) <= 0.1f &&
         ty - b1->gameObject()->transform().position().y > 2 &&
         ty - b2->gameObject()->transform().position().y > 2;
}

void FailDetector_sliderA8::reflect(eng::TypeBuilder<FailDetector_sliderA8>& t) {
  t.inherit<FailDetector>().field("ball", &FailDetector_sliderA8::ball);
}

// A missing ball means not lost, and a ball at exactly -10 already counts as fallen.
bool FailDetector_sliderA8::isFail() {
  eng::GameObject* b = ball.get();
  return b && b->transform().position().y <= -10.0f && manStill();
}

}  // namespace douse
