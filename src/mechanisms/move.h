#pragma once
// A platform that travels along a path of points at a constant speed, as a kinematic body,
// back and forth or round in a loop.

#include <vector>

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace eng {
class Rigidbody2D;
}

namespace douse {

class Move : public eng::Component {
 public:
  std::vector<eng::Vec3> pos;  // the path points, in world space
  float speed = 1;             // world units per second
  /// After the last point go straight back to the first; otherwise retrace the path.
  bool isCircle = false;

  /// Closer than this to a point counts as having arrived.
  static constexpr float kArrived = 0.1f;

  /// Builds the working path and starts the motion; needs at least two points.
  void move();
  /// The motion: one segment after another, for ever.
  eng::Routine realMove();

  const std::vector<eng::Vec3>& path() const { return temp; }
  int segmentStart() const { return indexStart; }
  int segmentEnd() const { return indexEnd; }

  void start() override;
  static void reflect(eng::TypeBuilder<Move>& t);

 private:
  int indexStart = 0;
  int indexEnd = 0;
  std::vector<eng::Vec3> temp;
  eng::Ref<eng::Rigidbody2D> rb;
};

}  // namespace douse
