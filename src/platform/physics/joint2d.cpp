/*
 * Ties a joint component's life to the physics world. Enabling registers it there; disabling,
 * destroying or destructing it takes it out again if it has a world. Changes that need a new Box2D
 * joint go through remake(), and the anchor helpers give derived create() methods their world
 * points.
 */
#include "platform/physics/joint2d.h"

#include <limits>

#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

namespace eng {

ENG_COMPONENT(Joint2D, "Joint2D");

void Joint2D::reflect(TypeBuilder<Joint2D>& t) {
  t.field("connectedBody", &Joint2D::connectedBody_)
      .field("enableCollision", &Joint2D::enableCollision_)
      .field("breakForce", &Joint2D::breakForce_)
      .field("breakTorque", &Joint2D::breakTorque_);
}

// No finite reaction exceeds infinity, so a joint does not break until a limit is set.
Joint2D::Joint2D()
    : breakForce_(std::numeric_limits<float>::infinity()),
      breakTorque_(std::numeric_limits<float>::infinity()) {}

Joint2D::~Joint2D() {
  if (world_) world_->removeJoint(this);
}

void Joint2D::onEnable() {
  PhysicsWorld::get().addJoint(this);
}

void Joint2D::onDisable() {
  if (world_) world_->removeJoint(this);
}

void Joint2D::onDestroy() {
  if (world_) world_->removeJoint(this);
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
  return gameObject() ? gameObject()->getComponent<Rigidbody2D>() : nullptr;
}

void Joint2D::setConnectedBody(Rigidbody2D* body) {
  connectedBody_ = body;
  remake();
}

void Joint2D::setEnableCollision(bool enable) {
  enableCollision_ = enable;
  remake();
}

// Without a world there is nothing to rebuild, as create() will read the current fields later. A
// disabled joint is only removed; onEnable() adds it again.
void Joint2D::remake() {
  if (!world_) return;
  world_->removeJoint(this);
  if (isActiveAndEnabled()) world_->addJoint(this);
}

Vec2 Joint2D::reactionForce() const {
  if (!joint_ || !world_) return {};
  // Box2D keeps impulses and wants the inverse step time to turn them into force: an impulse of
  // 0.5 over 1/60 s is 30 N.
  return toVec(joint_->GetReactionForce(1.0f / world_->lastStepSeconds()));
}

float Joint2D::reactionTorque() const {
  if (!joint_ || !world_) return 0;
  return joint_->GetReactionTorque(1.0f / world_->lastStepSeconds());
}

Vec2 Joint2D::ownAnchorWorld(Vec2 anchor) const {
  return transform().transformPoint(Vec3(anchor)).xy();
}

// A null object means the joint is pinned to the world, where the anchor already is a world point.
// toOtherLocal() is the inverse.
Vec2 Joint2D::otherAnchorWorld(GameObject* otherObject, Vec2 connectedAnchor) {
  if (!otherObject) return connectedAnchor;
  return otherObject->transform().transformPoint(Vec3(connectedAnchor)).xy();
}

Vec2 Joint2D::toOtherLocal(GameObject* otherObject, Vec2 world) {
  if (!otherObject) return world;
  return otherObject->transform().inverseTransformPoint(Vec3(world)).xy();
}

}  // namespace eng
