/*
 * Turns one outline into counter-clockwise convex polygons. splitConvex cleans the outline and
 * fixes its winding, then describes pieces as corner indices into that cleaned array, so shared
 * edges are found by comparing integers instead of coordinates. A concave outline is cut into
 * triangles that are merged again greedily, while a convex one starts as a single piece. Indices
 * become points again only when the result is written. The turn tests assume counter-clockwise
 * order, so the reversal has to come before them.
 */
#include "platform/physics/convex_split.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Twice the signed area of triangle o, a, b: positive for a left turn at a, zero when the three
// are in line. (0,0), (1,0), (0,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum, positive for counter-clockwise corners; an empty list gives 0.
float signedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return 0.5f * a;
}

// Drops repeated corners and corners on a straight line between their neighbours.
std::vector<Vec2> tidy(const std::vector<Vec2>& in, float eps) {
  std::vector<Vec2> p;
  for (const Vec2& v : in)
    if (p.empty() || (v - p.back()).lengthSquared() > eps * eps) p.push_back(v);
  while (p.size() > 1 && (p.front() - p.back()).lengthSquared() <= eps * eps) p.pop_back();
  bool changed = true;
  while (changed && p.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < p.size(); ++i) {
      const Vec2& a = p[(i + p.size() - 1) % p.size()];
      const Vec2& b = p[(i + 1) % p.size()];
      float len = (b - a).length();
      // The cross product equals `len` times the corner's distance from line a-b, so this drops
      // corners within `eps` of that line. For (0,0), (1,0), (2,0), (2,2) it removes (1,0).
      if (std::fabs(cross(a, p[i], b)) <= eps * std::max(len, 1e-6f)) {
        p.erase(p.begin() + static_cast<long>(i));
        changed = true;
        // The erase invalidates `a` and `b` and gives the adjacent corners new neighbours, so the
        // scan starts again.
        break;
      }
    }
  }
  return p;
}

// Needs counter-clockwise corners. A straight corner (cross product 0) passes, so a merge may
// leave one in a piece.
bool convex(const std::vector<Vec2>& p) {
  for (size_t i = 0; i < p.size(); ++i)
    if (cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0) return false;
  return true;
}

// Needs a, b, c counter-clockwise. Points on the border count as inside, so a corner merely
// touching a candidate ear blocks it.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

using Piece = std::vector<int>;  // corner indices, counter-clockwise

// Needs at least three corners. Every round cuts off one corner and the last three form the final
// triangle, so n corners give n - 2 triangles: 5 give 3.
std::vector<Piece> earClip(const std::vector<Vec2>& p) {
  std::vector<int> left(p.size());
  for (size_t i = 0; i < p.size(); ++i) left[i] = static_cast<int>(i);
  std::vector<Piece> tris;
  while (left.size() > 3) {
    size_t n = left.size();
    // `n` is no valid position and stands for "no ear found yet".
    size_t ear = n;
    for (size_t i = 0; i < n && ear == n; ++i) {
      int a = left[(i + n - 1) % n], b = left[i], c = left[(i + 1) % n];
      if (cross(p[a], p[b], p[c]) <= 0) continue;  // reflex corner
      bool empty = true;
      for (int k : left) {
        if (k == a || k == b || k == c) continue;
        if (inTriangle(p[k], p[a], p[b], p[c])) {
          empty = false;
          break;
        }
      }
      if (empty) ear = i;
    }
    // A self-crossing outline may have no ear: cut the most convex corner and go on.
    if (ear == n) {
      float best = -1e30f;
      for (size_t i = 0; i < n; ++i) {
        float c = cross(p[left[(i + n - 1) % n]], p[left[i]], p[left[(i + 1) % n]]);
        if (c > best) {
          best = c;
          ear = i;
        }
      }
    }
    // Pushed before the erase shifts the positions. The cut runs next->previous here and
    // previous->next in what is left, and merging relies on these opposite directions.
    tris.push_back({left[(ear + n - 1) % n], left[ear], left[(ear + 1) % n]});
    left.erase(left.begin() + static_cast<long>(ear));
  }
  tris.push_back(left);
  return tris;
}

// The union of two pieces that share the edge u-v (u->v in `a`, v->u in `b`), or empty.
Piece mergeAt(const Piece& a, const Piece& b, size_t ia, size_t ib) {
  // a[ia] = u, a[ia+1] = v; b[ib] = v, b[ib+1] = u.
  Piece out;
  // With a = {0,1,2}, b = {0,2,3} and shared edge 2->0 in `a`, this copies 0, 1, 2 and the next
  // loop adds 3. Both u and v are kept once, hence a.size() + b.size() - 2 corners.
  for (size_t k = 0; k < a.size(); ++k) out.push_back(a[(ia + 1 + k) % a.size()]);  // v .. u
  for (size_t k = 2; k < b.size(); ++k) out.push_back(b[(ib + k) % b.size()]);      // after u
  return out;
}

std::vector<Vec2> corners(const Piece& piece, const std::vector<Vec2>& p) {
  std::vector<Vec2> out;
  for (int i : piece) out.push_back(p[static_cast<size_t>(i)]);
  return out;
}

}  // namespace

std::vector<std::vector<Vec2>> splitConvex(const std::vector<Vec2>& outline, int maxVertices) {
  float extent = 0;
  for (const Vec2& v : outline) extent = std::max({extent, std::fabs(v.x), std::fabs(v.y)});
  // The tolerance grows with the largest coordinate, as float rounding does: coordinates up to 500
  // give 0.0005.
  std::vector<Vec2> p = tidy(outline, std::max(1e-6f, extent * 1e-6f));
  if (p.size() < 3) return {};
  if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
  // Below 3 no triangle would fit, and the fan loop at the end would stop advancing.
  maxVertices = std::max(3, maxVertices);

  std::vector<Piece> pieces;
  if (convex(p)) {
    Piece all(p.size());
    for (size_t i = 0; i < p.size(); ++i) all[i] = static_cast<int>(i);
    pieces.push_back(all);
  } else {
    pieces = earClip(p);
  }

  // Merge neighbours across shared edges while the result stays convex and small enough.
  bool merged = true;
  // Each pass makes at most one merge and then searches afresh, because the merge changes `pieces`
  // under `a` and `b`. Every merge removes a piece, so the loop ends.
  while (merged) {
    merged = false;
    for (size_t x = 0; x < pieces.size() && !merged; ++x) {
      for (size_t y = x + 1; y < pieces.size() && !merged; ++y) {
        const Piece& a = pieces[x];
        const Piece& b = pieces[y];
        if (a.size() + b.size() - 2 > static_cast<size_t>(maxVertices)) continue;
        for (size_t i = 0; i < a.size() && !merged; ++i) {
          int u = a[i], v = a[(i + 1) % a.size()];
          for (size_t j = 0; j < b.size(); ++j) {
            // Both pieces are counter-clockwise, so a shared edge runs in opposite directions in
            // them.
            if (b[j] != v || b[(j + 1) % b.size()] != u) continue;
            Piece m = mergeAt(a, b, i, j);
            if (convex(corners(m, p))) {
              pieces[x] = m;
              // y is greater than x, so the erase does not move the merged piece.
              pieces.erase(pieces.begin() + static_cast<long>(y));
              merged = true;
            }
            break;
          }
        }
      }
    }
  }

  // A convex outline with too many corners is cut into fans that share its first corner.
  std::vector<std::vector<Vec2>> out;
  for (const Piece& piece : pieces) {
    if (piece.size() <= static_cast<size_t>(maxVertices)) {
      out.push_back(corners(piece, p));
      continue;
    }
    size_t start = 1;
    while (start + 1 < piece.size()) {
      Piece fan{piece[0]};
      for (size_t k = start; k < piece.size() && fan.size() < static_cast<size_t>(maxVertices); ++k)
        fan.push_back(piece[k]);
      out.push_back(corners(fan, p));
      // The next fan begins at the last corner of this one, so the two share an edge. With 10
      // corners and a limit of 8 the fans are 0..7 and then 0, 7, 8, 9.
      start += fan.size() - 2;
    }
  }
  return out;
}

}  // namespace eng
