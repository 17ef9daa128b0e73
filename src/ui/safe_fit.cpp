#include "ui/safe_fit.h"

#include <algorithm>

#include "platform/render/screen.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace douse {

ENG_COMPONENT(SafeFit, "SafeFit");

void SafeFit::reflect(eng::TypeBuilder<SafeFit>& t) {
  t.field("clearBottom", &SafeFit::clearBottom)
      .field("margin", &SafeFit::margin)
      .field("keepBelow", &SafeFit::keepBelow);
}

namespace {

struct Bounds {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  void add(eng::Vec2 a, eng::Vec2 b) {
    if (!any) {
      x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y), x1 = std::max(a.x, b.x),
      y1 = std::max(a.y, b.y), any = true;
      return;
    }
    x0 = std::min({x0, a.x, b.x}), y0 = std::min({y0, a.y, b.y});
    x1 = std::max({x1, a.x, b.x}), y1 = std::max({y1, a.y, b.y});
  }
};

// Adds the rects below `parent` (whose RectTransform, `prt`, is placed), placed by `offset`
// and `scale` from the box's pivot. Each object is placed once, against its parent, on the
// way down. Rotation is left out: dialogs do not turn their parts.
void addChildren(const eng::GameObject* parent, const eng::RectTransform* prt, eng::Vec2 offset,
                 eng::Vec2 scale, Bounds& b) {
  for (const eng::GameObject* c : parent->children()) {
    if (!c->activeInHierarchy()) continue;
    const auto* rt = c->getComponent<eng::RectTransform>();
    if (!rt) continue;
    eng::Rect r = rt->rectUnder(prt);  // first: placing may move the Transform
    eng::Vec3 lp = c->transform().localPosition(), ls = c->transform().localScale();
    eng::Vec2 o{offset.x + lp.x * scale.x, offset.y + lp.y * scale.y};
    eng::Vec2 s{scale.x * ls.x, scale.y * ls.y};
    b.add({o.x + r.x * s.x, o.y + r.y * s.y}, {o.x + r.xMax() * s.x, o.y + r.yMax() * s.y});
    if (!c->getComponent<eng::RectMask>()) addChildren(c, rt, o, s, b);
  }
}

}  // namespace

eng::Rect SafeFit::allowedArea() const {
  eng::Rect safe = eng::Screen::safeArea();
  float x0 = safe.x + margin, x1 = safe.xMax() - margin;
  float y0 = safe.y + std::max(margin, clearBottom), y1 = safe.yMax() - margin;
  if (const eng::GameObject* above = keepBelow.get(); above && above->activeInHierarchy()) {
    if (const auto* rt = above->getComponent<eng::RectTransform>())
      y1 = std::min(y1, rt->worldRect().y - margin);
  }
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

eng::Rect SafeFit::contentBounds() const {
  Bounds b;
  const auto* rt = gameObject()->getComponent<eng::RectTransform>();
  if (rt) {
    eng::Rect r = rt->rect();
    b.add({r.x, r.y}, {r.xMax(), r.yMax()});
  }
  addChildren(gameObject(), rt, {0, 0}, {1, 1}, b);
  return {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
}

void SafeFit::start() {
  designed_ = eng::RectTransform::on(gameObject()).anchoredPosition();
  started_ = true;
  apply();
}

void SafeFit::lateUpdate() {
  if (started_) apply();
}

void SafeFit::apply() {
  eng::RectTransform& rt = eng::RectTransform::on(gameObject());
  eng::Transform& t = transform();
  // The scale as the animation left it: unchanged since the last fit, it is that fit's base.
  eng::Vec3 s = t.localScale();
  eng::Vec3 base = s.x == written_ ? eng::Vec3{s.x / fit_, s.y / fit_, s.z} : s;

  eng::Rect area = allowedArea(), box = contentBounds();
  eng::Vec2 now = rt.anchoredPosition();
  eng::Vec3 wp = t.position();
  // The same reads as a fit that wrote nothing give the same fit: nothing to do.
  Reads reads{area, box, s, wp, now, designed_};
  if (settled_ && reads == settledOn_) return;
  ++fits_;
  float fit = 1;
  if (box.width > 0) fit = std::min(fit, area.width / box.width);
  if (box.height > 0) fit = std::min(fit, area.height / box.height);
  fit = std::max(fit, 0.1f);

  // Where the pivot would sit at the designed position, then moved in from the edges.
  eng::Vec2 pivot{wp.x - (now.x - designed_.x), wp.y - (now.y - designed_.y)};
  auto shift = [](float lo, float hi, float min, float max) {
    if (hi - lo > max - min) return (min + max) / 2 - (lo + hi) / 2;
    if (lo < min) return min - lo;
    if (hi > max) return max - hi;
    return 0.0f;
  };
  eng::Vec2 d{shift(pivot.x + box.x * fit, pivot.x + box.xMax() * fit, area.x, area.xMax()),
              shift(pivot.y + box.y * fit, pivot.y + box.yMax() * fit, area.y, area.yMax())};
  eng::Vec2 want{designed_.x + d.x, designed_.y + d.y};
  bool moved = want.x != now.x || want.y != now.y;
  if (moved) rt.setAnchoredPosition(want);

  fit_ = fit;
  written_ = base.x * fit;
  eng::Vec3 next{base.x * fit, base.y * fit, base.z};
  bool scaled = next.x != s.x || next.y != s.y;
  if (scaled) t.setLocalScale(next);
  settled_ = !moved && !scaled;
  settledOn_ = reads;
}

}  // namespace douse
