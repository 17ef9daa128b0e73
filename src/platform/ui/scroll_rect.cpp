/*
 * Moves a content rect inside a viewport by drag, glide or direct setting, and holds it at its
 * ends. Bounds, pointer positions and velocity are all in the viewport's local space; moveContent
 * alone converts a shift into the content's parent space. A drag goes through beginDrag, drag and
 * endDrag and leaves a velocity behind, which lateUpdate then spends. overshoot gives the
 * correction that drag and clamp apply.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/scene/type_builder.h"
#include "platform/time/time.h"

namespace eng {

ENG_COMPONENT(ScrollRect, "ScrollRect");

void ScrollRect::reflect(TypeBuilder<ScrollRect>& t) {
  t.field("content", &ScrollRect::content)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical)
      .field("inertia", &ScrollRect::inertia)
      .field("decelerationRate", &ScrollRect::decelerationRate);
}

void ScrollRect::awake() {
  RectTransform::on(gameObject());
}

RectTransform* ScrollRect::view() const {
  if (RectTransform* v = viewport.get()) return v;
  return gameObject()->getComponent<RectTransform>();
}

Vec2 ScrollRect::toView(Vec2 screen) const {
  RectTransform* v = view();
  return v ? v->transform().localToWorld().inverse().apply(screen) : screen;
}

Rect ScrollRect::contentBounds() const {
  RectTransform* c = content.get();
  RectTransform* v = view();
  if (!c || !v) return {};
  Vec2 corners[4];
  c->worldCorners(corners);
  // Carrying the corners from world into viewport space lets the bounds be compared with the
  // viewport's rect even when either is scaled or rotated.
  Affine2 inv = v->transform().localToWorld().inverse();
  Vec2 p = inv.apply(corners[0]);
  float x0 = p.x, x1 = p.x, y0 = p.y, y1 = p.y;
  for (const Vec2& w : corners) {
    Vec2 q = inv.apply(w);
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Content that fits is pinned to the left or top; larger content is moved only when it leaves a
// gap at an end. With the viewport's top at 100 and tall content's top at 80, y is 20. An axis
// that is switched off gives 0.
Vec2 ScrollRect::overshoot() const {
  RectTransform* v = view();
  if (!content || !v) return {};
  Rect c = contentBounds(), r = v->rect();
  Vec2 d;
  if (horizontal) {
    if (c.width <= r.width)
      d.x = r.x - c.x;
    else if (c.x > r.x)
      d.x = r.x - c.x;
    else if (c.xMax() < r.xMax())
      d.x = r.xMax() - c.xMax();
  }
  if (vertical) {
    if (c.height <= r.height)
      d.y = r.yMax() - c.yMax();
    else if (c.yMax() < r.yMax())
      d.y = r.yMax() - c.yMax();
    else if (c.y > r.y)
      d.y = r.y - c.y;
  }
  return d;
}

void ScrollRect::moveContent(Vec2 by) {
  RectTransform* c = content.get();
  RectTransform* v = view();
  if (!c || !v || (by.x == 0 && by.y == 0)) return;
  // A shift is a direction, so applyVector is used and the matrices' translation stays out of it.
  Vec2 world = v->transform().localToWorld().applyVector(by);
  Vec2 local = world;
  if (Transform* p = c->transform().parent())
    local = p->localToWorld().inverse().applyVector(world);
  c->setAnchoredPosition(c->anchoredPosition() + local);
}

void ScrollRect::clamp() {
  Vec2 d = overshoot();
  // An axis that hit its end loses its speed; the other one glides on.
  if (d.x != 0) velocity_.x = 0;
  if (d.y != 0) velocity_.y = 0;
  moveContent(d);
}

Vec2 ScrollRect::contentPosition() const {
  RectTransform* c = content.get();
  return c ? c->anchoredPosition() : Vec2{};
}

void ScrollRect::setContentPosition(Vec2 p) {
  if (RectTransform* c = content.get()) c->setAnchoredPosition(p);
  stopMovement();
  clamp();
}

float ScrollRect::verticalNormalizedPosition() const {
  RectTransform* v = view();
  if (!content || !v) return 1;
  Rect c = contentBounds(), r = v->rect();
  if (c.height <= r.height) return 1;
  // The share of the hidden height that lies below the viewport: content 500 high in a view of
  // 200, reaching 75 below it, gives 75 / 300 = 0.25.
  return clamp01((r.y - c.y) / (c.height - r.height));
}

void ScrollRect::setVerticalNormalizedPosition(float n) {
  RectTransform* v = view();
  if (!content || !v) return;
  Rect c = contentBounds(), r = v->rect();
  stopMovement();
  // Solves the getter's formula for the content's bottom. At 1 that is 300 below the view in the
  // same example, which lines up the tops.
  if (c.height > r.height) moveContent({0, r.y - clamp01(n) * (c.height - r.height) - c.y});
  clamp();
}

float ScrollRect::horizontalNormalizedPosition() const {
  RectTransform* v = view();
  if (!content || !v) return 0;
  Rect c = contentBounds(), r = v->rect();
  if (c.width <= r.width) return 0;
  return clamp01((r.x - c.x) / (c.width - r.width));
}

void ScrollRect::setHorizontalNormalizedPosition(float n) {
  RectTransform* v = view();
  if (!content || !v) return;
  Rect c = contentBounds(), r = v->rect();
  stopMovement();
  if (c.width > r.width) moveContent({r.x - clamp01(n) * (c.width - r.width) - c.x, 0});
  clamp();
}

void ScrollRect::beginDrag(Vec2 screen) {
  if (!content) return;
  dragging_ = true;
  velocity_ = {};
  dragStart_ = toView(screen);
  Rect c = contentBounds();
  // Keeps the origin of the bounds rather than anchoredPosition, so it can be added to pointer
  // movement in the same space.
  contentAtStart_ = lastPosition_ = {c.x, c.y};
  lastTime_ = Time::unscaledTime();
}

void ScrollRect::drag(Vec2 screen) {
  if (!dragging_ || !content) return;
  Vec2 delta = toView(screen) - dragStart_;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  Rect c = contentBounds();
  // The target is measured from the start of the drag, not from the last step. After a pull past
  // an end, the content therefore stays put until the pointer has come back as far.
  moveContent(contentAtStart_ + delta - Vec2{c.x, c.y});
  Vec2 d = overshoot();
  moveContent(d);
  c = contentBounds();
  Vec2 now{c.x, c.y};
  double t = Time::unscaledTime();
  float dt = static_cast<float>(t - lastTime_);
  if (dt > 0) {
    Vec2 speed = (now - lastPosition_) / dt;
    // Blends speeds to smooth out pointer jitter: a step of 0.016 s counts for 16 percent, one of
    // 0.1 s or more replaces the old speed. A step of no time is skipped, as it would divide by
    // zero.
    velocity_ = Vec2::lerp(velocity_, speed, std::min(1.0f, dt * 10));
    if (d.x != 0) velocity_.x = 0;
    if (d.y != 0) velocity_.y = 0;
  }
  lastPosition_ = now;
  lastTime_ = t;
}

void ScrollRect::endDrag() {
  dragging_ = false;
  if (!inertia) velocity_ = {};
}

void ScrollRect::lateUpdate() {
  if (!content || dragging_) return;
  float dt = Time::unscaledDeltaTime();
  if (inertia && (velocity_.x != 0 || velocity_.y != 0) && dt > 0) {
    moveContent(velocity_ * dt);
    // Raising the rate to dt makes the slowdown independent of frame rate: two steps of half a
    // second multiply to the same 0.135 as one full second.
    float keep = std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    velocity_ *= keep;
    // Decay alone would only creep towards zero, so speeds under one unit per second end the
    // glide.
    if (std::fabs(velocity_.x) < 1) velocity_.x = 0;
    if (std::fabs(velocity_.y) < 1) velocity_.y = 0;
  }
  // Runs even without a glide, so content that shrank or was moved elsewhere is brought back to
  // its ends.
  clamp();
}

}  // namespace eng
