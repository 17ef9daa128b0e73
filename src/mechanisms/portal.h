#pragma once
// Portals come in pairs: whatever enters one comes out at the other, its velocity turned by
// the difference of the two portals' orientations. The man is carried across whole, part
// by part, and both portals then ignore him for a second so that he does not bounce
// straight back; any other body is moved to the exit point.

#include "platform/base/math.h"
#include "platform/physics/physics_listener.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/component.h"
#include "platform/time/routine.h"

namespace douse {

class Man;

class Portal : public eng::Component, public eng::PhysicsListener {
 public:
  eng::Ref<Portal> pair;  // the other portal of the pair: where things come out
  eng::Vec3 offset;       // from this portal's position to its exit point

  /// How long both portals ignore the man after carrying him across.
  static constexpr float kManBlockSeconds = 1;

  /// The first Man on the object or above it, or null.
  static Man* getMan(eng::GameObject* obj);
  void resetManTransformed();
  void setPairStatus();
  eng::Routine resetPairStatus();
  /// Turns the body's velocity by the difference of the two portals' orientations.
  void changeVelocity(eng::Rigidbody2D* rb) const;
  /// `v` turned clockwise by `angle` degrees (computed in double precision).
  static eng::Vec2 RotationMatrix(eng::Vec2 v, float angle);

  bool ignoresMan() const { return manTransformed; }

  void onTriggerEnter2D(eng::Collider2D* other) override;
  static void reflect(eng::TypeBuilder<Portal>& t);

 private:
  bool manTransformed = false;
};

}  // namespace douse
