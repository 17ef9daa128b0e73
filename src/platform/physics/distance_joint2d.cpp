/*
 * Maps the distance settings onto a Box2D distance joint. The setters store their value and call
 * remake(), so create() reads all settings afresh and no setter touches a live joint.
 */
#include "platform/physics/distance_joint2d.h"

#include <algorithm>

#include "platform/physics/physics_internal.h"

namespace eng {

ENG_COMPONENT(DistanceJoint2D, "DistanceJoint2D");

void DistanceJoint2D::reflect(TypeBuilder<DistanceJoint2D>& t) {
  t.inherit<AnchoredJoint2D>()
      .field("distance", &DistanceJoint2D::distance_)
      .field("autoConfigureDistance", &DistanceJoint2D::autoDistance_)
      .field("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly_);
}

DistanceJoint2D::DistanceJoint2D() {
  autoConfigure_ = false;
}

// Negative lengths become 0. Automatic distance must go off here, or create() would overwrite the
// value with the measured one.
void DistanceJoint2D::setDistance(float d) {
  distance_ = std::max(0.0f, d);
  autoDistance_ = false;
  remake();
}

void DistanceJoint2D::setAutoConfigureDistance(bool on) {
  autoDistance_ = on;
  remake();
}

void DistanceJoint2D::setMaxDistanceOnly(bool on) {
  maxDistanceOnly_ = on;
  remake();
}

b2Joint* DistanceJoint2D::create(b2World& world, b2Body* own, b2Body* other,
                                 GameObject* otherObject) {
  Vec2 pin, otherPin;
  anchorsWorld(otherObject, pin, otherPin);
  // The measured length is stored, so distance() reports it afterwards.
  if (autoDistance_) distance_ = Vec2::distance(pin, otherPin);
  b2DistanceJointDef jd;
  jd.bodyA = other;
  jd.bodyB = own;
  jd.localAnchorA = other->GetLocalPoint(toB2(otherPin));
  jd.localAnchorB = own->GetLocalPoint(toB2(pin));
  // A distance of 0 is allowed in the field, so the length is raised to Box2D's slop here. Equal
  // minimum and maximum make the rod.
  jd.length = std::max(distance_, b2_linearSlop);
  jd.maxLength = jd.length;
  jd.minLength = maxDistanceOnly_ ? 0.0f : jd.length;  // a rope only holds the far end
  jd.collideConnected = enableCollision();
  return world.CreateJoint(&jd);
}

}  // namespace eng
