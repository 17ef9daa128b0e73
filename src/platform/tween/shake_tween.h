#pragma once
// A shake of an object's local position, rotation or scale: it darts about its start along
// random offsets, then settles back exactly where it began.

#include <cstdint>
#include <vector>

#include "platform/tween/tween_state.h"

namespace eng::detail {

enum class ShakeKind { Position, Rotation, Scale };

struct ShakeSettings {
  Vec3 strength;          // largest offset per axis (rotation uses z, in degrees)
  int vibrato = 10;       // shakes per second
  float randomness = 90;  // degrees each new direction may stray from straight back
  bool snapping = false;  // round the values to whole numbers while shaking
  bool fadeOut = true;    // shrink the offsets towards the end
};

class ShakeTween final : public LeafTween {
 public:
  ShakeTween(GameObject* object, ShakeKind kind, float duration, const ShakeSettings& settings,
             uint32_t seed);

 protected:
  bool startup() override;
  void apply(float eased, double loop) override;

 private:
  Vec3 read(const Transform& t) const;
  void write(Transform& t, Vec3 v) const;

  ShakeKind kind_;
  ShakeSettings settings_;
  uint32_t seed_;
  Vec3 origin_;
  std::vector<Vec3> points_;  // offsets visited in equal steps, from zero back to zero
};

}  // namespace eng::detail
