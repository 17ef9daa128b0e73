/*
 * Keeps a joint's two anchors and remakes the joint after each setter. anchorsWorld turns both
 * anchors into world points.
 */
#include "platform/physics/anchored_joint2d.h"

namespace eng {

ENG_COMPONENT(AnchoredJoint2D, "AnchoredJoint2D");

void AnchoredJoint2D::reflect(TypeBuilder<AnchoredJoint2D>& t) {
  t.inherit<Joint2D>()
      .field("anchor", &AnchoredJoint2D::anchor_)
      .field("connectedAnchor", &AnchoredJoint2D::connectedAnchor_)
      .field("autoConfigureConnectedAnchor", &AnchoredJoint2D::autoConfigure_);
}

void AnchoredJoint2D::setAnchor(Vec2 a) {
  anchor_ = a;
  remake();
}

void AnchoredJoint2D::setConnectedAnchor(Vec2 a) {
  connectedAnchor_ = a;
  // An explicit anchor ends auto mode; otherwise the next anchorsWorld call would overwrite it.
  autoConfigure_ = false;
  remake();
}

void AnchoredJoint2D::setAutoConfigureConnectedAnchor(bool on) {
  autoConfigure_ = on;
  remake();
}

void AnchoredJoint2D::anchorsWorld(GameObject* otherObject, Vec2& own, Vec2& other) {
  own = ownAnchorWorld(anchor_);
  if (autoConfigure_) {
    // Both points coincide here, and connectedAnchor_ is overwritten, so its getter returns the
    // last resolved value.
    other = own;
    connectedAnchor_ = toOtherLocal(otherObject, own);
  } else {
    other = otherAnchorWorld(otherObject, connectedAnchor_);
  }
}

}  // namespace eng
