/*
 * Works out a UI object's rect and local position from its anchors, pivot and size against the
 * parent's rect. Reading goes through resolve(), which climbs the parents first and then calls
 * place() on the way back down; the layout pass uses resolveUnder() to skip the climb. The cached
 * results are mutable, so const getters may move the Transform and update anchoredPosition_. A
 * root canvas ends the climb by taking the screen's size. Public fields can be set freely, as
 * place() compares them with the values it last used.
 */
#include "platform/ui/rect_transform.h"

#include "platform/render/screen.h"
#include "platform/scene/type_builder.h"
#include "platform/ui/canvas.h"

namespace eng {

ENG_COMPONENT(RectTransform, "RectTransform");

void RectTransform::reflect(TypeBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition_,
             &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform& RectTransform::on(GameObject* o) {
  if (auto* rt = o->getComponent<RectTransform>()) return *rt;
  return *o->addComponent<RectTransform>();
}

// The first resolve() overwrites the Transform, so the position is saved and put back for the
// second to adopt. With the reference point at 0, anchoredPosition 10 and a local x of 50, the
// first writes 10, and the second sees a move of 40 and ends at 50.
void RectTransform::awake() {
  Vec3 lp = transform().localPosition();
  if (lp.x != 0 || lp.y != 0) {
    resolve();  // places it from anchoredPosition first, so that the move below is adopted
    transform().setLocalPosition(lp);
  }
  resolve();
}

// Without a parent rect the anchor box shrinks to a point at the origin, so anchoredPosition is
// the local position and sizeDelta the whole size.
Rect RectTransform::parentRect() const {
  GameObject* p = gameObject()->parent();
  if (!p) return {};
  const RectTransform* prt = p->getComponent<RectTransform>();
  if (!prt) return {};
  prt->resolve();
  return prt->rect_;
}

void RectTransform::resolve() const {
  const Canvas* canvas = gameObject()->getComponent<Canvas>();
  if (canvas && canvas->enabled() && canvas->isRootCanvas()) {
    // A root canvas covers the screen: its rect and pose are not its own to choose.
    Transform& t = transform();
    Vec2 s = Screen::size();
    Vec3 want{s.x / 2, s.y / 2, t.position().z};
    if (t.position().xy() != want.xy()) t.setPosition(want);
    if (t.rotation() != 0) t.setRotation(0);
    if (t.localScale() != Vec3{1, 1, 1}) t.setLocalScale({1, 1, 1});
    rect_ = {-s.x / 2, -s.y / 2, s.x, s.y};
    written_ = t.localPosition().xy();
    placed_ = true;
    // These inputs did not come from place(), so if the object stops being a root canvas its next
    // placement must be worked out afresh.
    lastValid_ = false;
    return;
  }
  place(parentRect());
}

void RectTransform::resolveUnder(const RectTransform* parent) const {
  const Canvas* canvas = gameObject()->getComponent<Canvas>();
  if (canvas && canvas->enabled() && canvas->isRootCanvas()) {
    resolve();
    return;
  }
  // The parent's rect is read without resolving it, so calling this before the parent is placed
  // would use an old rect.
  place(parent ? parent->rect_ : Rect{});
}

void RectTransform::place(const Rect& pr) const {
  Transform& t = transform();
  Vec3 lp = t.localPosition();
  // The local position is among the inputs so that a move made through the Transform defeats the
  // early return.
  Inputs now{pr, anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition_, lp.xy()};
  if (lastValid_ && now == last_) return;
  ++placements_;
  Vec2 boxMin{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
  Vec2 boxMax{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
  Vec2 box = boxMax - boxMin;
  Vec2 sz = box + sizeDelta;
  // The reference point lies at the pivot's fraction of the anchor box: a box from -200 to 200
  // with pivot x 0.25 gives -100.
  Vec2 ref{boxMin.x + box.x * pivot.x, boxMin.y + box.y * pivot.y};
  // A position other than the one written last is an outside move, and its difference goes into
  // anchoredPosition_. Before the first placement written_ means nothing, hence the placed_ check.
  if (placed_ && (lp.x != written_.x || lp.y != written_.y))
    anchoredPosition_ += lp.xy() - written_;
  Vec2 want = ref + anchoredPosition_;
  if (lp.x != want.x || lp.y != want.y) t.setLocalPosition({want.x, want.y, lp.z});
  written_ = want;
  placed_ = true;
  rect_ = {-pivot.x * sz.x, -pivot.y * sz.y, sz.x, sz.y};
  // Stores the position just written, not the one read, so that the next call finds its inputs
  // equal.
  last_ = {pr, anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition_, want};
  lastValid_ = true;
}

Vec2 RectTransform::anchoredPosition() const {
  resolve();
  return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
  resolve();  // take in any move of the Transform first, so that this one wins
  anchoredPosition_ = p;
  resolve();
}

Vec2 RectTransform::offsetMin() const {
  resolve();
  return anchoredPosition_ - Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
  resolve();
  return anchoredPosition_ + Vec2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower-left corner and leaves the upper-right in place. With pivot 0.5, sizeDelta 100
// and anchoredPosition 0, going from -50 to -30 makes the size 80 and the position 10, so the
// other edge stays at 50. The offsetMin() call also brings anchoredPosition_ up to date before it
// is used.
void RectTransform::setOffsetMin(Vec2 v) {
  Vec2 d = v - offsetMin();
  sizeDelta -= d;
  setAnchoredPosition(anchoredPosition_ + Vec2{d.x * (1 - pivot.x), d.y * (1 - pivot.y)});
}

// The mirror case: the position shifts by the pivot's share of the change, which keeps the
// lower-left corner still.
void RectTransform::setOffsetMax(Vec2 v) {
  Vec2 d = v - offsetMax();
  sizeDelta += d;
  setAnchoredPosition(anchoredPosition_ + Vec2{d.x * pivot.x, d.y * pivot.y});
}

void RectTransform::stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {-2 * inset, -2 * inset};
  setAnchoredPosition({0, 0});
}

// With anchors spanning a parent 400 wide, a size of 300 stores a sizeDelta of -100.
void RectTransform::setSize(Vec2 size) {
  Rect pr = parentRect();
  Vec2 box{pr.width * (anchorMax.x - anchorMin.x), pr.height * (anchorMax.y - anchorMin.y)};
  sizeDelta = size - box;
  resolve();
}

Rect RectTransform::rect() const {
  resolve();
  return rect_;
}

Vec2 RectTransform::size() const {
  Rect r = rect();
  return {r.width, r.height};
}

void RectTransform::worldCorners(Vec2 out[4]) const {
  // The rect is read before the matrix because resolving it may move the Transform.
  Rect r = rect();
  const Affine2& m = transform().localToWorld();
  out[0] = m.apply({r.x, r.y});
  out[1] = m.apply({r.xMax(), r.y});
  out[2] = m.apply({r.xMax(), r.yMax()});
  out[3] = m.apply({r.x, r.yMax()});
}

Rect RectTransform::worldRect() const {
  Vec2 c[4];
  worldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::worldCenter() const {
  Rect r = rect();
  return transform().localToWorld().apply(r.center());
}

// Takes the point back into local space, so rotation needs no special case; a matrix that flattens
// the rect has no inverse and counts as a miss.
bool RectTransform::containsWorldPoint(Vec2 p) const {
  Rect r = rect();
  const Affine2& m = transform().localToWorld();
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;  // scaled to nothing
  return r.contains(m.inverse().apply(p));
}

}  // namespace eng
