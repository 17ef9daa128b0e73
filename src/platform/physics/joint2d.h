#pragma once
// Base of the 2D joints. A joint sits on an object with a Rigidbody2D (its own body) and ties
// it to `connectedBody`, or to a fixed point of the world when that is null. Anchors are in
// the local coordinates of their object (the world, for a missing connected body). The
// Box2D joint is made before the first step after both bodies exist, and again after a
// change that needs it; it goes away with either body (a joint whose connected body was
// destroyed stays inactive instead of fixing itself to the world).
//
// After every step a joint whose reaction force exceeds breakForce, or whose reaction torque
// exceeds breakTorque, breaks: onJointBreak2D goes to its object's listeners, then the joint
// component is destroyed. Both limits are read each step, so raising them takes effect at once.
//
// Fields in scene files: connectedBody, enableCollision, breakForce, breakTorque, plus each
// joint's own.

#include "platform/base/object.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/component.h"
#include "platform/scene/type_builder.h"

class b2Body;
class b2Joint;
class b2World;

namespace eng {

class PhysicsWorld;

class Joint2D : public Component {
 public:
  ~Joint2D() override;

  /// The body on this joint's object.
  Rigidbody2D* attachedRigidbody() const;
  const Ref<Rigidbody2D>& connectedBody() const { return connectedBody_; }
  void setConnectedBody(Rigidbody2D* body);

  /// Whether the two bodies still collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void setEnableCollision(bool enable);

  /// Newtons; infinite (never breaks) by default.
  float breakForce() const { return breakForce_; }
  void setBreakForce(float force) { breakForce_ = force; }
  /// N·m; infinite by default.
  float breakTorque() const { return breakTorque_; }
  void setBreakTorque(float torque) { breakTorque_ = torque; }

  /// Force and torque the joint applied on its own body during the last step.
  Vec2 reactionForce() const;
  float reactionTorque() const;

  /// Whether the Box2D joint exists now.
  bool isActive() const { return joint_ != nullptr; }
  b2Joint* joint() const { return joint_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  static void reflect(TypeBuilder<Joint2D>& t);

 protected:
  /// Makes the Box2D joint between `own` (body B) and `other` (body A: the connected body or
  /// the world's anchor body). `otherObject` is the connected body's object, null for the
  /// world.
  virtual b2Joint* create(b2World& world, b2Body* own, b2Body* other, GameObject* otherObject) = 0;
  /// Drops the Box2D joint and makes it again before the next step (after a field change).
  void remake();
  /// The world point of `anchor` on the own object.
  Vec2 ownAnchorWorld(Vec2 anchor) const;
  /// The world point of a connected anchor (local to `otherObject`, or world when null).
  static Vec2 otherAnchorWorld(GameObject* otherObject, Vec2 connectedAnchor);
  /// A world point in the connected object's local coordinates (or unchanged for the world).
  static Vec2 toOtherLocal(GameObject* otherObject, Vec2 world);

 private:
  friend class PhysicsWorld;
  Ref<Rigidbody2D> connectedBody_;
  bool enableCollision_ = false;
  float breakForce_;
  float breakTorque_;
  b2Joint* joint_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  bool queued_ = false;
  bool broken_ = false;

 protected:
  Joint2D();
};

}  // namespace eng
