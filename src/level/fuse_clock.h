#pragma once
// The level's clock: the man's fuse, which burns for the level's whole time limit at an even
// pace in game time (it stands still while the game is paused). Whatever follows the time
// (the HUD, the fuse's tip, the man's mood, the fail detector) listens to its tick.

#include "platform/base/signal.h"
#include "platform/tween/tween.h"

namespace eng {
class GameObject;
}

namespace douse {

class FuseClock {
 public:
  FuseClock() = default;
  FuseClock(const FuseClock&) = delete;
  FuseClock& operator=(const FuseClock&) = delete;
  ~FuseClock() { tween_.kill(); }

  /// Every frame while the fuse burns, with the seconds burnt so far (rising to the total).
  eng::Signal<float> tick;
  /// Once, after the last tick, when the fuse has burnt down.
  eng::Signal<> burntDown;

  /// Lights the fuse for `total` seconds; it burns while `owner` exists. Only the first call
  /// counts, and a total of 0 or less lights nothing.
  void light(float total, eng::GameObject* owner);
  /// Puts the fuse out where it is, for good: no more ticks, and no burntDown.
  void stop() { tween_.kill(false); }

  bool lit() const { return lit_; }
  bool burning() const { return tween_.isActive(); }
  float total() const { return total_; }
  float used() const { return used_; }
  /// The share burnt, 0 to 1.
  float burnt() const { return total_ > 0 ? used_ / total_ : 0; }
  /// The running countdown's handle (inactive once it has stopped).
  const eng::Tween& tween() const { return tween_; }

 private:
  eng::Tween tween_;
  float total_ = 0;
  float used_ = 0;
  bool lit_ = false;
};

}  // namespace douse
