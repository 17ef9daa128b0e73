/*
 * Turns the progress of a tween into eased progress, with one formula per curve and no stored
 * state. The ends are settled before the switch, so the formulas only see values strictly between
 * 0 and 1. Power and bounce curves share the helpers in the unnamed namespace; the others are
 * written out in place.
 */
#include "platform/tween/ease.h"

#include <cmath>

#include "platform/base/math.h"

namespace eng {
namespace {

constexpr float kBack = 1.70158f;             // about 10% overshoot
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot on each half
constexpr float kElastic = 2 * kPi / 3;
constexpr float kElasticInOut = 2 * kPi / 4.5f;

float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// 1 - (1 - t)^p, the "out" half of the power curves.
float outPow(float t, int p) {
  return 1 - std::pow(1 - t, static_cast<float>(p));
}
// The factor 2^(p-1) makes the halves meet in the middle: for p = 3 and t = 0.5, the first form
// gives 4 * 0.125 = 0.5 and the second 1 - 1/2 = 0.5.
float inOutPow(float t, int p) {
  float k = static_cast<float>(p);
  return t < 0.5f ? std::pow(2.0f, k - 1) * std::pow(t, k) : 1 - std::pow(-2 * t + 2, k) / 2;
}

}  // namespace

float ease(Ease e, float t) {
  // Some formulas miss the ends, so these returns are needed: InExpo would give 2^-10 at 0, about
  // 0.001.
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return outPow(t, 2);
    case Ease::InOutQuad:
      return inOutPow(t, 2);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return outPow(t, 3);
    case Ease::InOutCubic:
      return inOutPow(t, 3);
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return outPow(t, 4);
    case Ease::InOutQuart:
      return inOutPow(t, 4);
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      return outPow(t, 5);
    case Ease::InOutQuint:
      return inOutPow(t, 5);
    case Ease::InExpo:
      return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      constexpr float c = kBackInOut;
      // Negative early on, which is the pull back: at t = 0.25 the result is about -0.1.
      if (t < 0.5f) return (4 * t * t * ((c + 1) * 2 * t - c)) / 2;
      float u = 2 * t - 2;
      return (u * u * ((c + 1) * u + c) + 2) / 2;
    }
    case Ease::InElastic:
      return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic: {
      float s = std::sin((20 * t - 11.125f) * kElasticInOut);
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * s) / 2
                      : (std::pow(2.0f, -20 * t + 10) * s) / 2 + 1;
    }
    case Ease::InBounce:
      return 1 - outBounce(1 - t);
    case Ease::OutBounce:
      return outBounce(t);
    case Ease::InOutBounce:
      // Each half is a whole bounce at double speed and half height, the first one reversed.
      return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
  }
  // Every named curve returns above; a value outside the enum is treated as linear.
  return t;
}

}  // namespace eng
