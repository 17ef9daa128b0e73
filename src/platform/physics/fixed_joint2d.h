#pragma once
// Glues the two bodies in the relative pose they have when the joint is made. Frequency 0
// holds rigidly; above 0 the hold is springy.

#include "platform/physics/anchored_joint2d.h"

namespace eng {

class FixedJoint2D : public AnchoredJoint2D {
 public:
  float frequency() const { return frequency_; }
  void setFrequency(float hz);
  float dampingRatio() const { return dampingRatio_; }
  void setDampingRatio(float ratio);
  static void reflect(TypeBuilder<FixedJoint2D>& t);

 protected:
  b2Joint* create(b2World& world, b2Body* own, b2Body* other, GameObject* otherObject) override;

 private:
  float frequency_ = 0;
  float dampingRatio_ = 0;
};

}  // namespace eng
