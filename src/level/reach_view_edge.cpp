#include "level/reach_view_edge.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(ReachViewEdge, "ReachViewEdge");

void ReachViewEdge::reflect(eng::TypeBuilder<ReachViewEdge>&) {}

eng::Rect ReachViewEdge::reach(eng::Rect drawn, eng::Rect field, eng::Rect view) {
  float left = drawn.x, right = drawn.xMax(), bottom = drawn.y, top = drawn.yMax();
  if (left <= field.x + kTouch) left = std::min(left, view.x - kMargin);
  if (right >= field.xMax() - kTouch) right = std::max(right, view.xMax() + kMargin);
  if (bottom <= field.y + kTouch) bottom = std::min(bottom, view.y - kMargin);
  if (top >= field.yMax() - kTouch) top = std::max(top, view.yMax() + kMargin);
  return {left, bottom, right - left, top - bottom};
}

namespace {

// A piece that moves (a body of its own or under a moving parent) keeps its picture.
bool isFixed(eng::GameObject* o) {
  for (; o; o = o->parent())
    if (auto* rb = o->getComponent<eng::Rigidbody2D>())
      if (rb->bodyType() != eng::RigidbodyType2D::Static) return false;
  return true;
}

}  // namespace

void ReachViewEdge::lateUpdate() {
  const eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  eng::Rect view = cam->viewRect();
  if (captured_ && view == lastView_) return;
  lastView_ = view;
  apply(cam->worldRect(), view);
}

void ReachViewEdge::apply(eng::Rect field, eng::Rect view) {
  auto* sr = gameObject()->getComponent<eng::SpriteRenderer>();
  const eng::Sprite* sprite = sr ? sr->sprite.get() : nullptr;
  if (!sprite || sr->drawMode == eng::DrawMode::Simple) return;
  if (!captured_) {
    captured_ = true;
    baseSize_ = sr->size;
    baseOffset_ = sr->offset;
    fixed_ = isFixed(gameObject());
  }
  if (!fixed_) return;
  // Turned pieces would grow along their own axes, not the view's: they keep their picture.
  float turn = std::fmod(std::fabs(transform().rotation()), 360.0f);
  eng::Vec3 scale = transform().lossyScale();
  if ((turn > 0.01f && turn < 359.99f) || scale.x == 0 || scale.y == 0) return;

  eng::Vec3 at = transform().position();
  eng::Vec2 pivot = sprite->pivot;
  // The picture's corners in local units, then in the world (a negative scale mirrors).
  float lx0 = baseOffset_.x - pivot.x * baseSize_.x, lx1 = lx0 + baseSize_.x;
  float ly0 = baseOffset_.y - pivot.y * baseSize_.y, ly1 = ly0 + baseSize_.y;
  float wx0 = at.x + std::min(lx0 * scale.x, lx1 * scale.x);
  float wx1 = at.x + std::max(lx0 * scale.x, lx1 * scale.x);
  float wy0 = at.y + std::min(ly0 * scale.y, ly1 * scale.y);
  float wy1 = at.y + std::max(ly0 * scale.y, ly1 * scale.y);
  eng::Rect grown = reach({wx0, wy0, wx1 - wx0, wy1 - wy0}, field, view);

  // Back to local units: the new corners, then the size and the offset that draw them.
  float ax = (grown.x - at.x) / scale.x, bx = (grown.xMax() - at.x) / scale.x;
  float ay = (grown.y - at.y) / scale.y, by = (grown.yMax() - at.y) / scale.y;
  eng::Vec2 size{std::fabs(bx - ax), std::fabs(by - ay)};
  sr->size = size;
  sr->offset = {std::min(ax, bx) + pivot.x * size.x, std::min(ay, by) + pivot.y * size.y};
}

}  // namespace douse
