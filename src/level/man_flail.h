#pragma once
// His limbs in a fall: once he has dropped free for a moment, the joint motors throw his arms
// and legs about, each limb at its own pace (the ragdoll does the rest); once he is on
// something again the motors go back to holding him as the man's template sets them. A hard
// landing squashes him for a moment (ManMood draws it). Sits on the man's root; off once he
// is saved or blown up.

#include <vector>

#include "platform/scene/component.h"

namespace eng {
class HingeJoint2D;
}

namespace douse {

class ManFlail : public eng::Component {
 public:
  /// Falling faster than this (units per second, down) he flails.
  float fallSpeed = 3.0f;
  /// A drop of this much speed within one step is a landing; twice it squashes fully.
  float landingSpeed = 3.5f;
  /// Seconds of falling before the flailing starts (a hop or a short slip stays still), and
  /// over which it then grows to its full swing.
  float after = 0.15f;
  float rampSeconds = 0.25f;

  static constexpr float kServo = 8;      // joint turn per second, per degree off the pose
  static constexpr float kMaxTurn = 500;  // degrees per second
  static constexpr float kFeet = 0.9f;    // from his torso's centre to below his feet
  /// He braces when what is below him is this many seconds of his fall away.
  static constexpr float kBraceSeconds = 0.3f;

  bool flailing() const { return flailing_; }

  void start() override;
  void fixedUpdate() override;
  static void reflect(eng::TypeBuilder<ManFlail>& t);

 private:
  struct Limb {
    eng::Ref<eng::HingeJoint2D> joint;
    float speed = 0, torque = 0;  // the template's motor, restored after a fall
    bool useMotor = false;
    float swing = 0, rate = 0, phase = 0;  // the flail: amplitude (degrees), Hz, radians
  };
  void hold();
  std::vector<Limb> limbs_;
  float t_ = 0;      // seconds falling
  float swing_ = 0;  // of the full flail, 0 to 1
  float lastVy_ = 0;
  bool flailing_ = false;
};

}  // namespace douse
