#pragma once
// A pin: the two bodies turn about a shared point. The joint angle is the own body's rotation
// relative to the connected body since the joint was made (degrees, counter-clockwise); the
// limits bound it and the motor drives it.

#include "platform/physics/joint2d.h"

namespace eng {

class HingeJoint2D : public Joint2D {
 public:
  /// The pin on the own object, in its local coordinates.
  Vec2 anchor() const { return anchor_; }
  void setAnchor(Vec2 a);
  /// The pin on the connected object (or in the world); with auto-configuration it is
  /// worked out from `anchor` when the joint is made.
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void setConnectedAnchor(Vec2 a);
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void setAutoConfigureConnectedAnchor(bool on);

  bool useLimits() const { return useLimits_; }
  void setUseLimits(bool on);
  float lowerAngle() const { return lowerAngle_; }
  float upperAngle() const { return upperAngle_; }
  /// Degrees; a reversed pair is swapped.
  void setLimits(float lowerDegrees, float upperDegrees);

  bool useMotor() const { return useMotor_; }
  void setUseMotor(bool on);
  /// Degrees per second of the own body relative to the connected one.
  float motorSpeed() const { return motorSpeed_; }
  float maxMotorTorque() const { return maxMotorTorque_; }
  void setMotor(float speedDegreesPerSecond, float maxTorque);

  float jointAngle() const;
  float jointSpeed() const;

  static void reflect(TypeBuilder<HingeJoint2D>& t);

 protected:
  b2Joint* create(b2World& world, b2Body* own, b2Body* other, GameObject* otherObject) override;

 private:
  Vec2 anchor_;
  Vec2 connectedAnchor_;
  bool autoConfigure_ = true;
  bool useLimits_ = false;
  float lowerAngle_ = 0, upperAngle_ = 359;
  bool useMotor_ = false;
  float motorSpeed_ = 0, maxMotorTorque_ = 10000;
};

}  // namespace eng
