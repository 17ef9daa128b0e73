/*
 * Computes world poses from local ones on demand. Setters store local values and mark the object
 * and its descendants dirty; the first world read then updates the parent chain from the top down
 * and caches the result. World setters convert their argument through the parent and store it as a
 * local value. The 2D map covers x and y, while z, rotation and scale are combined separately.
 */
#include "platform/scene/transform.h"

#include "platform/scene/game_object.h"

namespace eng {

// The result applies o first and then this map, so a parent's world map goes on the left of the
// local one.
Affine2 Affine2::operator*(const Affine2& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::inverse() const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return {1, 0, 0, 1, -tx, -ty};  // collapsed scale: best effort
  float id = 1.0f / det;
  Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Affine2 Affine2::trs(Vec2 t, float rotationDeg, Vec2 s) {
  float r = rotationDeg * kDegToRad;
  float cs = std::cos(r), sn = std::sin(r);
  // Scales first, then rotates, then moves. With 90 degrees and scale (2, 1), the local point (1,
  // 0) lands at (0, 2) plus t.
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::markDirty() {
  if (dirty_) return;  // descendants of a dirty transform are dirty already
  dirty_ = true;
  for (GameObject* c : owner_->children()) c->transform().markDirty();
}

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  markDirty();
}

void Transform::setLocalRotation(float degrees) {
  localRotation_ = degrees;
  markDirty();
}

void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  markDirty();
}

void Transform::setLocalPose(Vec3 position, float rotation, Vec3 scale) {
  localPosition_ = position;
  localRotation_ = rotation;
  localScale_ = scale;
  markDirty();
}

// Cleaning the parent first means that no clean transform has a dirty ancestor, which the early
// return in markDirty relies on.
void Transform::updateWorld() const {
  if (!dirty_) return;
  Affine2 local = Affine2::trs(localPosition_.xy(), localRotation_, localScale_.xy());
  if (Transform* p = parent()) {
    p->updateWorld();
    world_ = p->world_ * local;
    worldZ_ = p->worldZ_ + localPosition_.z;
    worldRotation_ = p->worldRotation_ + localRotation_;
    worldScale_ = Vec3::scale(p->worldScale_, localScale_);
  } else {
    world_ = local;
    worldZ_ = localPosition_.z;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

const Affine2& Transform::localToWorld() const {
  updateWorld();
  return world_;
}

Vec3 Transform::position() const {
  updateWorld();
  return {world_.tx, world_.ty, worldZ_};
}

void Transform::setPosition(Vec3 worldPosition) {
  if (Transform* p = parent()) {
    p->updateWorld();
    // With an unrotated parent at (10, 0) and scale 2, the world point (14, 0) becomes local (2,
    // 0). Depth is only offset and is not scaled by the parent.
    Vec2 local = p->world_.inverse().apply(worldPosition.xy());
    setLocalPosition({local.x, local.y, worldPosition.z - p->worldZ_});
  } else {
    setLocalPosition(worldPosition);
  }
}

float Transform::rotation() const {
  updateWorld();
  return worldRotation_;
}

void Transform::setRotation(float worldDegrees) {
  if (Transform* p = parent()) {
    p->updateWorld();
    // Under a parent at 30 degrees, a world rotation of 90 is stored as 60. Angles are not
    // wrapped.
    setLocalRotation(worldDegrees - p->worldRotation_);
  } else {
    setLocalRotation(worldDegrees);
  }
}

void Transform::setPositionAndRotation(Vec3 worldPosition, float worldDegrees) {
  setRotation(worldDegrees);
  setPosition(worldPosition);
}

Vec3 Transform::lossyScale() const {
  updateWorld();
  return worldScale_;
}

Vec2 Transform::right() const {
  float r = rotation() * kDegToRad;
  return {std::cos(r), std::sin(r)};
}

Vec2 Transform::up() const {
  float r = rotation() * kDegToRad;
  return {-std::sin(r), std::cos(r)};
}

Vec3 Transform::transformPoint(Vec3 local) const {
  updateWorld();
  Vec2 p = world_.apply(local.xy());
  return {p.x, p.y, worldZ_ + local.z};
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  updateWorld();
  Vec2 p = world_.inverse().apply(world.xy());
  return {p.x, p.y, world.z - worldZ_};
}

// Only rotates: scale and position are left out, so the vector keeps its length.
Vec2 Transform::transformDirection(Vec2 localDir) const {
  float r = rotation() * kDegToRad;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs * localDir.x - sn * localDir.y, sn * localDir.x + cs * localDir.y};
}

}  // namespace eng
