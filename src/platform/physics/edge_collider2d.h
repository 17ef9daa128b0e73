#pragma once
// An open polyline that collides on both sides (a line of ground, a wire). It has no area,
// so it adds no mass and contains no point.

#include <vector>

#include "platform/physics/collider2d.h"

namespace eng {

class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);
  static void reflect(TypeBuilder<EdgeCollider2D>& t);

 protected:
  void buildShapes(ShapeSink& sink) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace eng
