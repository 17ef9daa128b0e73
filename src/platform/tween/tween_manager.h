#pragma once
// Runs every tween of an engine: after the frame's updates and routines (the AfterUpdate
// hook), each tween that runs on its own advances by the frame's scaled or real time. A
// tween created during a frame first advances in the next one. Tweens follow the owner
// rule (time/owner_rule.h) with the objects they animate or are tied to as owners: one
// whose target is inactive waits (unless it runs while inactive), one whose target is
// destroyed ends silently.

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine_service.h"

namespace eng {

class GameObject;

namespace detail {
class TweenState;
}

class TweenManager final : public EngineService {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// The manager of the current engine (created on first use).
  static TweenManager& get();

  /// Takes a new tween in; it first advances in the next frame.
  void start(std::shared_ptr<detail::TweenState> tween);
  /// Ends the tweens (and sequences) whose target is `object`; returns how many. Tweens
  /// inside sequences are left to their sequence.
  int killTweensOf(const GameObject* object, bool complete = false);
  /// Tweens running on their own, or waiting to (a sequence counts once).
  size_t activeCount() const;

  /// Seeds the random source of shakes, for repeatable runs.
  void seedRandom(uint32_t seed) { random_.seed(seed); }
  uint32_t nextSeed() { return static_cast<uint32_t>(random_()); }

 private:
  void update();

  Engine& engine_;
  int hook_ = 0;
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
  std::mt19937 random_{0x5eed};
};

}  // namespace eng
