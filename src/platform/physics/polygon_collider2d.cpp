/*
 * Turns the stored outline into convex Box2D fixtures: buildShapes maps the points to body
 * coordinates, splits them and hands each piece to the sink, while setPoints replaces the outline
 * and reports it through shapeChanged().
 */
#include "platform/physics/polygon_collider2d.h"

#include "platform/physics/convex_split.h"
#include "platform/physics/physics_internal.h"

namespace eng {

ENG_COMPONENT(PolygonCollider2D, "PolygonCollider2D");

void PolygonCollider2D::reflect(TypeBuilder<PolygonCollider2D>& t) {
  t.inherit<Collider2D>().field("points", &PolygonCollider2D::points_);
}

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  shapeChanged();
}

void PolygonCollider2D::buildShapes(ShapeSink& sink) const {
  // Split in body coordinates: the object's scale may mirror or skew the outline.
  std::vector<Vec2> outline;
  outline.reserve(points_.size());
  for (const Vec2& p : points_) outline.push_back(sink.toBody().apply(p + offset()));
  for (const std::vector<Vec2>& piece : splitConvex(outline, b2_maxPolygonVertices)) {
    std::vector<b2Vec2> v;
    for (const Vec2& p : piece) v.push_back(toB2(p));
    // The result is ignored on purpose of order: a piece that addConvex refuses, such as a sliver,
    // leaves the others in place.
    sink.addConvex(v.data(), static_cast<int>(v.size()));
  }
}

}  // namespace eng
