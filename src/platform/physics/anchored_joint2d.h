#pragma once
// Shared by the joints that hold two anchor points apart or together (spring, distance,
// fixed): an anchor on each side, the connected one auto-configured by default.

#include "platform/physics/joint2d.h"

namespace eng {

class AnchoredJoint2D : public Joint2D {
 public:
  Vec2 anchor() const { return anchor_; }
  void setAnchor(Vec2 a);
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void setConnectedAnchor(Vec2 a);
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void setAutoConfigureConnectedAnchor(bool on);
  static void reflect(TypeBuilder<AnchoredJoint2D>& t);

 protected:
  /// Resolves both anchors to world points, writing back an auto-configured one.
  void anchorsWorld(GameObject* otherObject, Vec2& own, Vec2& other);

  Vec2 anchor_;
  Vec2 connectedAnchor_;
  bool autoConfigure_ = true;
};

}  // namespace eng
