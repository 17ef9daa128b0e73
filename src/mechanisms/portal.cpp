/*
 * Carries whatever enters one trigger to the paired portal and turns its velocity on the way. An
 * entry is first traced up the object's parents in search of a man; he is moved part by part,
 * while another object is simply placed at the exit. The manTransformed flags on both portals hold
 * off a return trip, and the portal he entered runs the two timers that clear them.
 */
#include "mechanisms/portal.h"

#include <cmath>

#include "level/man.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(Portal, "Portal");

void Portal::reflect(eng::TypeBuilder<Portal>& t) {
  t.field("pair", &Portal::pair).field("offset", &Portal::offset);
  t.method("resetManTransformed", &Portal::resetManTransformed)
      .method("setPairStatus", &Portal::setPairStatus);
}

Man* Portal::getMan(eng::GameObject* obj) {
  for (eng::GameObject* o = obj; o; o = o->parent())
    if (Man* m = o->getComponent<Man>()) return m;
  return nullptr;
}

void Portal::resetManTransformed() {
  manTransformed = false;
}

void Portal::setPairStatus() {
  if (Portal* p = pair.get()) p->manTransformed = true;
  startRoutine(resetPairStatus());
}

eng::Routine Portal::resetPairStatus() {
  co_await eng::waitSeconds(kManBlockSeconds);
  if (Portal* p = pair.get()) p->manTransformed = false;
}

eng::Vec2 Portal::RotationMatrix(eng::Vec2 v, float angle) {
  constexpr double kPi = 3.14159265358979323846;
  double r = static_cast<double>(angle) * kPi / 180.0;
  double c = std::cos(r), s = std::sin(r);
  return {static_cast<float>(v.x * c + v.y * s), static_cast<float>(v.y * c - v.x * s)};
}

void Portal::changeVelocity(eng::Rigidbody2D* rb) const {
  const Portal* p = pair.get();
  if (!rb || !p) return;
  // Portals at equal rotations give 180, so (3, 0) leaves as (-3, 0); an exit turned 180 degrees
  // further gives 0 and keeps the velocity.
  float a = 180 - (p->transform().rotation() - transform().rotation());
  rb->setVelocity(RotationMatrix(rb->velocity(), a));
}

void Portal::onTriggerEnter2D(eng::Collider2D* other) {
  Portal* exit = pair.get();
  if (!other || !exit) return;
  eng::GameObject* o = other->gameObject();
  if (Man* man = getMan(o)) {
    if (manTransformed) return;
    // Set before the parts move: another limb entering this trigger would otherwise shift the
    // whole man a second time.
    manTransformed = true;
    setPairStatus();
    eng::Vec3 delta = exit->transform().position() - transform().position() + exit->offset;
    // Every part moves by the same step, so the limbs keep their places on one another.
    for (eng::GameObject* part : man->gameObject()->children()) {
      part->transform().translate(delta);
      if (auto* rb = part->getComponent<eng::Rigidbody2D>()) changeVelocity(rb);
    }
    invoke(kManBlockSeconds, [this] { resetManTransformed(); });
    return;
  }
  // No guard for other bodies: the exit point lies outside the pair's area.
  o->transform().setPosition(exit->transform().position() + exit->offset);
  if (auto* rb = o->getComponent<eng::Rigidbody2D>()) changeVelocity(rb);
}

}  // namespace douse
