#pragma once
// The interface a component implements to hear about physics. Components inherit it next to
// Component; the physics world calls it after each step (never from inside the solver), so a
// handler may create or destroy bodies and objects. A handler's exception is logged and the
// other receivers still get theirs.
//
// Reports go to every listener on the collider's object and, when the collider belongs to a
// body on another object (a limb's child collider), on the body's object too. Enter, stay and
// exit are per pair of colliders: enter on the step they first touch, stay on each later step
// while they touch and either body is awake, exit on the step they part or when either
// collider or body goes away (disabled, deactivated, destroyed). Destroyed objects hear
// nothing; disabled listener components still do.

#include <cstdint>

#include "platform/physics/physics_types.h"

namespace eng {

class Joint2D;

class PhysicsListener {
 public:
  PhysicsListener();
  PhysicsListener(const PhysicsListener&);
  PhysicsListener& operator=(const PhysicsListener&) = default;
  virtual ~PhysicsListener();

  virtual void onCollisionEnter2D(const Collision2D&) {}
  virtual void onCollisionStay2D(const Collision2D&) {}
  virtual void onCollisionExit2D(const Collision2D&) {}
  /// `other` is null in an exit report when the other collider was destroyed.
  virtual void onTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void onTriggerStay2D(Collider2D* /*other*/) {}
  virtual void onTriggerExit2D(Collider2D* /*other*/) {}
  /// The joint went over its break force or torque; it is removed right after this call.
  virtual void onJointBreak2D(Joint2D* /*joint*/) {}
  /// Particles of the system on `particleSystemObject` hit a collider of this object during
  /// the last step (at most one report per system and collider per step).
  virtual void onParticleCollision(GameObject* /*particleSystemObject*/) {}

  /// How many listeners exist, and a number that changes whenever one is made or freed:
  /// the physics world uses them to skip building reports nobody receives.
  static int liveCount();
  static uint64_t generation();
};

}  // namespace eng
