#pragma once
// The rule every level keeps, whatever its own fail detector does: once the man has left the
// playfield for good, the level is lost. He has left it when no part still joined to him
// overlaps the camera's view; for good when nothing brings him back: below the bottom or
// beside a side he is gone unless he is heading back in, and above the top only while
// nothing pulls him down (a balloon carries him off; a throw falls back in).

#include "platform/base/math.h"

namespace douse {

class OutOfLevel {
 public:
  /// Seconds out for good before the level counts as lost.
  static constexpr float kConfirmSeconds = 0.25f;
  /// A speed toward the playfield, in units per second, that still brings him back.
  static constexpr float kComingBack = 0.5f;

  /// Where `body` (the bounds of his joined parts) lies: inside or overlapping `view`,
  /// or out beyond which edge (a corner counts as beside, then below).
  enum class Side { Inside, Below, Left, Right, Above };
  static Side sideOf(const eng::Rect& view, const eng::Rect& body);

  /// Feeds one frame: the view, his bounds and velocity, and the frame's seconds. True
  /// once he has been out for good for kConfirmSeconds (and from then on).
  bool update(const eng::Rect& view, const eng::Rect& body, eng::Vec2 velocity, float gravityY,
              float dt);
  bool gone() const { return gone_; }

 private:
  float outFor_ = 0;        // seconds out for good in a row
  float aboveFor_ = 0;      // seconds above the top in a row
  float aboveEnterVy_ = 0;  // his upward speed when he went out over the top
  bool gone_ = false;
};

}  // namespace douse
