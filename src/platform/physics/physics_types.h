#pragma once
// Value types of 2D physics: body and force modes, surface materials and what a collision
// report carries. World units are metres, y up; angles are degrees, counter-clockwise.

#include <optional>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/field_codec.h"

namespace eng {

class Collider2D;
class Rigidbody2D;
class GameObject;

enum class RigidbodyType2D {
  Dynamic,    // moved by forces, gravity and contacts
  Kinematic,  // moved only by its velocity (or movePosition); pushes dynamic bodies
  Static,     // never moves by simulation
};

enum class ForceMode2D {
  Force,    // applied over the next step (N, or N·m for torque)
  Impulse,  // changes the velocity at once (N·s, or N·m·s)
};

enum class CollisionDetectionMode2D {
  Discrete,
  Continuous,  // also sweeps against other moving bodies: fast small bodies such as arrows
};

enum class RigidbodySleepMode2D { NeverSleep, StartAwake, StartAsleep };

/// Surface properties of a collider. Friction combines as sqrt(a * b), bounciness as the
/// larger of the two.
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.0f;
  bool operator==(const PhysicsMaterial2D&) const = default;
};

/// A material choice: none means "use the default" (the body's, then the world's).
using MaterialOverride = std::optional<PhysicsMaterial2D>;

struct ContactPoint2D {
  Vec2 point;
  /// Unit normal pointing from the other collider towards the one receiving the report.
  Vec2 normal;
  /// Negative when the shapes overlap.
  float separation = 0;
  /// Impulses the solver applied at this point during the step (N·s).
  float normalImpulse = 0;
  float tangentImpulse = 0;
};

/// What a collision notification tells the receiving side. `collider`, `rigidbody` and
/// `gameObject` are the other side's; `otherCollider` and `otherRigidbody` are the
/// receiver's own. The other side reads null when it was destroyed (exit reports).
struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  /// The other side's body object, or its collider's object when it has no body.
  GameObject* gameObject = nullptr;
  std::vector<ContactPoint2D> contacts;  // empty in exit reports
  /// Velocity of the other body relative to the receiver's (other minus own), taken when
  /// the contact began for enter reports and after the step otherwise.
  Vec2 relativeVelocity;
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0;
  float fraction = 0;  // of the cast length
  explicit operator bool() const { return collider != nullptr; }
};

/// Scene files write a material as {"friction": f, "bounciness": b} or [f, b]; null (or
/// leaving the field out) means the default.
template <>
struct FieldCodec<MaterialOverride> {
  static std::string typeName() { return "PhysicsMaterial2D"; }
  static void read(const JsonNode& n, MaterialOverride& v, FieldReader&);
  static void write(const MaterialOverride& v, JsonWriter& w);
};

}  // namespace eng

ENG_ENUM_NAMES(eng::RigidbodyType2D, {"Dynamic", eng::RigidbodyType2D::Dynamic},
               {"Kinematic", eng::RigidbodyType2D::Kinematic},
               {"Static", eng::RigidbodyType2D::Static});
ENG_ENUM_NAMES(eng::CollisionDetectionMode2D, {"Discrete", eng::CollisionDetectionMode2D::Discrete},
               {"Continuous", eng::CollisionDetectionMode2D::Continuous});
ENG_ENUM_NAMES(eng::RigidbodySleepMode2D, {"NeverSleep", eng::RigidbodySleepMode2D::NeverSleep},
               {"StartAwake", eng::RigidbodySleepMode2D::StartAwake},
               {"StartAsleep", eng::RigidbodySleepMode2D::StartAsleep});
