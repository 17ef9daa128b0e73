/*
 * Supplies a rectangle to the collider base; size_ holds full extents, so a size of 2 by 1 is
 * written as half extents 1 and 0.5.
 */
#include "platform/physics/box_collider2d.h"

#include "platform/physics/physics_internal.h"

namespace eng {

ENG_COMPONENT(BoxCollider2D, "BoxCollider2D");

void BoxCollider2D::reflect(TypeBuilder<BoxCollider2D>& t) {
  t.inherit<Collider2D>().field("size", &BoxCollider2D::size_);
}

void BoxCollider2D::setSize(Vec2 size) {
  size_ = size;
  shapeChanged();
}

void BoxCollider2D::buildShapes(ShapeSink& sink) const {
  sink.addBox(offset(), size_ * 0.5f);
}

}  // namespace eng
