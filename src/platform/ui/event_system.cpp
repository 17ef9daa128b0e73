/*
 * Turns the pointer state into button presses, clicks and list drags, once per frame from an
 * engine hook. Canvases register themselves while enabled; a ray asks them front to back, and the
 * graphic it hits is traced up its parents to a button and a scroll list. Rects must be laid out
 * before any hit test, so process() and raycast() do that first. pressed_, scroll_ and pressAt_
 * last from the press to the release, and tracking_ tells whether such a gesture is running.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/input/screen_locator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_layout.h"

namespace eng {
namespace {

// Before tweens, so that a click's tween starts from this frame's state.
constexpr int kHookOrder = -50;
// Above the world camera's answer.
constexpr int kLocatorPriority = 100;

// The nearest active button decides alone: if it is not interactable the result is null, and a
// button further up does not get the press in its place.
Button* interactableButtonOf(Graphic* g) {
  if (!g) return nullptr;
  for (GameObject* o = g->gameObject(); o; o = o->parent()) {
    if (Button* b = o->getComponent<Button>(); b && b->isActiveAndEnabled())
      return b->isInteractable() ? b : nullptr;
  }
  return nullptr;
}

ScrollRect* scrollOf(Graphic* g) {
  if (!g) return nullptr;
  for (GameObject* o = g->gameObject(); o; o = o->parent())
    if (ScrollRect* s = o->getComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
  return nullptr;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
  hook_ = engine_.addHook(
      Engine::Phase::AfterUpdate, [this] { process(); }, kHookOrder);
  locator_ = addScreenLocator(
      [](GameObject* o) -> std::optional<Vec2> {
        // Without a rect or an active canvas there is no answer here. Layout runs before the
        // centre is read so that the point is current.
        RectTransform* rt = o->getComponent<RectTransform>();
        Canvas* c = rt ? o->getComponentInParent<Canvas>() : nullptr;
        if (!c || !c->isActiveAndEnabled()) return std::nullopt;
        layoutTree(c->rootCanvas()->gameObject());
        return rt->worldCenter();
      },
      kLocatorPriority);
}

EventSystem::~EventSystem() {
  // The hook's callback holds this object, so it must not outlive it.
  engine_.removeHook(hook_);
  removeScreenLocator(locator_);
}

Button* EventSystem::pressedButton() const {
  return pressed_.get();
}

EventSystem& EventSystem::get() {
  return Engine::get().service<EventSystem>();
}
EventSystem* EventSystem::find() {
  return Engine::exists() ? Engine::get().findService<EventSystem>() : nullptr;
}

bool EventSystem::isPointerOverUI() {
  EventSystem* e = find();
  return e && e->raycast(Input::pointerPosition()) != nullptr;
}

// Adding a canvas twice keeps one entry. The list holds plain pointers, so a canvas has to be
// removed before it is destroyed.
void EventSystem::addCanvas(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void EventSystem::removeCanvas(Canvas* c) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}

std::vector<Canvas*> EventSystem::canvasesFrontToBack() const {
  std::vector<Canvas*> list;
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && c->drawsSeparately()) list.push_back(c);
  // The reverse of the renderer's drawing order.
  std::sort(list.begin(), list.end(), [](const Canvas* a, const Canvas* b) {
    SortKey ka = a->sortKey(), kb = b->sortKey();
    // Higher layers and orders come first, then the smaller depth, then the later sequence.
    // Overlay canvases lead because their layer index is 1 << 20.
    if (ka.layer != kb.layer) return ka.layer > kb.layer;
    if (ka.order != kb.order) return ka.order > kb.order;
    if (ka.depth != kb.depth) return ka.depth < kb.depth;
    return a->sequence() > b->sequence();
  });
  return list;
}

void EventSystem::layoutAll() {
  // Separately drawn nested canvases are in this list too, but they are laid out with their root.
  for (Canvas* c : canvasesFrontToBack())
    if (c->isRootCanvas()) layoutTree(c->gameObject());
}

Graphic* EventSystem::raycast(Vec2 screen) {
  layoutAll();
  return hitAt(screen);
}

Graphic* EventSystem::hitAt(Vec2 screen) {
  for (Canvas* c : canvasesFrontToBack())
    if (Graphic* g = c->raycast(screen)) return g;
  return nullptr;
}

Button* EventSystem::buttonAt(Vec2 screen) {
  return interactableButtonOf(raycast(screen));
}

// Press, move and release are handled in that order within one call, so a press and release
// reported in the same frame still make a click.
void EventSystem::process() {
  // Also keeps every rect current for the late updates (a scroll list's clamping).
  layoutAll();
  Vec2 pos = Input::pointerPosition();
  if (Input::pointerDown()) {
    // A new press while an old one is still held lets the old button go without a click.
    if (Button* old = pressed_.get()) old->pointerRelease();
    Graphic* hit = hitAt(pos);
    pressed_ = interactableButtonOf(hit);
    scroll_ = scrollOf(hit);
    // Set even when nothing was hit, so the release still runs the reset at the end.
    tracking_ = true;
    dragging_ = false;
    pressAt_ = pos;
    if (Button* b = pressed_.get()) b->pointerDown();
  }
  if (!tracking_) return;
  if (Input::pointerHeld() || Input::pointerUp()) {
    ScrollRect* s = scroll_.get();
    // The distance must exceed the threshold: at 10, a move of (6, 8) is exactly 10 and stays a
    // press. Once dragging, pressed_ is null, so the release cannot click.
    if (s && !dragging_ && Vec2::distance(pos, pressAt_) > dragThreshold) {
      dragging_ = true;
      if (Button* b = pressed_.get()) b->pointerRelease();
      pressed_ = nullptr;
      s->beginDrag(pressAt_);
    }
    if (s && dragging_) s->drag(pos);
    // Sliding off does not cancel the press; sliding back on shows it as pressed again. On the
    // release frame the block below decides instead.
    if (Button* b = pressed_.get(); b && !Input::pointerUp())
      b->pointerInside(interactableButtonOf(hitAt(pos)) == b);
  }
  if (Input::pointerUp()) {
    if (ScrollRect* s = scroll_.get(); s && dragging_) s->endDrag();
    if (Button* b = pressed_.get()) {
      // Tested before click(), whose listeners may move or hide what is under the pointer.
      bool over = interactableButtonOf(hitAt(pos)) == b;
      b->pointerRelease();
      if (over) b->click();
    }
    tracking_ = dragging_ = false;
    pressed_ = nullptr;
    scroll_ = nullptr;
  }
}

}  // namespace eng
