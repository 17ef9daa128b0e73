/*
 * Maps the settings onto a Box2D weld joint. Both setters go through remake(), so a change also
 * captures the bodies' current relative angle anew.
 */
#include "platform/physics/fixed_joint2d.h"

#include <algorithm>

#include "platform/physics/physics_internal.h"

namespace eng {

ENG_COMPONENT(FixedJoint2D, "FixedJoint2D");

void FixedJoint2D::reflect(TypeBuilder<FixedJoint2D>& t) {
  t.inherit<AnchoredJoint2D>()
      .field("frequency", &FixedJoint2D::frequency_)
      .field("dampingRatio", &FixedJoint2D::dampingRatio_);
}

void FixedJoint2D::setFrequency(float hz) {
  frequency_ = std::max(0.0f, hz);
  remake();
}

void FixedJoint2D::setDampingRatio(float ratio) {
  dampingRatio_ = std::max(0.0f, ratio);
  remake();
}

b2Joint* FixedJoint2D::create(b2World& world, b2Body* own, b2Body* other, GameObject* otherObject) {
  Vec2 pin, otherPin;
  anchorsWorld(otherObject, pin, otherPin);
  b2WeldJointDef jd;
  jd.bodyA = other;
  jd.bodyB = own;
  jd.localAnchorA = other->GetLocalPoint(toB2(otherPin));
  jd.localAnchorB = own->GetLocalPoint(toB2(pin));
  // The angle to hold, in radians: own at 0.5 and other at 0.2 keeps a difference of 0.3.
  jd.referenceAngle = own->GetAngle() - other->GetAngle();
  // At frequency 0 the stiffness and damping stay at their zero defaults, which Box2D treats as a
  // rigid angle.
  if (frequency_ > 0)
    b2AngularStiffness(jd.stiffness, jd.damping, frequency_, dampingRatio_, other, own);
  jd.collideConnected = enableCollision();
  return world.CreateJoint(&jd);
}

}  // namespace eng
