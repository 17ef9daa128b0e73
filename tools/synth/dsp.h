#pragma once
// Small building blocks for the game's sounds: oscillators, noise, envelopes, filters, a
// plucked string, a room reverb, and mixing into buffers. Everything is deterministic (the
// noise is seeded), so the same recipes always give the same files.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

using Buf = std::vector<float>;

inline Buf silence(double seconds) {
  return Buf(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f);
}
inline double timeOf(size_t i) {
  return static_cast<double>(i) / kRate;
}
inline size_t sampleAt(double seconds) {
  return static_cast<size_t>(std::max(0L, std::lround(seconds * kRate)));
}

/// MIDI note number to Hz (A4 = 69 = 440 Hz).
inline double hz(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}
inline float dbToGain(double db) {
  return static_cast<float>(std::pow(10.0, db / 20.0));
}

// --- Noise ----------------------------------------------------------------------------------

/// White noise in -1..1 from a fixed seed.
class Noise {
 public:
  explicit Noise(uint32_t seed = 1) : s_(seed ? seed : 0x9E3779B9u) {}
  float white() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<float>(s_) / 2147483648.0f - 1.0f;
  }
  /// Uniform in 0..1.
  float uniform() { return (white() + 1.0f) * 0.5f; }

 private:
  uint32_t s_;
};

// --- Oscillators ----------------------------------------------------------------------------

/// A phase that runs at a frequency that may change every sample.
class Phase {
 public:
  explicit Phase(double start = 0) : p_(start) {}
  /// The phase in cycles (0..1) before advancing by `freq`.
  double step(double freq) {
    double p = p_;
    p_ += freq / kRate;
    p_ -= std::floor(p_);
    return p;
  }

 private:
  double p_;
};

inline float sine(double cycles) {
  return static_cast<float>(std::sin(kTwoPi * cycles));
}
inline float triangle(double cycles) {
  double p = cycles - std::floor(cycles);
  return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
}

// Band-limited steps (polyBLEP) so that bright waves do not alias.
inline double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}
inline float saw(double p, double freq) {
  double dt = freq / kRate;
  return static_cast<float>(2 * p - 1 - polyBlep(p, dt));
}
inline float square(double p, double freq, double width = 0.5) {
  double dt = freq / kRate;
  double v = p < width ? 1 : -1;
  v += polyBlep(p, dt);
  double q = p - width;
  q -= std::floor(q);
  v -= polyBlep(q, dt);
  return static_cast<float>(v);
}

// --- Envelopes ------------------------------------------------------------------------------

/// Linear attack to 1, then exponential decay with time constant `tau` (to 1/e).
inline float attackDecay(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / tau));
}

/// Attack, decay to `sustain`, hold until `gate`, then release; all times in seconds.
inline float adsr(double t, double a, double d, double sustain, double gate, double r) {
  auto level = [&](double u) {
    if (u < a) return u / a;
    if (u < a + d) return 1 - (1 - sustain) * (u - a) / d;
    return sustain;
  };
  if (t < 0) return 0;
  if (t < gate) return static_cast<float>(level(t));
  double at = level(gate);
  double u = t - gate;
  return u >= r ? 0.0f : static_cast<float>(at * (1 - u / r));
}

/// Goes from `a` to `b` over `seconds` on an exponential curve, then stays at `b`.
inline double expGlide(double a, double b, double t, double seconds) {
  double x = std::clamp(t / seconds, 0.0, 1.0);
  return a * std::pow(b / a, x);
}

/// Raised-cosine ramp 0..1 over `seconds` starting at `t0`.
inline float smoothStep(double t, double t0, double seconds) {
  double x = std::clamp((t - t0) / seconds, 0.0, 1.0);
  return static_cast<float>(0.5 - 0.5 * std::cos(kPi * x));
}

// --- Filters --------------------------------------------------------------------------------

/// State-variable filter (trapezoidal), stable while its cutoff moves every sample.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Out process(float x, double cutoff, double q = 0.707) {
    cutoff = std::clamp(cutoff, 10.0, kRate * 0.45);
    double g = std::tan(kPi * cutoff / kRate);
    double k = 1.0 / q;
    double a1 = 1 / (1 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = x - ic2_;
    double v1 = a1 * ic1_ + a2 * v3;
    double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k * v1 - v2)};
  }
  float low(float x, double c, double q = 0.707) { return process(x, c, q).low; }
  float band(float x, double c, double q = 0.707) { return process(x, c, q).band; }
  float high(float x, double c, double q = 0.707) { return process(x, c, q).high; }

 private:
  double ic1_ = 0, ic2_ = 0;
};

/// One-pole low-pass; high() gives the complementary high-pass.
class OnePole {
 public:
  float low(float x, double cutoff) {
    double a = 1 - std::exp(-kTwoPi * cutoff / kRate);
    y_ += a * (x - y_);
    return static_cast<float>(y_);
  }
  float high(float x, double cutoff) { return x - low(x, cutoff); }

 private:
  double y_ = 0;
};

/// A second-order section in direct form I.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  float process(float xf) {
    double x = xf;
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return static_cast<float>(y);
  }
};

// --- Voices ---------------------------------------------------------------------------------

/// A plucked string (Karplus-Strong): a burst of noise circulating in a tuned, damped delay.
inline Buf pluck(double freq, double seconds, double brightness, uint32_t seed,
                 double decay = 0.996) {
  Buf out = silence(seconds);
  double period = kRate / freq;
  size_t n = static_cast<size_t>(period) + 2;
  std::vector<double> line(n);
  Noise noise(seed);
  OnePole shape;
  for (size_t i = 0; i < n; ++i) line[i] = shape.low(noise.white(), 800 + 7000 * brightness);
  double mean = 0;
  for (double v : line) mean += v;
  mean /= static_cast<double>(n);
  for (double& v : line) v -= mean;
  // Read `period` samples behind the write head with linear interpolation.
  size_t w = 0;
  double frac = period - std::floor(period);
  size_t whole = static_cast<size_t>(std::floor(period));
  double prev = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    size_t r0 = (w + n - whole) % n;
    size_t r1 = (w + n - whole - 1) % n;
    double y = line[r0] * (1 - frac) + line[r1] * frac;
    double filtered =
        decay * (0.5 + 0.5 * brightness) * y + decay * (0.5 - 0.5 * brightness) * prev;
    prev = y;
    line[w] = filtered;
    w = (w + 1) % n;
    out[i] = static_cast<float>(y);
  }
  return out;
}

/// A struck bar with its partials at `ratios` (relative to `freq`), each with its own level
/// and decay time; `click` adds a short mallet noise.
struct Partial {
  double ratio, level, tau;
};
inline Buf struck(double freq, double seconds, const std::vector<Partial>& partials,
                  double click = 0.0, uint32_t seed = 7, double attack = 0.002) {
  Buf out = silence(seconds);
  Noise noise(seed);
  Svf clickFilter;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = timeOf(i);
    double v = 0;
    for (const Partial& p : partials) {
      if (freq * p.ratio >= kRate * 0.45) continue;
      v += p.level * std::exp(-t / p.tau) * std::sin(kTwoPi * freq * p.ratio * t);
    }
    v *= std::min(1.0, t / attack);
    if (click > 0 && t < 0.02)
      v += click * attackDecay(t, 0.0005, 0.004) * clickFilter.band(noise.white(), freq * 3, 1.2);
    out[i] = static_cast<float>(v);
  }
  return out;
}

// --- Buffers --------------------------------------------------------------------------------

/// Adds `in` × `gain` into `out` from `at` seconds, growing `out` when needed.
inline void mixAt(Buf& out, const Buf& in, double at, float gain = 1) {
  size_t start = sampleAt(at);
  if (out.size() < start + in.size()) out.resize(start + in.size(), 0.0f);
  for (size_t i = 0; i < in.size(); ++i) out[start + i] += in[i] * gain;
}
inline void mixAtSample(Buf& out, const Buf& in, size_t start, float gain = 1) {
  if (out.size() < start + in.size()) out.resize(start + in.size(), 0.0f);
  for (size_t i = 0; i < in.size(); ++i) out[start + i] += in[i] * gain;
}

inline float peakOf(const Buf& b) {
  float p = 0;
  for (float v : b) p = std::max(p, std::fabs(v));
  return p;
}

inline void scale(Buf& b, float g) {
  for (float& v : b) v *= g;
}

/// Soft saturation that keeps small signals as they are.
inline float softClip(float x) {
  return std::tanh(x);
}

// --- Reverb ---------------------------------------------------------------------------------

/// A small room: parallel damped combs into series all-passes (Schroeder). `spread` shifts
/// the delays so that two instances give a stereo pair.
class Room {
 public:
  explicit Room(double size = 0.8, double damping = 0.35, int spread = 0) {
    const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int passes[] = {556, 441, 341, 225};
    for (int c : combs)
      combs_.push_back({std::vector<float>(static_cast<size_t>(c + spread)), 0, 0});
    for (int a : passes)
      passes_.push_back({std::vector<float>(static_cast<size_t>(a + spread)), 0});
    feedback_ = static_cast<float>(0.7 + 0.28 * size);
    damp_ = static_cast<float>(damping);
  }
  float process(float x) {
    float in = x * 0.015f;
    float sum = 0;
    for (Comb& c : combs_) {
      float y = c.line[c.pos];
      c.store = y * (1 - damp_) + c.store * damp_;
      c.line[c.pos] = in + c.store * feedback_;
      c.pos = (c.pos + 1) % c.line.size();
      sum += y;
    }
    for (Pass& a : passes_) {
      float b = a.line[a.pos];
      float y = -sum + b;
      a.line[a.pos] = sum + b * 0.5f;
      a.pos = (a.pos + 1) % a.line.size();
      sum = y;
    }
    return sum;
  }

 private:
  struct Comb {
    std::vector<float> line;
    size_t pos;
    float store;
  };
  struct Pass {
    std::vector<float> line;
    size_t pos;
  };
  std::vector<Comb> combs_;
  std::vector<Pass> passes_;
  float feedback_, damp_;
};

/// Adds a reverb of `b` at `wet` over the dry sound, letting the tail ring out.
inline void addRoom(Buf& b, float wet, double size = 0.6, double damping = 0.4, double tail = 0.6) {
  b.resize(b.size() + sampleAt(tail), 0.0f);
  Room room(size, damping);
  for (float& v : b) v += wet * room.process(v);
}

}  // namespace synth
