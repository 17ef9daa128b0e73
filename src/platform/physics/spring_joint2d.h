#pragma once
// A spring between the two anchors that pulls them towards `distance`. Frequency 0 makes it
// rigid.

#include "platform/physics/anchored_joint2d.h"

namespace eng {

class SpringJoint2D : public AnchoredJoint2D {
 public:
  SpringJoint2D();
  float distance() const { return distance_; }
  void setDistance(float d);
  /// Takes the anchors' distance when the joint is made as the rest length.
  bool autoConfigureDistance() const { return autoDistance_; }
  void setAutoConfigureDistance(bool on);
  /// Hz.
  float frequency() const { return frequency_; }
  void setFrequency(float hz);
  float dampingRatio() const { return dampingRatio_; }
  void setDampingRatio(float ratio);
  static void reflect(TypeBuilder<SpringJoint2D>& t);

 protected:
  b2Joint* create(b2World& world, b2Body* own, b2Body* other, GameObject* otherObject) override;

 private:
  float distance_ = 1;
  bool autoDistance_ = true;
  float frequency_ = 1;
  float dampingRatio_ = 0;
};

}  // namespace eng
