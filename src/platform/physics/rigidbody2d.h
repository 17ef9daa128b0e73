#pragma once
// A body that physics moves. Its object's colliders, and those of descendants without a body
// of their own, make up its shape. The Box2D body exists from the component's awake (or from
// the first collider that needs it) until it is destroyed; while the component is disabled or
// its object inactive, the body takes no part in the simulation but keeps its state.
//
// Fields in scene files: bodyType, useAutoMass, mass, linearDrag, angularDrag, gravityScale,
// fixedRotation, collisionDetection, sleepMode, sharedMaterial. At run time use the setters.

#include "platform/physics/physics_types.h"
#include "platform/scene/component.h"
#include "platform/scene/type_builder.h"

class b2Body;

namespace eng {

struct BodyLink;
class PhysicsWorld;

class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  /// Switching keeps the pose; a body made static stops.
  void setBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

  /// The body's pose as physics holds it (the object follows after each step).
  Vec2 position() const;
  /// Degrees, counter-clockwise.
  float rotation() const;
  /// Teleports the body (and its object) at once.
  void setPosition(Vec2 p);
  void setRotation(float degrees);
  /// Moves the body to `p` during the next step, sweeping through what lies between, as a
  /// velocity that lasts that one step. Meant for kinematic bodies.
  void movePosition(Vec2 p);
  void moveRotation(float degrees);

  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  /// Degrees per second.
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  /// Velocity of the body at a world point (its linear plus its spin).
  Vec2 pointVelocity(Vec2 worldPoint) const;

  /// With auto mass the colliders' density decides the mass; otherwise `mass` does and the
  /// density only spreads it (inertia and centre follow the shapes).
  bool useAutoMass() const { return useAutoMass_; }
  void setUseAutoMass(bool automatic);
  /// The body's mass in kg (for a body with auto mass, what the colliders add up to).
  float mass() const;
  /// Sets the mass and turns auto mass off.
  void setMass(float kg);
  /// Rotational inertia about the centre of mass (kg·m²).
  float inertia() const;
  Vec2 worldCenterOfMass() const;

  float linearDrag() const { return linearDrag_; }
  void setLinearDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float s);
  bool fixedRotation() const { return fixedRotation_; }
  void setFixedRotation(bool fixed);
  CollisionDetectionMode2D collisionDetection() const { return collisionDetection_; }
  void setCollisionDetection(CollisionDetectionMode2D mode);
  RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
  void setSleepMode(RigidbodySleepMode2D mode);

  /// The material of this body's colliders that have none of their own.
  const MaterialOverride& sharedMaterial() const { return sharedMaterial_; }
  void setSharedMaterial(const PhysicsMaterial2D& m);
  void resetSharedMaterial();

  void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  /// N·m (Force) or N·m·s (Impulse), counter-clockwise positive.
  void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool isAwake() const;
  bool isSleeping() const { return !isAwake(); }
  void wakeUp();
  void sleep();

  /// Whether the body takes part in the simulation now (enabled and active).
  bool isSimulated() const;
  /// The colliders that make up this body, in attach order.
  std::vector<Collider2D*> attachedColliders() const;

  /// The Box2D body, made if it does not exist yet. Engine internals only.
  b2Body* body();
  b2Body* bodyIfAny() const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  static void reflect(TypeBuilder<Rigidbody2D>& t);

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  void applyMass();
  void applyMaterialToColliders();
  void release();

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool useAutoMass_ = false;
  float mass_ = 1.0f;
  float linearDrag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1.0f;
  bool fixedRotation_ = false;
  CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
  RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;
  MaterialOverride sharedMaterial_;

  BodyLink* link_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  // A pending movePosition / moveRotation and the velocity to restore after it.
  bool moving_ = false, turning_ = false;
  Vec2 moveTarget_;
  float turnTarget_ = 0;
  Vec2 savedVelocity_;
  float savedSpin_ = 0;
};

}  // namespace eng
