/*
 * Supplies plain value types and free functions for geometry, angles and colour, all defined
 * inline in the header. The vector types build length, distance and interpolation from their own
 * operators, and angle differences go through a single wrapping function. Nothing here keeps
 * shared state, and interpolation factors are used as given, so callers clamp them where
 * extrapolation is unwanted.
 */
#pragma once
// Small value types of the engine: vectors, colours, rectangles and scalar helpers.
// World units have y up; rotations are about z in degrees, counter-clockwise positive.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline float clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
// Not clamped: lerp(10, 20, 1.5) gives 25.
inline float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
/// Unclamped inverse of lerp; 0 when a == b.
inline float inverseLerp(float a, float b, float v) {
  // The exact comparison only guards against dividing by zero. With a = 10, b = 20 and v = 25 the
  // result is 1.5.
  return a == b ? 0.0f : (v - a) / (b - a);
}
/// Wraps an angle in degrees into [-180, 180).
inline float wrapAngle(float deg) {
  // Shifting by 180 lets the wrap work on 0..360. An input of 180 becomes 360, then 0, and returns
  // as -180, which is why the upper bound is excluded.
  float a = std::fmod(deg + 180.0f, 360.0f);
  // fmod keeps the sign of its first argument, so negative sums need one more turn: -190 gives
  // -10, then 350, and finally 170.
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}
/// The shortest signed turn in degrees that brings `from` to `to`.
inline float deltaAngle(float from, float to) {
  // From 170 to -170 the raw difference is -340, which wraps to 20. Opposite directions give -180,
  // not 180.
  return wrapAngle(to - from);
}

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Compares components exactly, so results that differ by rounding are unequal.
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when lengths are only compared with each other.
  constexpr float lengthSquared() const { return x * x + y * y; }
  /// Unit vector in the same direction; the zero vector stays zero.
  Vec2 normalized() const {
    float l = length();
    // Lengths up to 1e-6 count as zero, which avoids dividing by zero or by a value too small to
    // give a dependable direction.
    return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
  }
  static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
  static Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};
inline constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Explicit, so a Vec2 does not turn into a Vec3 unnoticed where a 3D value is expected.
  constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 normalized() const {
    float l = length();
    // Uses the same threshold as Vec2, so very short vectors also become zero.
    return l > 1e-6f ? Vec3{x / l, y / l, z / l} : Vec3{};
  }
  static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
  static Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  /// Component-wise product.
  static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};
inline constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}

/// Linear RGBA colour with channels in 0..1.
struct Color {
  // The default is opaque white, which leaves a colour unchanged when multiplied by it.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  /// From 8-bit channels.
  static constexpr Color rgba8(int r, int g, int b, int a = 255) {
    // Divides by 255, so 0 and 255 map exactly to 0 and 1. Values outside that range are not
    // clamped.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  constexpr bool operator==(const Color&) const = default;
  static Color lerp(Color x, Color y, float t) {
    // The `eng::` prefix is needed because this member hides the free function of the same name.
    return {eng::lerp(x.r, y.r, t), eng::lerp(x.g, y.g, t), eng::lerp(x.b, y.b, t),
            eng::lerp(x.a, y.a, t)};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

/// Axis-aligned rectangle: x, y is the lower-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr bool contains(Vec2 p) const {
    // All four edges count as inside, so a point on the shared edge of two adjoining rectangles is
    // in both. A negative width or height contains no point.
    return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
  }
};

}  // namespace eng
