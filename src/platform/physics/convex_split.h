#pragma once
// Splits a simple polygon into convex pieces of at most `maxVertices` corners: ear clipping
// into triangles, then merging neighbours while the union stays convex.

#include <vector>

#include "platform/base/math.h"

namespace eng {

/// Pieces are counter-clockwise whatever the winding of `outline`. Repeated and collinear
/// corners are dropped; an outline without area gives no pieces.
std::vector<std::vector<Vec2>> splitConvex(const std::vector<Vec2>& outline, int maxVertices);

}  // namespace eng
