#pragma once
// Value types of particle systems and how scene files write them:
//   FloatRange   2 (always 2) or [1, 3] (picked evenly between, per particle)
//   ColorRange   "#FFFFFF" or ["#FFFFFF", "#80C0FF"] (picked between the two, per particle)
//   Gradient     [[0, "#FFFFFF"], [1, "#FFFFFF00"]]   keys of [time, colour]
//   Curve        [[0, 1], [0.5, 1.5], [1, 0]]        keys of [time, value]
//   Burst        [0.5, 30]                           [time in the cycle, count]
// Gradient and curve times run over a particle's life from 0 to 1; between keys the value
// is linear, outside them it holds the nearest key. An empty gradient or curve is off.

#include <cstdint>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/field_codec.h"

namespace eng {

/// A small, fast generator (xorshift32 with a splitmix seed) so that a seeded system
/// repeats exactly on every platform; std distributions differ between libraries.
class ParticleRandom {
 public:
  explicit ParticleRandom(uint32_t seed = 1) { reseed(seed); }
  void reseed(uint32_t seed) {
    uint32_t z = seed + 0x9E3779B9u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    state_ = z ? z : 0x6D2B79F5u;
  }
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  /// In [0, 1).
  float value() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
  float range(float a, float b) { return a + (b - a) * value(); }

 private:
  uint32_t state_ = 1;
};

struct FloatRange {
  float min = 0, max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
  bool constant() const { return min == max; }
  /// Constants draw no random number, so adding a range elsewhere leaves this pattern be.
  float pick(ParticleRandom& r) const { return constant() ? min : r.range(min, max); }
  bool operator==(const FloatRange&) const = default;
};

struct ColorRange {
  Color a = Color::white(), b = Color::white();
  ColorRange() = default;
  ColorRange(Color c) : a(c), b(c) {}
  ColorRange(Color x, Color y) : a(x), b(y) {}
  Color pick(ParticleRandom& r) const { return a == b ? a : Color::lerp(a, b, r.value()); }
  bool operator==(const ColorRange&) const = default;
};

struct GradientKey {
  float time = 0;
  Color color;
  bool operator==(const GradientKey&) const = default;
};

struct Gradient {
  std::vector<GradientKey> keys;  // sorted by time
  bool empty() const { return keys.empty(); }
  Color evaluate(float t) const;
  bool operator==(const Gradient&) const = default;
};

struct CurveKey {
  float time = 0;
  float value = 0;
  bool operator==(const CurveKey&) const = default;
};

struct Curve {
  std::vector<CurveKey> keys;  // sorted by time
  bool empty() const { return keys.empty(); }
  float evaluate(float t) const;
  bool operator==(const Curve&) const = default;
};

struct Burst {
  float time = 0;  // seconds into each cycle
  int count = 0;
  bool operator==(const Burst&) const = default;
};

template <>
struct FieldCodec<FloatRange> {
  static std::string typeName() { return "range"; }
  static void read(const JsonNode& n, FloatRange& v, FieldReader&);
  static void write(const FloatRange& v, JsonWriter& w);
};

template <>
struct FieldCodec<ColorRange> {
  static std::string typeName() { return "colorRange"; }
  static void read(const JsonNode& n, ColorRange& v, FieldReader& r);
  static void write(const ColorRange& v, JsonWriter& w);
};

template <>
struct FieldCodec<Gradient> {
  static std::string typeName() { return "gradient"; }
  static void read(const JsonNode& n, Gradient& v, FieldReader& r);
  static void write(const Gradient& v, JsonWriter& w);
};

template <>
struct FieldCodec<Curve> {
  static std::string typeName() { return "curve"; }
  static void read(const JsonNode& n, Curve& v, FieldReader& r);
  static void write(const Curve& v, JsonWriter& w);
};

template <>
struct FieldCodec<Burst> {
  static std::string typeName() { return "burst"; }
  static void read(const JsonNode& n, Burst& v, FieldReader& r);
  static void write(const Burst& v, JsonWriter& w);
};

}  // namespace eng
