#include "platform/tween/shake_tween.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace eng::detail {
namespace {

// mt19937's output is fixed by the standard (its distributions are not), so shakes with the
// same seed are the same on every platform.
float unit(std::mt19937& rng) {
  return static_cast<float>(rng() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace

ShakeTween::ShakeTween(GameObject* object, ShakeKind kind, float duration,
                       const ShakeSettings& settings, uint32_t seed)
    : LeafTween(duration), kind_(kind), settings_(settings), seed_(seed) {
  target = object;
  ease = Ease::Linear;  // the fade-out already shapes a shake; an ease would bunch it up
}

Vec3 ShakeTween::read(const Transform& t) const {
  switch (kind_) {
    case ShakeKind::Position:
      return t.localPosition();
    case ShakeKind::Rotation:
      return {0, 0, t.localRotation()};
    case ShakeKind::Scale:
      return t.localScale();
  }
  return {};
}

void ShakeTween::write(Transform& t, Vec3 v) const {
  switch (kind_) {
    case ShakeKind::Position:
      t.setLocalPosition(v);
      break;
    case ShakeKind::Rotation:
      t.setLocalRotation(v.z);
      break;
    case ShakeKind::Scale:
      t.setLocalScale(v);
      break;
  }
}

bool ShakeTween::startup() {
  GameObject* o = target.get();
  if (!o) return false;
  origin_ = read(o->transform());

  const int steps = std::max(2, static_cast<int>(std::lround(settings_.vibrato * duration_)));
  const float spread = std::clamp(settings_.randomness, 0.0f, 180.0f);
  const Vec3 s = settings_.strength;
  std::mt19937 rng(seed_);
  points_.assign(static_cast<size_t>(steps) + 1, Vec3{});
  float angle = unit(rng) * 360.0f;
  for (int i = 1; i < steps; ++i) {
    float strength = settings_.fadeOut ? static_cast<float>(steps - i) / steps : 1.0f;
    float r = angle * kDegToRad;
    points_[i] = Vec3{s.x * std::cos(r), s.y * std::sin(r), s.z * std::cos(r)} * strength;
    // Roughly back the way it came, so the object jitters instead of drifting.
    angle += 180.0f + (unit(rng) * 2 - 1) * spread;
  }
  return true;
}

void ShakeTween::apply(float eased, double) {
  GameObject* o = target.get();
  if (!o) return;
  float t = clamp01(eased);
  if (t >= 1) {
    write(o->transform(), origin_);  // exactly home
    return;
  }
  const size_t steps = points_.size() - 1;
  float u = t * static_cast<float>(steps);
  size_t k = std::min(static_cast<size_t>(u), steps - 1);
  Vec3 v = origin_ + Vec3::lerp(points_[k], points_[k + 1], u - static_cast<float>(k));
  if (settings_.snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
  write(o->transform(), v);
}

}  // namespace eng::detail
