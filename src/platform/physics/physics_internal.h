#pragma once
// Shared by the physics sources only: Box2D glue and the record that ties a Box2D body to
// the scene object it moves. Game code never includes this.

#include <box2d/box2d.h>

#include <vector>

#include "platform/base/math.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/transform.h"

namespace eng {

class Collider2D;
class GameObject;
class Rigidbody2D;

inline b2Vec2 toB2(Vec2 v) {
  return {v.x, v.y};
}
inline Vec2 toVec(const b2Vec2& v) {
  return {v.x, v.y};
}
inline b2BodyType toB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic:
      return b2_dynamicBody;
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
  }
  return b2_dynamicBody;
}

/// The collider a fixture belongs to (every fixture of ours has one).
inline Collider2D* colliderOf(const b2Fixture* f) {
  // Box2D offers the user data only through a non-const accessor.
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

/// One Box2D body and the object it follows or drives: a Rigidbody2D's, or the implicit
/// static body of an object that has colliders but no body above it.
struct BodyLink {
  b2Body* body = nullptr;
  GameObject* object = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // null for an implicit static body
  std::vector<Collider2D*> colliders;
  GameObject* parent = nullptr;  // the object's parent when the sync order was made
  int depth = 0;
  // The pose both sides agreed on at the last sync: what the transform read back and what
  // the body held. A difference on the transform side means code moved the object.
  Vec2 transformPos;
  float transformRot = 0;
  b2Vec2 bodyPos{0, 0};
  float bodyAngle = 0;
};

/// Receives the Box2D shapes a collider is made of and turns each into a fixture. The
/// collider writes its shapes in body coordinates through `toBody`.
class ShapeSink {
 public:
  ShapeSink(b2Body* body, const b2FixtureDef& def, const Affine2& toBody,
            std::vector<b2Fixture*>& out)
      : body_(body), def_(def), toBody_(toBody), out_(out) {}

  /// Maps the collider object's local coordinates into the body's.
  const Affine2& toBody() const { return toBody_; }
  /// The largest factor by which toBody stretches a length (for radii).
  float radiusScale() const;

  /// A rectangle in the collider object's local coordinates.
  bool addBox(Vec2 localCenter, Vec2 localHalfSize);
  /// A circle in the collider object's local coordinates.
  bool addCircle(Vec2 localCenter, float localRadius);
  /// A convex polygon in body coordinates; degenerate ones are refused (returns false).
  bool addConvex(const b2Vec2* points, int count);
  /// A two-sided segment in body coordinates.
  bool addSegment(b2Vec2 a, b2Vec2 b);
  /// A one-sided chain in body coordinates (already cleaned of repeated points).
  bool addChain(const std::vector<b2Vec2>& points, bool loop);

 private:
  void add(const b2Shape& shape);
  b2Body* body_;
  b2FixtureDef def_;
  Affine2 toBody_;
  std::vector<b2Fixture*>& out_;
};

/// Drops points closer than Box2D's weld distance to the one before them (and, for loops,
/// the last when it repeats the first).
std::vector<b2Vec2> weldPoints(const std::vector<b2Vec2>& points, bool loop);

}  // namespace eng
