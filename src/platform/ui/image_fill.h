#pragma once
// The part of an image a filled Image shows, as triangles in the unit square (0..1 from
// the bottom-left corner), which serve as positions in the rect and as picture coordinates.

#include <vector>

#include "platform/base/math.h"

namespace eng {

enum class FillMethod { Horizontal, Vertical, Radial360 };

/// Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
/// Radial360 0 bottom, 1 right, 2 top, 3 left.
enum FillOrigin : int {
  kFillOriginLeft = 0,
  kFillOriginRight = 1,
  kFillOriginBottom = 0,
  kFillOriginTop = 1
};
enum RadialOrigin : int { kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3 };

/// Every three points make a triangle. `amount` is clamped to 0..1; a radial fill turns
/// clockwise or counter-clockwise from its origin around the centre.
std::vector<Vec2> fillTriangles(FillMethod method, int origin, bool clockwise, float amount);

}  // namespace eng
