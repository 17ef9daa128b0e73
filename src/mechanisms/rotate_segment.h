#pragma once
// A part that turns through a list of absolute angles, each turn taking its own time, then
// either back the way it came or straight round to where it started, for ever.

#include <vector>

#include "platform/scene/component.h"

namespace douse {

class RotateSegment : public eng::Component {
 public:
  std::vector<float> angles;  // absolute rotations about z, degrees
  std::vector<float> times;   // seconds of each turn
  float beginTime = 0;        // seconds before the first turn
  bool isCircle = false;
  float lastCircleTime = 0;  // seconds of the closing turn back to the start in circle mode

  /// Waits `beginTime` (game time), then starts turning.
  eng::Routine startRotate();
  /// Starts the current turn; each turn starts the next when it completes.
  void realRotate();
  int currentTurn() const { return index; }

  void start() override;
  static void reflect(eng::TypeBuilder<RotateSegment>& t);

 private:
  int index = 0;
};

}  // namespace douse
