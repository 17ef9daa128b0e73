/*
 * Measures and places the children of layout groups, and sizes objects to their content.
 * preferredSize and arrange both start from layoutChildren, so they count the same children;
 * arrange then hands each child's corner and size to place, which writes the RectTransform. All
 * positions are in the group's local space with y upwards, so rows go down by subtracting. A
 * fitter reads preferredSizeOf and changes only its own object's rect.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/type_builder.h"
#include "platform/ui/ui_layout.h"

ENG_ENUM_NAMES(eng::FitMode, {"Unconstrained", eng::FitMode::Unconstrained},
               {"PreferredSize", eng::FitMode::PreferredSize});

namespace eng {

ENG_COMPONENT(VerticalLayoutGroup, "VerticalLayoutGroup");
ENG_COMPONENT(GridLayoutGroup, "GridLayoutGroup");
ENG_COMPONENT(ContentSizeFitter, "ContentSizeFitter");

void FieldCodec<RectOffset>::read(const JsonNode& n, RectOffset& v, FieldReader&) {
  if (n.isNumber()) {
    float f = n.asFloat();
    v = {f, f, f, f};
    return;
  }
  if (!n.isArray() || n.size() != 4)
    n.fail("expected [left, right, top, bottom] or a number, found " + n.describe());
  v = {n[0].asFloat(), n[1].asFloat(), n[2].asFloat(), n[3].asFloat()};
}

void FieldCodec<RectOffset>::write(const RectOffset& v, JsonWriter& w) {
  w.beginArray();
  w.number(v.left);
  w.number(v.right);
  w.number(v.top);
  w.number(v.bottom);
  w.endArray();
}

void LayoutGroup::awake() {
  RectTransform::on(gameObject());
}

// Inactive children, those being destroyed and those without a RectTransform take up neither room
// nor spacing.
std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
  std::vector<RectTransform*> out;
  for (GameObject* c : gameObject()->children())
    if (c->activeSelf() && !c->isDestroying())
      if (RectTransform* rt = c->getComponent<RectTransform>()) out.push_back(rt);
  return out;
}

// Asks for the preferred size directly, so the result does not depend on whether the child's own
// fit has run yet. A disabled fitter is ignored, and an unconstrained axis keeps the current size.
Vec2 LayoutGroup::childSize(RectTransform* child) {
  Vec2 size = child->size();
  if (auto* f = child->gameObject()->getComponent<ContentSizeFitter>(); f && f->enabled()) {
    Vec2 pref = preferredSizeOf(child->gameObject());
    if (f->horizontalFit == FitMode::PreferredSize) size.x = pref.x;
    if (f->verticalFit == FitMode::PreferredSize) size.y = pref.y;
  }
  return size;
}

// With both anchors on the top-left corner, sizeDelta is the size itself and anchoredPosition is
// the pivot's offset from that corner. Anchors and size are written before the position is read,
// because that read resolves the child. Values that already match are not written again.
void LayoutGroup::place(RectTransform* child, float left, float top, Vec2 size) const {
  Rect r = RectTransform::on(gameObject()).rect();
  Vec2 corner{0, 1};
  if (child->anchorMin != corner || child->anchorMax != corner) {
    child->anchorMin = child->anchorMax = corner;
  }
  if (child->sizeDelta != size) child->sizeDelta = size;
  Vec2 pv = child->pivot;
  // For a group with x -100 and top 50, a 40x20 child with a centred pivot at left -90, top 40
  // gets (-90 + 20 + 100, 40 - 10 - 50) = (30, -20).
  Vec2 at{left + pv.x * size.x - r.x, top - (1 - pv.y) * size.y - r.yMax()};
  if (child->anchoredPosition() != at) child->setAnchoredPosition(at);
}

void VerticalLayoutGroup::reflect(TypeBuilder<VerticalLayoutGroup>& t) {
  reflectGroup(t);
  t.field("spacing", &VerticalLayoutGroup::spacing)
      .field("expandChildWidth", &VerticalLayoutGroup::expandChildWidth);
}

Vec2 VerticalLayoutGroup::preferredSize() {
  float w = 0, h = 0;
  auto kids = layoutChildren();
  for (RectTransform* c : kids) {
    Vec2 s = childSize(c);
    w = std::max(w, s.x);
    h += s.y;
  }
  // Spacing lies only between children: heights 30 and 50 with spacing 10 and padding 5 above and
  // below ask for 100.
  if (kids.size() > 1) h += spacing * static_cast<float>(kids.size() - 1);
  return {padding.left + padding.right + w, padding.top + padding.bottom + h};
}

void VerticalLayoutGroup::arrange() {
  Rect r = RectTransform::on(gameObject()).rect();
  float innerW = r.width - padding.left - padding.right;
  float innerH = r.height - padding.top - padding.bottom;
  auto kids = layoutChildren();
  std::vector<Vec2> sizes;
  float total = 0;
  for (RectTransform* c : kids) {
    Vec2 s = childSize(c);
    // The group's inner width wins here even over a width the child's fitter asks for.
    if (expandChildWidth) s.x = innerW;
    sizes.push_back(s);
    total += s.y;
  }
  if (kids.size() > 1) total += spacing * static_cast<float>(kids.size() - 1);
  Vec2 f = anchorFraction(childAlignment);
  // A fraction of 1 starts the column at the top; 0 lowers it by all the spare height. If the
  // children are taller than the inner rect, the spare height is negative and a top-aligned column
  // runs out below.
  float top = r.yMax() - padding.top - (innerH - total) * (1 - f.y);
  for (size_t i = 0; i < kids.size(); ++i) {
    float left = r.x + padding.left + (innerW - sizes[i].x) * f.x;
    place(kids[i], left, top, sizes[i]);
    top -= sizes[i].y + spacing;
  }
}

void GridLayoutGroup::reflect(TypeBuilder<GridLayoutGroup>& t) {
  reflectGroup(t);
  t.field("cellSize", &GridLayoutGroup::cellSize)
      .field("spacing", &GridLayoutGroup::spacing)
      .field("columns", &GridLayoutGroup::columns);
}

int GridLayoutGroup::columnCount() const {
  if (columns > 0) return columns;
  float innerW = RectTransform::on(gameObject()).rect().width - padding.left - padding.right;
  float step = cellSize.x + spacing.x;
  // The last cell needs no gap after it, so one spacing is added to the width first: 320 wide with
  // cells of 100 and spacing 10 gives 330 / 110 = 3. The small addition keeps a rounding error
  // just under 3 from losing a column. A cell wider than the group still gets one column.
  return step > 0 ? std::max(1, static_cast<int>(std::floor((innerW + spacing.x) / step + 1e-4f)))
                  : 1;
}

Vec2 GridLayoutGroup::preferredSize() {
  int n = static_cast<int>(layoutChildren().size());
  // Asks for no more columns than there are children. With no children the width is still one
  // cell, but the height is only padding.
  int cols = std::max(1, std::min(columnCount(), std::max(n, 1)));
  int rows = n > 0 ? (n + columnCount() - 1) / columnCount() : 0;
  float w = cols * cellSize.x + (cols - 1) * spacing.x;
  float h = rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0;
  return {padding.left + padding.right + w, padding.top + padding.bottom + h};
}

void GridLayoutGroup::arrange() {
  Rect r = RectTransform::on(gameObject()).rect();
  auto kids = layoutChildren();
  int n = static_cast<int>(kids.size());
  if (n == 0) return;
  int cols = columnCount();
  // Aligns by the columns in use, so two children in a four-column grid are centred as a pair.
  // Rows round up: 7 children in 3 columns give (7 + 2) / 3 = 3.
  int used = std::min(cols, n), rows = (n + cols - 1) / cols;
  float blockW = used * cellSize.x + (used - 1) * spacing.x;
  float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  float innerW = r.width - padding.left - padding.right;
  float innerH = r.height - padding.top - padding.bottom;
  Vec2 f = anchorFraction(childAlignment);
  float left = r.x + padding.left + (innerW - blockW) * f.x;
  float top = r.yMax() - padding.top - (innerH - blockH) * (1 - f.y);
  for (int i = 0; i < n; ++i) {
    int row = i / cols, col = i % cols;
    place(kids[static_cast<size_t>(i)], left + col * (cellSize.x + spacing.x),
          top - row * (cellSize.y + spacing.y), cellSize);
  }
}

void ContentSizeFitter::reflect(TypeBuilder<ContentSizeFitter>& t) {
  t.field("horizontalFit", &ContentSizeFitter::horizontalFit)
      .field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::awake() {
  RectTransform::on(gameObject());
}

void ContentSizeFitter::fit() {
  if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
  RectTransform& rt = RectTransform::on(gameObject());
  Vec2 size = rt.size(), pref = preferredSizeOf(gameObject());
  // An unconstrained axis gets its present size back, so setSize leaves its extent as it was.
  Vec2 want{horizontalFit == FitMode::PreferredSize ? pref.x : size.x,
            verticalFit == FitMode::PreferredSize ? pref.y : size.y};
  if (want != size) rt.setSize(want);
}

}  // namespace eng
