#pragma once
// A tween of one value of type T (float, int, Vec2, Vec3 or Color) through a setter. The
// start comes from a getter when the tween starts, or is fixed (a tween "from a to b").

#include <cmath>
#include <functional>
#include <utility>

#include "platform/base/math.h"
#include "platform/tween/tween_state.h"

namespace eng::detail {

// start + (end - start) * k, per type; k may pass 1 for incremental loops and overshoots.
inline float mixValue(float a, float b, double k) {
  return static_cast<float>(a + (b - a) * k);
}
inline int mixValue(int a, int b, double k) {
  return static_cast<int>(std::lround(a + (static_cast<double>(b) - a) * k));
}
inline Vec2 mixValue(Vec2 a, Vec2 b, double k) {
  return {mixValue(a.x, b.x, k), mixValue(a.y, b.y, k)};
}
inline Vec3 mixValue(Vec3 a, Vec3 b, double k) {
  return {mixValue(a.x, b.x, k), mixValue(a.y, b.y, k), mixValue(a.z, b.z, k)};
}
inline Color mixValue(Color a, Color b, double k) {
  return {mixValue(a.r, b.r, k), mixValue(a.g, b.g, k), mixValue(a.b, b.b, k),
          mixValue(a.a, b.a, k)};
}

inline float addValue(float a, float b) {
  return a + b;
}
inline int addValue(int a, int b) {
  return a + b;
}
inline Vec2 addValue(Vec2 a, Vec2 b) {
  return a + b;
}
inline Vec3 addValue(Vec3 a, Vec3 b) {
  return a + b;
}
inline Color addValue(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

template <class T>
class ValueTween final : public LeafTween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTween(Getter get, Setter set, T end, float duration)
      : LeafTween(duration), get_(std::move(get)), set_(std::move(set)), end_(end) {}
  ValueTween(T from, T end, Setter set, float duration)
      : LeafTween(duration), set_(std::move(set)), from_(from), end_(end) {}

  /// Adjusts an absolute end value to the start (the shortest turn of a rotation).
  std::function<T(T start, T end)> resolveEnd;

 protected:
  bool startup() override {
    start_ = get_ ? get_() : from_;
    if (relative)
      to_ = addValue(start_, end_);
    else
      to_ = resolveEnd ? resolveEnd(start_, end_) : end_;
    return true;
  }
  void apply(float eased, double loop) override {
    if (set_) set_(mixValue(start_, to_, loop + eased));
  }

 private:
  Getter get_;
  Setter set_;
  T from_{};
  T end_;  // as given: absolute, or a change when relative
  T start_{};
  T to_{};  // where this run ends
};

}  // namespace eng::detail
