#pragma once
// Dashed lines drawn as children of an object: the ghost outline of a part that is away for
// a while, the link from a switch to what it releases. Decor only: they have no shape.

#include <vector>

#include "platform/base/math.h"
#include "platform/render/sprite.h"

namespace eng {
class GameObject;
}

namespace douse {

struct DashStyle {
  eng::Color color;
  float width = 0.05f;  // world units: 5 reference pixels, above ART's 4 px floor
  float dash = 0.18f, gap = 0.12f;
  eng::SortingLayer layer;
  int order = 0;
};

/// Adds one LineRenderer child per dash along `points` (the object's local space; `loop`
/// closes the path), each named "Dash". Returns how many dashes it made.
int addDashes(eng::GameObject* parent, const std::vector<eng::Vec2>& points, bool loop,
              const DashStyle& style);

/// The corners of the rectangle a sliced or simple SpriteRenderer on `o` draws, in o's local
/// space, counter-clockwise from the bottom left; empty when o draws no sprite.
std::vector<eng::Vec2> drawnCorners(const eng::GameObject* o);

}  // namespace douse
