#pragma once
// The nine places a block can sit in a rectangle: text alignment and a layout group's
// child alignment.

#include "platform/base/math.h"
#include "platform/scene/field_codec.h"

namespace eng {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// 0 left, 0.5 centre, 1 right; 0 bottom, 0.5 middle, 1 top.
inline Vec2 anchorFraction(TextAnchor a) {
  int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace eng

ENG_ENUM_NAMES(
    eng::TextAnchor, {"UpperLeft", eng::TextAnchor::UpperLeft},
    {"UpperCenter", eng::TextAnchor::UpperCenter}, {"UpperRight", eng::TextAnchor::UpperRight},
    {"MiddleLeft", eng::TextAnchor::MiddleLeft}, {"MiddleCenter", eng::TextAnchor::MiddleCenter},
    {"MiddleRight", eng::TextAnchor::MiddleRight}, {"LowerLeft", eng::TextAnchor::LowerLeft},
    {"LowerCenter", eng::TextAnchor::LowerCenter}, {"LowerRight", eng::TextAnchor::LowerRight});
