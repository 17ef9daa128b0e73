#include "platform/physics/edge_collider2d.h"

#include "platform/physics/physics_internal.h"

namespace eng {

ENG_COMPONENT(EdgeCollider2D, "EdgeCollider2D");

void EdgeCollider2D::reflect(TypeBuilder<EdgeCollider2D>& t) {
  t.inherit<Collider2D>().field("points", &EdgeCollider2D::points_);
}

void EdgeCollider2D::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  shapeChanged();
}

void EdgeCollider2D::buildShapes(ShapeSink& sink) const {
  // One two-sided segment per span: Box2D's chains only collide on one side.
  std::vector<b2Vec2> pts;
  for (const Vec2& p : points_) pts.push_back(toB2(sink.toBody().apply(p + offset())));
  pts = weldPoints(pts, false);
  for (size_t i = 0; i + 1 < pts.size(); ++i) sink.addSegment(pts[i], pts[i + 1]);
}

}  // namespace eng
