/*
 * Turns a list of local points into a Box2D chain in body space, and rebuilds it when the points
 * or the loop flag change.
 */
#include "platform/physics/chain_collider2d.h"

#include <algorithm>

#include "platform/physics/physics_internal.h"

namespace eng {

ENG_COMPONENT(ChainCollider2D, "ChainCollider2D");

void ChainCollider2D::reflect(TypeBuilder<ChainCollider2D>& t) {
  t.inherit<Collider2D>()
      .field("points", &ChainCollider2D::points_)
      .field("loop", &ChainCollider2D::loop_);
}

void ChainCollider2D::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  shapeChanged();
}

void ChainCollider2D::setLoop(bool loop) {
  loop_ = loop;
  shapeChanged();
}

void ChainCollider2D::buildShapes(ShapeSink& sink) const {
  const Affine2& m = sink.toBody();
  std::vector<b2Vec2> pts;
  // The offset is added before the transform, so it scales with the points. A scale of -1 on x
  // alone gives a determinant of -1, which reverses the list below.
  for (const Vec2& p : points_) pts.push_back(toB2(m.apply(p + offset())));
  // A mirroring scale would swap the solid side; walking the other way keeps it.
  if (m.a * m.d - m.b * m.c < 0) std::reverse(pts.begin(), pts.end());
  sink.addChain(weldPoints(pts, loop_), loop_);
}

}  // namespace eng
