#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/physics/physics_internal.h"

namespace eng {

namespace {

// Box2D asserts on polygons with a smaller area (and on points closer than its weld
// distance), so such shapes are refused here instead.
constexpr float kMinArea = 1e-6f;
constexpr float kWeld = 0.5f * b2_linearSlop;

float cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool finite(b2Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// Area of the convex hull of `p` (the same points Box2D's hull would keep).
float hullArea(std::vector<b2Vec2> p) {
  if (p.size() < 3) return 0;
  std::sort(p.begin(), p.end(),
            [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<b2Vec2> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  float area = 0;
  for (size_t i = 0; i + 1 < k; ++i) area += h[i].x * h[i + 1].y - h[i + 1].x * h[i].y;
  return 0.5f * area;
}

}  // namespace

std::vector<b2Vec2> weldPoints(const std::vector<b2Vec2>& points, bool loop) {
  // A little above Box2D's own limit so that its check can never fire on what is left.
  const float minSq = 1.05f * b2_linearSlop * b2_linearSlop;
  std::vector<b2Vec2> out;
  for (const b2Vec2& p : points) {
    if (!finite(p)) continue;
    if (out.empty() || b2DistanceSquared(out.back(), p) > minSq) out.push_back(p);
  }
  while (loop && out.size() > 1 && b2DistanceSquared(out.back(), out.front()) <= minSq)
    out.pop_back();
  return out;
}

float ShapeSink::radiusScale() const {
  const Affine2& m = toBody_;
  return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
}

void ShapeSink::add(const b2Shape& shape) {
  def_.shape = &shape;
  if (b2Fixture* f = body_->CreateFixture(&def_)) out_.push_back(f);
}

bool ShapeSink::addBox(Vec2 localCenter, Vec2 localHalf) {
  const Affine2& m = toBody_;
  float hx = std::fabs(localHalf.x), hy = std::fabs(localHalf.y);
  b2Vec2 center = toB2(m.apply(localCenter));
  b2PolygonShape s;
  if (m.b == 0 && m.c == 0) {
    // Scaled, not turned: the common case, built exactly as Box2D's own boxes are.
    hx *= std::fabs(m.a);
    hy *= std::fabs(m.d);
    if (!(4 * hx * hy > kMinArea) || !finite(center) || !std::isfinite(hx * hy)) return false;
    if (center.x == 0 && center.y == 0)
      s.SetAsBox(hx, hy);
    else
      s.SetAsBox(hx, hy, center, 0.0f);
    add(s);
    return true;
  }
  b2Vec2 corners[4];
  Vec2 offsets[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  for (int i = 0; i < 4; ++i) corners[i] = toB2(m.apply(localCenter + offsets[i]));
  return addConvex(corners, 4);
}

bool ShapeSink::addCircle(Vec2 localCenter, float localRadius) {
  float r = std::fabs(localRadius) * radiusScale();
  b2Vec2 c = toB2(toBody_.apply(localCenter));
  if (!(r > 0) || !std::isfinite(r) || !finite(c)) return false;
  b2CircleShape s;
  s.m_p = c;
  s.m_radius = r;
  add(s);
  return true;
}

bool ShapeSink::addConvex(const b2Vec2* points, int count) {
  if (count < 3 || count > b2_maxPolygonVertices) return false;
  std::vector<b2Vec2> kept;
  for (int i = 0; i < count; ++i) {
    if (!finite(points[i])) return false;
    bool unique = true;
    for (const b2Vec2& k : kept)
      if (b2DistanceSquared(k, points[i]) < kWeld * kWeld * 1.05f) unique = false;
    if (unique) kept.push_back(points[i]);
  }
  if (kept.size() < 3 || !(hullArea(kept) > kMinArea)) return false;
  b2PolygonShape s;
  s.Set(kept.data(), static_cast<int32>(kept.size()));
  add(s);
  return true;
}

bool ShapeSink::addSegment(b2Vec2 a, b2Vec2 b) {
  if (!finite(a) || !finite(b) || b2DistanceSquared(a, b) <= b2_linearSlop * b2_linearSlop) {
    return false;
  }
  b2EdgeShape s;
  s.SetTwoSided(a, b);
  add(s);
  return true;
}

bool ShapeSink::addChain(const std::vector<b2Vec2>& points, bool loop) {
  int32 n = static_cast<int32>(points.size());
  if (n < (loop ? 3 : 2)) return false;
  b2ChainShape s;
  if (loop) {
    s.CreateLoop(points.data(), n);
  } else {
    // Ghost ends continue the first and last segment, so the ends stay smooth too.
    b2Vec2 prev = points[0] + (points[0] - points[1]);
    b2Vec2 next = points[n - 1] + (points[n - 1] - points[n - 2]);
    s.CreateChain(points.data(), n, prev, next);
  }
  add(s);
  return true;
}

}  // namespace eng
