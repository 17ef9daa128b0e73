#pragma once
// The rescue: once the water has saved him he comes up and bobs at its surface, upright, his
// chest at the waterline, cheering with both arms up, instead of sinking to the floor. The
// pool's water slows his parts; his torso carries the whole body's weight toward the
// surface on a damped spring, a torque keeps him upright, and his joint motors raise his
// arms and wave his forearms. Added to the man's root by the pool that saved him.

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace douse {

class Man;

class ManAfloat : public eng::Component {
 public:
  /// The pool's object: its position is the surface (it bobs).
  eng::Ref<eng::GameObject> water;
  /// Where his torso's centre rests, below the surface (his chest at the waterline).
  float rideDepth = 0.1f;

  static constexpr float kSpring = 40;   // per second squared, per unit off the rest
  static constexpr float kDamping = 9;   // per second
  static constexpr float kUpright = 30;  // per second squared, per radian of lean
  static constexpr float kWaterDrag = 2.5f;
  static constexpr float kServo = 8;      // joint turn per second, per degree off the pose
  static constexpr float kMaxTurn = 400;  // degrees per second
  static constexpr float kArmTorque = 20;

  void start() override;
  void fixedUpdate() override;
  static void reflect(eng::TypeBuilder<ManAfloat>& t);

 private:
  float t_ = 0;
};

}  // namespace douse
