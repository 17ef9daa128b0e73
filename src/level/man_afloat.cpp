#include "level/man_afloat.h"

#include <algorithm>
#include <cmath>

#include "level/man.h"
#include "platform/physics/hinge_joint2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/time/time.h"

namespace douse {

ENG_COMPONENT(ManAfloat, "ManAfloat");

void ManAfloat::reflect(eng::TypeBuilder<ManAfloat>& t) {
  t.field("water", &ManAfloat::water).field("rideDepth", &ManAfloat::rideDepth);
}

void ManAfloat::start() {
  // No impact tears him apart any more (Man::onWin), so the forces below are safe.
  for (eng::GameObject* c : gameObject()->children())
    if (auto* rb = c->getComponent<eng::Rigidbody2D>()) rb->wakeUp();
}

namespace {

float signedAngleRadians(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d * 0.017453292f;
}

}  // namespace

void ManAfloat::fixedUpdate() {
  const eng::GameObject* w = water.get();
  const Man* man = gameObject()->getComponent<Man>();
  if (!w || !man || !man->link) return;
  const float dt = eng::Time::deltaTime();
  t_ += dt;
  const float surface = w->transform().position().y;
  const float g = -eng::Physics2D::gravity().y;
  auto* torso = man->link->getComponent<eng::Rigidbody2D>();
  if (!torso) return;

  float total = 0;
  for (eng::GameObject* c : gameObject()->children()) {
    auto* rb = c->getComponent<eng::Rigidbody2D>();
    if (!rb) continue;
    total += rb->mass();
    // The water slows whatever is in it.
    if (rb->position().y < surface) rb->addForce(rb->velocity() * (-kWaterDrag * rb->mass()));
  }

  // Up to the surface: the torso carries the body once it is in the water; above the
  // surface (still falling in) gravity has him.
  const float y = torso->position().y;
  const float rest = surface - rideDepth;
  if (y < surface) {
    const float accel = g + kSpring * (rest - y) - kDamping * torso->velocity().y;
    torso->addForce({0, total * accel});
  }
  // Upright, with a slow sway.
  const float lean = signedAngleRadians(torso->rotation()) - 0.08f * std::sin(t_ * 2.1f);
  const float spin = torso->angularVelocity() * 0.017453292f;
  torso->addTorque(-torso->inertia() * 6 * (kUpright * lean + 2 * std::sqrt(kUpright) * spin));

  // Cheering: the joint motors steer each arm's joint to its pose, his left arm raised to
  // his right (which holds the bomb up already), his forearms waving.
  const float wave = std::sin(t_ * 8.0f);
  struct Arm {
    const char* part;
    float angle;  // the joint angle to hold, degrees
    float torque;
  };
  for (const Arm& arm : {Arm{"ArmUpperL", -75, kArmTorque}, Arm{"ArmUpperR", -20, kArmTorque},
                         Arm{"ArmLowerL", -35 + 35 * wave, kArmTorque / 2},
                         Arm{"ArmLowerR", 35 - 35 * wave, kArmTorque / 2}}) {
    eng::GameObject* a = gameObject()->findChild(arm.part);
    auto* j = a ? a->getComponent<eng::HingeJoint2D>() : nullptr;
    if (!j || !j->enabled()) continue;
    j->setUseMotor(true);
    j->setMotor(std::clamp(kServo * (arm.angle - j->jointAngle()), -kMaxTurn, kMaxTurn),
                arm.torque);
  }
}

}  // namespace douse
