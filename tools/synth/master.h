#pragma once
// Finishing a sound for the game: loudness measured the way ears hear it (K-weighted, over
// the part of the sound that is actually sounding), an even level across all effects, a
// peak limiter and clean ends (ogg.h writes the files).

#include <cstdio>
#include <string>
#include <vector>

#include "dsp.h"

namespace synth {

struct Levels {
  double seconds = 0;
  double peakDb = -200;       // sample peak, dBFS
  double activeRmsDb = -200;  // plain RMS over the active part, dBFS
  double loudnessDb = -200;   // K-weighted RMS over the active part, dB
  double dc = 0;              // mean sample value
  double activeSeconds = 0;
};

/// The K-weighting of loudness meters (a high shelf near 1.7 kHz and a high-pass near 38 Hz).
inline Buf kWeighted(const Buf& in) {
  Biquad shelf, pass;
  {
    double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(kPi * f0 / kRate);
    double vh = std::pow(10.0, g / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    shelf.b0 = (vh + vb * k / q + k * k) / a0;
    shelf.b1 = 2 * (k * k - vh) / a0;
    shelf.b2 = (vh - vb * k / q + k * k) / a0;
    shelf.a1 = 2 * (k * k - 1) / a0;
    shelf.a2 = (1 - k / q + k * k) / a0;
  }
  {
    double f0 = 38.13547087602444, q = 0.5003270373238773;
    double k = std::tan(kPi * f0 / kRate);
    double a0 = 1 + k / q + k * k;
    pass.b0 = 1, pass.b1 = -2, pass.b2 = 1;
    pass.a1 = 2 * (k * k - 1) / a0;
    pass.a2 = (1 - k / q + k * k) / a0;
  }
  Buf out(in.size());
  for (size_t i = 0; i < in.size(); ++i) out[i] = pass.process(shelf.process(in[i]));
  return out;
}

inline double toDb(double power) {
  return power > 0 ? 10 * std::log10(power) : -200;
}

/// Levels of a mono buffer. The active part is every 10 ms window within 20 dB of the
/// loudest window, so silence and faint tails do not pull a short sound's level down.
inline Levels measure(const Buf& b) {
  Levels l;
  l.seconds = static_cast<double>(b.size()) / kRate;
  if (b.empty()) return l;
  Buf k = kWeighted(b);
  const size_t w = kRate / 100;
  struct Win {
    double plain = 0, weighted = 0;
    size_t n = 0;
  };
  std::vector<Win> wins;
  double sum = 0, peak = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    if (i % w == 0) wins.push_back({});
    Win& x = wins.back();
    x.plain += double(b[i]) * b[i];
    x.weighted += double(k[i]) * k[i];
    ++x.n;
    sum += b[i];
    peak = std::max(peak, double(std::fabs(b[i])));
  }
  double loudest = 0;
  for (const Win& x : wins) loudest = std::max(loudest, x.weighted / x.n);
  double plain = 0, weighted = 0;
  size_t n = 0;
  for (const Win& x : wins) {
    if (x.weighted / x.n < loudest * 0.01) continue;
    plain += x.plain;
    weighted += x.weighted;
    n += x.n;
  }
  l.peakDb = 20 * std::log10(std::max(peak, 1e-10));
  l.dc = sum / static_cast<double>(b.size());
  if (n) {
    l.activeRmsDb = toDb(plain / n);
    l.loudnessDb = toDb(weighted / n);
    l.activeSeconds = static_cast<double>(n) / kRate;
  }
  return l;
}

/// Holds peaks at `ceiling` with a gain that ramps down just ahead of each peak and
/// recovers over `release` seconds, so transients are tamed without clicks.
inline void limit(Buf& b, float ceiling, double lookahead = 0.0015, double release = 0.05) {
  const size_t n = b.size();
  if (!n) return;
  std::vector<float> g(n);
  for (size_t i = 0; i < n; ++i) {
    float a = std::fabs(b[i]);
    g[i] = a > ceiling ? ceiling / a : 1.0f;
  }
  const float down = 1.0f / static_cast<float>(std::max<size_t>(1, sampleAt(lookahead)));
  for (size_t i = n - 1; i-- > 0;) g[i] = std::min(g[i], g[i + 1] + down);
  const float up = static_cast<float>(1 - std::exp(-1.0 / (release * kRate)));
  for (size_t i = 1; i < n; ++i) g[i] = std::min(g[i], g[i - 1] + (1 - g[i - 1]) * up);
  for (size_t i = 0; i < n; ++i) b[i] *= g[i];
}

/// Removes any DC with a gentle high-pass (a few Hz), run forwards and then backwards so
/// that no phase shift remains.
inline void removeDc(Buf& b, double cutoff = 8.0) {
  OnePole f;
  for (float& v : b) v = f.high(v, cutoff);
  OnePole r;
  for (size_t i = b.size(); i-- > 0;) b[i] = r.high(b[i], cutoff);
}

/// Cuts the tail once it has stayed below `floorDb` of the peak, and fades both ends.
inline void trimAndFade(Buf& b, double floorDb = -60, double fadeIn = 0.0005,
                        double fadeOut = 0.008) {
  float floor = peakOf(b) * dbToGain(floorDb);
  size_t end = b.size();
  while (end > 0 && std::fabs(b[end - 1]) < floor) --end;
  b.resize(std::min(b.size(), end + sampleAt(0.01)));
  size_t in = std::min(b.size(), sampleAt(fadeIn)), out = std::min(b.size(), sampleAt(fadeOut));
  for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (size_t i = 0; i < out; ++i)
    b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

/// Takes out what is left of the mean with a smooth bump, so the ends stay at zero.
inline void centre(Buf& b) {
  if (b.size() < 2) return;
  double sum = 0, weight = 0;
  for (float v : b) sum += v;
  std::vector<double> w(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    w[i] =
        0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(i) / static_cast<double>(b.size() - 1));
    weight += w[i];
  }
  for (size_t i = 0; i < b.size(); ++i) b[i] -= static_cast<float>(sum * w[i] / weight);
}

/// Brings an effect to `loudness` dB (K-weighted, active part) with its peaks at or below
/// `ceilingDb`.
inline void normalise(Buf& b, double loudness, double ceilingDb) {
  const float ceiling = dbToGain(ceilingDb - 0.05);
  for (int pass = 0; pass < 16; ++pass) {
    Levels l = measure(b);
    if (pass > 0 && std::fabs(l.loudnessDb - loudness) < 0.05) break;
    scale(b, dbToGain(loudness - l.loudnessDb));
    limit(b, ceiling);
  }
  float p = peakOf(b);
  if (p > ceiling) scale(b, ceiling / p);
}

}  // namespace synth
