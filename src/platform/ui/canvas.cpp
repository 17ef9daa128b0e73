/*
 * Draws a canvas's object tree and finds the graphic under a point in it. Drawing goes parent
 * first and children in order, carrying the matrix, the group alpha and the clip down; hit testing
 * walks the same tree in reverse, so what was drawn last is found first. Both use scan() to pick
 * the enabled parts of an object, and both stop at a nested canvas that draws separately, which
 * the renderer and the event system reach through its own registration. The group functions at the
 * end cover the ancestors above the point where a walk starts.
 */
#include "platform/ui/canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/scene/type_builder.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_layout.h"

ENG_ENUM_NAMES(eng::RenderMode, {"ScreenSpaceOverlay", eng::RenderMode::ScreenSpaceOverlay},
               {"ScreenSpaceCamera", eng::RenderMode::ScreenSpaceCamera});

namespace eng {

ENG_COMPONENT(Canvas, "Canvas");
ENG_COMPONENT(CanvasGroup, "CanvasGroup");
ENG_COMPONENT(RectMask, "RectMask");

namespace {

// Raised on each enable, so canvases get distinct numbers starting at 1.
uint64_t gCanvasSequence = 0;

// The parts of one object that drawing and hit testing look at.
struct Parts {
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  RectMask* mask = nullptr;
  Button* button = nullptr;
  std::vector<Graphic*> graphics;
};

// Disabled and dying components count as absent. Graphics are kept in component order, which is
// their drawing order; of several canvases, groups, masks or buttons on one object, the last one
// is used.
void scan(const GameObject* o, Parts& p) {
  for (const auto& owned : o->components()) {
    Component* c = owned.get();
    if (!c->enabled() || c->isDestroying()) continue;
    if (auto* g = c->as<Graphic>())
      p.graphics.push_back(g);
    else if (auto* cv = c->as<Canvas>())
      p.canvas = cv;
    else if (auto* cg = c->as<CanvasGroup>())
      p.group = cg;
    else if (auto* m = c->as<RectMask>())
      p.mask = m;
    else if (auto* b = c->as<Button>())
      p.button = b;
  }
}

Affine2 localMatrix(const Transform& t) {
  return Affine2::trs(t.localPosition().xy(), t.localRotation(), t.localScale().xy());
}

// The state of one drawing pass. clip is the pixel rectangle in force at the current node; node()
// narrows it for a mask's children and puts it back afterwards.
struct DrawWalk {
  RenderContext& ctx;
  SDL_Rect clip;

  // root marks the canvas's own object: it takes its full world matrix, as no parent matrix was
  // built for it, and it is exempt from the check that skips separate canvases.
  void node(GameObject* o, const Affine2& parentWorld, float alpha, bool root) {
    if (!o->activeInHierarchy()) return;
    Parts p;
    scan(o, p);
    if (!root && p.canvas && p.canvas->drawsSeparately()) return;
    Affine2 world =
        root ? o->transform().localToWorld() : parentWorld * localMatrix(o->transform());
    if (p.button) {
      float s = p.button->visualScale();
      // Multiplied on the right, so the squash scales around the object's own origin and carries
      // on to its children, while the Transform keeps its values.
      if (s != 1) world = world * Affine2{s, 0, 0, s, 0, 0};
    }
    // A group of alpha 0.4 under an inherited 0.5 gives 0.2, or 0.4 when it ignores the groups
    // above.
    if (p.group) alpha = (p.group->ignoreParentGroups ? 1 : alpha) * p.group->alpha;
    if (alpha <= 0) return;
    Affine2 toPixel = ctx.pixelFromScreen() * world;
    for (Graphic* g : p.graphics) {
      UiDraw d{ctx, toPixel, alpha};
      g->draw(d);
    }
    SDL_Rect saved = clip;
    bool masked = false;
    // The object's own graphics are already drawn, so the mask clips only the children. All four
    // corners are needed because a rotated rect is clipped to its bounding box.
    if (p.mask) {
      Rect r = RectTransform::on(o).rect();
      Vec2 c[4] = {toPixel.apply({r.x, r.y}), toPixel.apply({r.xMax(), r.y}),
                   toPixel.apply({r.xMax(), r.yMax()}), toPixel.apply({r.x, r.yMax()})};
      float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
      for (const Vec2& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
      }
      // Rounds the edges and subtracts, rather than rounding the size: 10.4 to 20.6 becomes 10 to
      // 21, a width of 11, so masks that share an edge meet on the same pixel.
      SDL_Rect want{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                    static_cast<int>(std::lround(x1) - std::lround(x0)),
                    static_cast<int>(std::lround(y1) - std::lround(y0))};
      // Intersecting with the clip in force means a nested mask can only narrow it. The early
      // return is reached before clip changes, so there is nothing to restore.
      SDL_Rect both{};
      if (!SDL_IntersectRect(&clip, &want, &both)) return;  // nothing of the children shows
      clip = both;
      ctx.setClip(&clip);
      masked = true;
    }
    for (GameObject* child : o->children()) node(child, world, alpha, false);
    // The siblings drawn next must see the clip that held before this mask.
    if (masked) {
      clip = saved;
      ctx.setClip(&clip);
    }
  }
};

// Children are tried before the object's own graphics, and both lists from the back, to mirror the
// drawing order.
Graphic* hitNode(GameObject* o, Vec2 p, bool root) {
  if (!o->activeInHierarchy()) return nullptr;
  Parts parts;
  scan(o, parts);
  if (!root && parts.canvas && parts.canvas->drawsSeparately()) return nullptr;
  if (parts.group && !parts.group->blocksRaycasts) return nullptr;
  // A point outside the mask rules out the children only; the object's own graphics are still
  // tested below.
  if (!parts.mask || RectTransform::on(o).worldRect().contains(p)) {
    const auto& kids = o->children();
    for (size_t i = kids.size(); i-- > 0;)
      if (Graphic* g = hitNode(kids[i], p, false)) return g;
  }
  for (size_t i = parts.graphics.size(); i-- > 0;) {
    Graphic* g = parts.graphics[i];
    if (g->raycastTarget && g->hitTest(p)) return g;
  }
  return nullptr;
}

}  // namespace

void Canvas::reflect(TypeBuilder<Canvas>& t) {
  t.field("renderMode", &Canvas::renderMode)
      .field("sortingLayer", &Canvas::sortingLayer)
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("overrideSorting", &Canvas::overrideSorting);
}

void CanvasGroup::reflect(TypeBuilder<CanvasGroup>& t) {
  t.field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void RectMask::reflect(TypeBuilder<RectMask>&) {}
void RectMask::awake() {
  RectTransform::on(gameObject());
}

bool Canvas::isRootCanvas() const {
  for (GameObject* o = gameObject()->parent(); o; o = o->parent())
    if (Canvas* c = o->getComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

bool Canvas::drawsSeparately() const {
  return overrideSorting || isRootCanvas();
}

// Does not stop at the first canvas found: with enabled canvases A over B over C, asking C gives
// A.
const Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  for (GameObject* o = gameObject()->parent(); o; o = o->parent())
    if (Canvas* c = o->getComponent<Canvas>(); c && c->enabled()) root = c;
  return root;
}

Canvas* Canvas::rootCanvas() {
  // as_const selects the const overload; without it this method would call itself.
  return const_cast<Canvas*>(std::as_const(*this).rootCanvas());
}

RenderMode Canvas::effectiveRenderMode() const {
  return rootCanvas()->renderMode;
}

void Canvas::awake() {
  RectTransform::on(gameObject());
}

// Enabling again takes a new sequence number, so on a full tie the canvas enabled last is in front
// for hit testing.
void Canvas::onEnable() {
  sequence_ = ++gCanvasSequence;
  Renderer::get().add(this);
  EventSystem::get().addCanvas(this);
}

void Canvas::onDisable() {
  if (Renderer* r = Renderer::find()) r->remove(this);
  if (EventSystem* e = EventSystem::find()) e->removeCanvas(this);
}

SortKey Canvas::sortKey() const {
  // The mode comes from the root canvas. In overlay mode the sortingLayer field and the z position
  // play no part.
  if (effectiveRenderMode() == RenderMode::ScreenSpaceOverlay)
    return {kOverlayLayer, sortingOrder, 0};
  return {sortingLayer.index(), sortingOrder, transform().position().z};
}

void Canvas::render(RenderContext& ctx) {
  if (!drawsSeparately()) return;
  // Layout starts at the root canvas even when a nested one is rendered.
  layoutTree(rootCanvas()->gameObject());
  DrawWalk walk{ctx, {}};
  bool clipping = ctx.clip() != nullptr;
  if (clipping) {
    walk.clip = *ctx.clip();
  } else {
    SDL_GetRendererOutputSize(ctx.sdl, &walk.clip.w, &walk.clip.h);
  }
  SDL_Rect outer = walk.clip;
  GameObject* o = gameObject();
  // Starts at the parent because node() applies the object's own group itself; starting at the
  // object would turn an alpha of 0.5 into 0.25.
  walk.node(o, {}, groupAlphaOf(o->parent()), true);
  ctx.setClip(clipping ? &outer : nullptr);
}

// Does no layout of its own, so rects must be current before the call. The groups above are
// checked here and those from this object down in hitNode().
Graphic* Canvas::raycast(Vec2 screen) {
  if (!drawsSeparately() || !gameObject()->activeInHierarchy()) return nullptr;
  if (!groupsBlockRaycasts(gameObject()->parent())) return nullptr;
  return hitNode(gameObject(), screen, true);
}

// Null gives 1, which is the case for a canvas without a parent.
float groupAlphaOf(const GameObject* o) {
  float a = 1;
  for (; o; o = o->parent()) {
    if (CanvasGroup* g = o->getComponent<CanvasGroup>(); g && g->enabled()) {
      a *= g->alpha;
      if (g->ignoreParentGroups) break;
    }
  }
  return a;
}

// A group's own switch is read before ignoreParentGroups ends the climb, so such a group can still
// lock what it holds.
bool groupsAllowInteraction(const GameObject* o) {
  for (; o; o = o->parent()) {
    if (CanvasGroup* g = o->getComponent<CanvasGroup>(); g && g->enabled()) {
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) break;
    }
  }
  return true;
}

bool groupsBlockRaycasts(const GameObject* o) {
  for (; o; o = o->parent()) {
    if (CanvasGroup* g = o->getComponent<CanvasGroup>(); g && g->enabled()) {
      if (!g->blocksRaycasts) return false;
      if (g->ignoreParentGroups) break;
    }
  }
  return true;
}

}  // namespace eng
