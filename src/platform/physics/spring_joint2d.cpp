/*
 * Builds a Box2D distance joint that acts as a spring, or as a rigid rod at frequency 0. The
 * setters store a value and call remake(), and create() turns the stored values into the joint
 * definition.
 */
#include "platform/physics/spring_joint2d.h"

#include <algorithm>
#include <cfloat>

#include "platform/physics/physics_internal.h"

namespace eng {

ENG_COMPONENT(SpringJoint2D, "SpringJoint2D");

void SpringJoint2D::reflect(TypeBuilder<SpringJoint2D>& t) {
  t.inherit<AnchoredJoint2D>()
      .field("distance", &SpringJoint2D::distance_)
      .field("autoConfigureDistance", &SpringJoint2D::autoDistance_)
      .field("frequency", &SpringJoint2D::frequency_)
      .field("dampingRatio", &SpringJoint2D::dampingRatio_);
}

SpringJoint2D::SpringJoint2D() {
  autoConfigure_ = false;
}

void SpringJoint2D::setDistance(float d) {
  // With this argument order NaN becomes 0, just as negative values do.
  distance_ = std::max(0.0f, d);
  autoDistance_ = false;
  remake();
}

void SpringJoint2D::setAutoConfigureDistance(bool on) {
  autoDistance_ = on;
  remake();
}

void SpringJoint2D::setFrequency(float hz) {
  frequency_ = std::max(0.0f, hz);
  remake();
}

void SpringJoint2D::setDampingRatio(float ratio) {
  dampingRatio_ = std::max(0.0f, ratio);
  remake();
}

b2Joint* SpringJoint2D::create(b2World& world, b2Body* own, b2Body* other,
                               GameObject* otherObject) {
  Vec2 pin, otherPin;
  anchorsWorld(otherObject, pin, otherPin);
  // Overwrites the stored distance, so turning auto off later keeps the last measured one; pins at
  // (0, 0) and (3, 4) give 5.
  if (autoDistance_) distance_ = Vec2::distance(pin, otherPin);
  b2DistanceJointDef jd;
  jd.bodyA = other;
  jd.bodyB = own;
  jd.localAnchorA = other->GetLocalPoint(toB2(otherPin));
  jd.localAnchorB = own->GetLocalPoint(toB2(pin));
  // Keeps the rest length above zero even when both pins coincide.
  jd.length = std::max(distance_, b2_linearSlop);
  if (frequency_ > 0) {
    // Only the spring acts; no hard stop at either end.
    jd.minLength = 0;
    jd.maxLength = FLT_MAX;
    // Stiffness and damping are derived from the two bodies' masses as they are now, so the
    // frequency holds for those masses.
    b2LinearStiffness(jd.stiffness, jd.damping, frequency_, dampingRatio_, other, own);
  } else {
    jd.minLength = jd.maxLength = jd.length;
  }
  jd.collideConnected = enableCollision();
  return world.CreateJoint(&jd);
}

}  // namespace eng
