/*
 * Draws a dashed path as separate line children and finds the corners of a sprite's drawn
 * rectangle. Those corners are in the object's local space, as the path must be, so passing them
 * on with the loop closed outlines that object.
 */
#include "mechanisms/dashes.h"

#include <algorithm>
#include <cmath>

#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"

namespace douse {

int addDashes(eng::GameObject* parent, const std::vector<eng::Vec2>& points, bool loop,
              const DashStyle& style) {
  // A positive dash keeps the period above zero; otherwise the inner loop would never advance.
  if (points.size() < 2 || style.dash <= 0) return 0;
  int made = 0;
  float carry = 0;  // how far into the current dash-and-gap period the path already is
  const float period = style.dash + std::max(style.gap, 0.0f);
  size_t segs = loop ? points.size() : points.size() - 1;
  for (size_t i = 0; i < segs; ++i) {
    eng::Vec2 a = points[i], b = points[(i + 1) % points.size()];
    eng::Vec2 d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A repeated point has no direction to divide out; skipping it leaves the carry as it was.
    if (len <= 0) continue;
    eng::Vec2 u{d.x / len, d.y / len};
    // Dashes run on across corners: the period carries from one side to the next.
    for (float s = -carry; s < len; s += period) {
      float from = std::max(s, 0.0f), to = std::min(s + style.dash, len);
      // Slivers left at a corner, under half the line's width, are not drawn.
      if (to - from < style.width * 0.5f) continue;
      eng::GameObject* dash = eng::GameObject::create("Dash", parent);
      auto* line = dash->addComponent<eng::LineRenderer>();
      line->useWorldSpace = false;
      line->width = style.width;
      line->color = style.color;
      line->sortingLayer = style.layer;
      line->sortingOrder = style.order;
      line->setPosition(0, {a.x + u.x * from, a.y + u.y * from, 0});
      line->setPosition(1, {a.x + u.x * to, a.y + u.y * to, 0});
      ++made;
    }
    // With dash 0.18, gap 0.12 and a side of 1.0, the last dash starts at 0.9 and is cut at the
    // corner. The carry is 0.1, so the next side starts at -0.1 and draws the remaining 0 to 0.08.
    carry = std::fmod(carry + len, period);
  }
  return made;
}

std::vector<eng::Vec2> drawnCorners(const eng::GameObject* o) {
  const auto* sr = o ? o->getComponent<eng::SpriteRenderer>() : nullptr;
  const eng::Sprite* s = sr ? sr->sprite.get() : nullptr;
  if (!s) return {};
  eng::Vec2 size = sr->drawnSize();
  // The pivot is a fraction of the size: a centred pivot on a 2 by 1 picture gives a corner at
  // (-1, -0.5) before the offset.
  float x0 = sr->offset.x - s->pivot.x * size.x, y0 = sr->offset.y - s->pivot.y * size.y;
  float x1 = x0 + size.x, y1 = y0 + size.y;
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

}  // namespace douse
