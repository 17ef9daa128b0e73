/*
 * Maps the hinge settings onto a Box2D revolute joint. Anchor setters rebuild the joint through
 * remake(), while limit and motor setters adjust the live one, which keeps its reference angle.
 * All of them store the value first, so it also reaches a joint made later by create(). Angles are
 * degrees in the fields and radians in Box2D.
 */
#include "platform/physics/hinge_joint2d.h"

#include <algorithm>

#include "platform/physics/physics_internal.h"

namespace eng {

ENG_COMPONENT(HingeJoint2D, "HingeJoint2D");

void HingeJoint2D::reflect(TypeBuilder<HingeJoint2D>& t) {
  t.inherit<Joint2D>()
      .field("anchor", &HingeJoint2D::anchor_)
      .field("connectedAnchor", &HingeJoint2D::connectedAnchor_)
      .field("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigure_)
      .field("useLimits", &HingeJoint2D::useLimits_)
      .field("lowerAngle", &HingeJoint2D::lowerAngle_)
      .field("upperAngle", &HingeJoint2D::upperAngle_)
      .field("useMotor", &HingeJoint2D::useMotor_)
      .field("motorSpeed", &HingeJoint2D::motorSpeed_)
      .field("maxMotorTorque", &HingeJoint2D::maxMotorTorque_);
}

namespace {
// An unchecked downcast: it relies on create() making nothing but revolute joints.
b2RevoluteJoint* revolute(b2Joint* j) {
  return static_cast<b2RevoluteJoint*>(j);
}
}  // namespace

void HingeJoint2D::setAnchor(Vec2 a) {
  anchor_ = a;
  remake();
}

// Turns auto-configuration off, since create() would otherwise replace the given anchor.
void HingeJoint2D::setConnectedAnchor(Vec2 a) {
  connectedAnchor_ = a;
  autoConfigure_ = false;
  remake();
}

void HingeJoint2D::setAutoConfigureConnectedAnchor(bool on) {
  autoConfigure_ = on;
  remake();
}

void HingeJoint2D::setUseLimits(bool on) {
  useLimits_ = on;
  if (joint()) revolute(joint())->EnableLimit(on);
}

// Without a joint the limits just wait for create(). (90, -30) is stored as -30 and 90.
void HingeJoint2D::setLimits(float lowerDegrees, float upperDegrees) {
  lowerAngle_ = std::min(lowerDegrees, upperDegrees);
  upperAngle_ = std::max(lowerDegrees, upperDegrees);
  if (joint()) revolute(joint())->SetLimits(lowerAngle_ * kDegToRad, upperAngle_ * kDegToRad);
}

void HingeJoint2D::setUseMotor(bool on) {
  useMotor_ = on;
  if (joint()) revolute(joint())->EnableMotor(on);
}

void HingeJoint2D::setMotor(float speedDegreesPerSecond, float maxTorque) {
  motorSpeed_ = speedDegreesPerSecond;
  maxMotorTorque_ = std::max(0.0f, maxTorque);
  if (b2Joint* j = joint()) {
    revolute(j)->SetMotorSpeed(motorSpeed_ * kDegToRad);
    revolute(j)->SetMaxMotorTorque(maxMotorTorque_);
    // Body B is the own body, as set in create(); a sleeping body would not follow the new motor
    // setting.
    j->GetBodyB()->SetAwake(true);
  }
}

// Measured from the reference angle, so it starts at 0 when the joint is made; also 0 without a
// joint.
float HingeJoint2D::jointAngle() const {
  return joint() ? revolute(joint())->GetJointAngle() * kRadToDeg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
  return joint() ? revolute(joint())->GetJointSpeed() * kRadToDeg : 0.0f;
}

b2Joint* HingeJoint2D::create(b2World& world, b2Body* own, b2Body* other, GameObject* otherObject) {
  Vec2 pin = ownAnchorWorld(anchor_);
  Vec2 otherPin = pin;
  // Automatic mode puts both pins on one world point and records it in the connected object's
  // coordinates. Otherwise the pins may start apart, and the solver pulls them together.
  if (autoConfigure_)
    connectedAnchor_ = toOtherLocal(otherObject, pin);
  else
    otherPin = otherAnchorWorld(otherObject, connectedAnchor_);
  b2RevoluteJointDef jd;
  jd.bodyA = other;
  jd.bodyB = own;
  jd.localAnchorA = other->GetLocalPoint(toB2(otherPin));
  jd.localAnchorB = own->GetLocalPoint(toB2(pin));
  jd.referenceAngle = own->GetAngle() - other->GetAngle();
  jd.enableLimit = useLimits_;
  // Ordered again because reflect() binds the fields directly to the members, so a pair may arrive
  // without passing through setLimits().
  jd.lowerAngle = std::min(lowerAngle_, upperAngle_) * kDegToRad;
  jd.upperAngle = std::max(lowerAngle_, upperAngle_) * kDegToRad;
  jd.enableMotor = useMotor_;
  jd.motorSpeed = motorSpeed_ * kDegToRad;
  jd.maxMotorTorque = std::max(0.0f, maxMotorTorque_);
  jd.collideConnected = enableCollision();
  return world.CreateJoint(&jd);
}

}  // namespace eng
