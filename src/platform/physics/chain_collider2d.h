#pragma once
// A smooth polyline, open or closed into a loop, that collides on one side only: the right
// of the direction of travel. A counter-clockwise loop is solid from outside, a clockwise one
// from inside (a container). Bodies slide along it without catching on the joins.

#include <vector>

#include "platform/physics/collider2d.h"

namespace eng {

class ChainCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  static void reflect(TypeBuilder<ChainCollider2D>& t);

 protected:
  void buildShapes(ShapeSink& sink) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
  bool loop_ = false;
};

}  // namespace eng
