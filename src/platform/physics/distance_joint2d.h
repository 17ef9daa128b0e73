#pragma once
// A massless rod between the two anchors; with maxDistanceOnly a rope (only the longest
// distance is held).

#include "platform/physics/anchored_joint2d.h"

namespace eng {

class DistanceJoint2D : public AnchoredJoint2D {
 public:
  DistanceJoint2D();
  float distance() const { return distance_; }
  void setDistance(float d);
  bool autoConfigureDistance() const { return autoDistance_; }
  void setAutoConfigureDistance(bool on);
  bool maxDistanceOnly() const { return maxDistanceOnly_; }
  void setMaxDistanceOnly(bool on);
  static void reflect(TypeBuilder<DistanceJoint2D>& t);

 protected:
  b2Joint* create(b2World& world, b2Body* own, b2Body* other, GameObject* otherObject) override;

 private:
  float distance_ = 1;
  bool autoDistance_ = true;
  bool maxDistanceOnly_ = false;
};

}  // namespace eng
