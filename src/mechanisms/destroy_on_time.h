#pragma once
// Removes its object `time` seconds after it starts, counted in game time (standing still
// while the game is paused) or, with `inDependenceTimeScale`, in real time. A solid part (one
// with a shape) that goes this way crumbles: for its last `warnTime` seconds its picture shakes
// harder and harder and its "Cracks" children spread; its shape keeps still.

#include <utility>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/time/routine.h"

namespace douse {

class DestroyOnTime : public eng::Component {
 public:
  float time = 0;
  bool inDependenceTimeScale = false;
  float warnTime = 1.2f;
  /// The most the picture moves while it shakes (world units: ART's 8 px at most).
  static constexpr float kShake = 0.06f;
  /// How much wider and longer the cracks are at the end than at the start.
  static constexpr float kSpread = 1.7f;

  void start() override;
  void update() override;
  static void reflect(eng::TypeBuilder<DestroyOnTime>& t);

 private:
  eng::Routine destroyLater();
  void warn(float share);
  bool solid_ = false;
  float warnedFor_ = -1;  // below 0 until the warning starts
  eng::Vec2 baseOffset_;
  std::vector<std::pair<eng::GameObject*, eng::Vec3>> cracks_;  // each with its own scale
  std::vector<eng::Vec3> crackPlaces_;
};

}  // namespace douse
