/*
 * Turns the ragdoll's hinge motors into servos while his torso falls, and gives them back their
 * own settings when the fall ends. The joints and their motor values are captured once in start(),
 * which has to run before the first flail, since hold() can only put back what was read then. Each
 * physics step works from the torso's vertical speed: its change since the last step reveals a
 * landing, and its size decides whether the limbs are thrown about, braced or released.
 */
#include "level/man_flail.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "level/man.h"
#include "platform/physics/hinge_joint2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/time/time.h"

namespace douse {

ENG_COMPONENT(ManFlail, "ManFlail");

void ManFlail::reflect(eng::TypeBuilder<ManFlail>& t) {
  t.field("fallSpeed", &ManFlail::fallSpeed)
      .field("landingSpeed", &ManFlail::landingSpeed)
      .field("after", &ManFlail::after)
      .field("rampSeconds", &ManFlail::rampSeconds);
}

namespace {

struct Flail {
  std::string_view part;
  float swing, rate, phase;
};

// Arms windmill wide and fast, forearms follow; legs kick less and slower.
constexpr Flail kFlails[] = {
    {"ArmUpperL", 70, 2.6f, 0.0f}, {"ArmLowerL", 50, 3.4f, 1.1f}, {"ArmUpperR", 60, 2.2f, 2.0f},
    {"ArmLowerR", 45, 3.0f, 0.4f}, {"LegUpperL", 30, 1.8f, 0.7f}, {"LegLowerL", 35, 2.4f, 2.6f},
    {"LegUpperR", 30, 1.7f, 3.3f}, {"LegLowerR", 35, 2.3f, 1.5f},
};

}  // namespace

void ManFlail::start() {
  for (const Flail& f : kFlails) {
    eng::GameObject* o = gameObject()->findChild(f.part);
    auto* j = o ? o->getComponent<eng::HingeJoint2D>() : nullptr;
    if (!j) continue;
    Limb l;
    l.joint = j;
    l.speed = j->motorSpeed();
    l.torque = j->maxMotorTorque();
    l.useMotor = j->useMotor();
    l.swing = f.swing;
    l.rate = f.rate;
    l.phase = f.phase;
    limbs_.push_back(l);
  }
}

// Speed, torque and the motor switch all go back, because a flail overwrites all three. A joint
// that is gone or disabled by now is passed over.
void ManFlail::hold() {
  for (const Limb& l : limbs_) {
    eng::HingeJoint2D* j = l.joint.get();
    if (!j || !j->enabled()) continue;
    j->setMotor(l.speed, l.torque);
    j->setUseMotor(l.useMotor);
  }
}

void ManFlail::fixedUpdate() {
  Man* man = gameObject()->getComponent<Man>();
  auto* torso = man && man->link ? man->link->getComponent<eng::Rigidbody2D>() : nullptr;
  if (!torso) return;
  if (man->saved() || man->exploded()) {
    // Restored once, on the step that ends the flail; doing it every step would overwrite the
    // motors ManAfloat steers after a rescue.
    if (flailing_) hold();
    flailing_ = false;
    return;
  }
  const float dt = eng::Time::deltaTime();
  const float vy = torso->velocity().y;
  // A landing: the fall stopped within a step.
  const float stopped = vy - lastVy_;
  // With landingSpeed 3.5, going from -6 to -0.5 stops 5.5 and squashes by 5.5 / 7, about 0.79.
  if (lastVy_ < -landingSpeed && stopped > landingSpeed)
    if (auto* mood = gameObject()->getComponent<ManMood>())
      mood->squash(std::min(1.0f, stopped / (2 * landingSpeed)));
  lastVy_ = vy;

  if (vy >= -fallSpeed) {
    if (flailing_) hold();
    flailing_ = false;
    t_ = 0;
    return;
  }
  t_ += dt;
  if (t_ < after) return;
  flailing_ = true;
  swing_ = rampSeconds > 0 ? std::min(1.0f, (t_ - after) / rampSeconds) : 1;
  // Something coming up below: he braces in the pose he was made in, so that he meets it as
  // he would have without the flail.
  const float reach = kFeet + -vy * kBraceSeconds;
  // At 5 units per second down the ray is 0.9 + 5 * 0.3 = 2.4 long. The mask leaves out his own
  // layer, or his legs would count as ground.
  const eng::RaycastHit2D below =
      eng::Physics2D::raycast(torso->position(), {0, -1}, reach, ~(1 << Man::kBodyLayer), false);
  const bool brace = static_cast<bool>(below);
  for (const Limb& l : limbs_) {
    eng::HingeJoint2D* j = l.joint.get();
    if (!j || !j->enabled()) continue;
    // Steered round the pose the joint was made in, within its limits.
    float target =
        brace ? 0 : swing_ * l.swing * std::sin(6.2831853f * l.rate * (t_ - after) + l.phase);
    // A target beyond the limits would keep the motor straining against the stop.
    if (j->useLimits()) target = std::clamp(target, j->lowerAngle(), j->upperAngle());
    j->setUseMotor(true);
    j->setMotor(std::clamp(kServo * (target - j->jointAngle()), -kMaxTurn, kMaxTurn),
                std::max(l.torque, 6.0f));
  }
}

}  // namespace douse
