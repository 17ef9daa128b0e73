/*
 * Turns a fill amount into triangles over the unit square. Straight fills are one rect cut at the
 * amount; a radial fill is a fan around the centre whose outer points edgePoint puts on the
 * square's edge. An amount of zero or less gives an empty list.
 */
#include "platform/ui/image_fill.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

void addRect(std::vector<Vec2>& out, float x0, float y0, float x1, float y1) {
  out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}

// Where a ray from the centre at `degrees` leaves the unit square.
Vec2 edgePoint(float degrees) {
  float r = degrees * kDegToRad;
  Vec2 d{std::cos(r), std::sin(r)};
  // The larger component reaches the edge first, at distance 0.5 from the centre. At 45 degrees
  // both are 0.707, so t is 0.707 and the point is (1, 1).
  float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
  return {0.5f + d.x * t, 0.5f + d.y * t};
}

}  // namespace

std::vector<Vec2> fillTriangles(FillMethod method, int origin, bool clockwise, float amount) {
  std::vector<Vec2> out;
  amount = clamp01(amount);
  if (amount <= 0) return out;
  if (method == FillMethod::Horizontal) {
    if (origin == kFillOriginRight)
      addRect(out, 1 - amount, 0, 1, 1);
    else
      addRect(out, 0, 0, amount, 1);
    return out;
  }
  if (method == FillMethod::Vertical) {
    if (origin == kFillOriginTop)
      addRect(out, 0, 1 - amount, 1, 1);
    else
      addRect(out, 0, 0, 1, amount);
    return out;
  }
  static const float kStart[4] = {270, 0, 90, 180};  // bottom, right, top, left
  float a0 = kStart[std::clamp(origin, 0, 3)];
  // Clockwise means falling angles: origin 1 with amount 0.25 runs from 0 to -90.
  float a1 = a0 + (clockwise ? -360 : 360) * amount;
  // The boundary runs from the start angle through every corner passed to the end angle.
  std::vector<float> angles{a0};
  float lo = std::min(a0, a1), hi = std::max(a0, a1);
  std::vector<float> corners;
  // Corners lie at 45 plus multiples of 90. For -90 to 0 the first is -45 and the next, 45, is out
  // of range. Without them a triangle would cut across the corner.
  for (float c = std::ceil((lo - 45) / 90) * 90 + 45; c < hi; c += 90)
    if (c > lo) corners.push_back(c);
  // Corners were gathered in rising order, but the fan must follow the turn.
  if (clockwise) std::reverse(corners.begin(), corners.end());
  angles.insert(angles.end(), corners.begin(), corners.end());
  angles.push_back(a1);
  const Vec2 centre{0.5f, 0.5f};
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    out.push_back(centre);
    out.push_back(edgePoint(angles[i]));
    out.push_back(edgePoint(angles[i + 1]));
  }
  return out;
}

}  // namespace eng
