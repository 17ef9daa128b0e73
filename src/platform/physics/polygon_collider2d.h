#pragma once
// A closed polygon in local coordinates, convex or not (it is split into convex pieces).
// Self-crossing outlines are not supported.

#include <vector>

#include "platform/physics/collider2d.h"

namespace eng {

class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);
  static void reflect(TypeBuilder<PolygonCollider2D>& t);

 protected:
  void buildShapes(ShapeSink& sink) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace eng
