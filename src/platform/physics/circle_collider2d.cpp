/*
 * Supplies a circle to the collider base, passing the radius unscaled to the sink; a new radius
 * causes a rebuild only while the collider is attached.
 */
#include "platform/physics/circle_collider2d.h"

#include "platform/physics/physics_internal.h"

namespace eng {

ENG_COMPONENT(CircleCollider2D, "CircleCollider2D");

void CircleCollider2D::reflect(TypeBuilder<CircleCollider2D>& t) {
  t.inherit<Collider2D>().field("radius", &CircleCollider2D::radius_);
}

void CircleCollider2D::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CircleCollider2D::buildShapes(ShapeSink& sink) const {
  sink.addCircle(offset(), radius_);
}

}  // namespace eng
