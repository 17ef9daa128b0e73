#pragma once
// The pose of a scene object: position with z, rotation about z in degrees and scale, local
// to its parent. World values are derived and cached; changing a local value marks the
// object and its descendants dirty.

#include "platform/base/math.h"

namespace eng {

class GameObject;

/// 2D affine map (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 operator*(const Affine2& o) const;
  Affine2 inverse() const;
  static Affine2 trs(Vec2 t, float rotationDeg, Vec2 s);
};

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }
  /// The parent's transform, or null for a root object.
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  /// Degrees about z, counter-clockwise.
  float localRotation() const { return localRotation_; }
  void setLocalRotation(float degrees);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);
  void setLocalPose(Vec3 position, float rotation, Vec3 scale);

  Vec3 position() const;
  void setPosition(Vec3 worldPosition);
  /// World rotation: the sum of the rotations up the parent chain.
  float rotation() const;
  void setRotation(float worldDegrees);
  void setPositionAndRotation(Vec3 worldPosition, float worldDegrees);
  /// World scale, ignoring any skew that rotated non-uniform parents introduce.
  Vec3 lossyScale() const;

  /// The object's own axes in world space (unit length).
  Vec2 right() const;
  Vec2 up() const;

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec2 transformDirection(Vec2 localDir) const;

  void translate(Vec3 delta) { setPosition(position() + delta); }
  void rotate(float degrees) { setLocalRotation(localRotation_ + degrees); }

  /// The cached local-to-world map.
  const Affine2& localToWorld() const;

 private:
  friend class GameObject;
  friend class SceneBuilder;
  void markDirty();
  /// Marks dirty even if the flag is set (after a move to another parent).
  void forceDirty() {
    dirty_ = false;
    markDirty();
  }
  void updateWorld() const;

  GameObject* owner_;
  Vec3 localPosition_;
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};

  mutable bool dirty_ = true;
  mutable Affine2 world_;
  mutable float worldZ_ = 0;
  mutable float worldRotation_ = 0;
  mutable Vec3 worldScale_{1, 1, 1};
};

}  // namespace eng
