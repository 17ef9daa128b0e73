#pragma once
// Pointer events for the UI. Each frame (after the updates, before tweens) it finds the
// topmost ray-catching graphic under the pointer: canvases front to back, and in each the
// last drawn first, through rotation and scale, skipping what canvas groups without
// blocksRaycasts hold and what a RectMask hides. A press goes to the nearest Button above
// that graphic, and a click comes when the pointer is released over the same button. A
// press that moves more than dragThreshold over a ScrollRect drags the list and cancels
// the button press.
//
// It also lets scripts tap UI objects by path: their screen point is the centre of their
// rect.

#include <vector>

#include "platform/base/math.h"
#include "platform/base/object.h"
#include "platform/engine_service.h"

namespace eng {

class Button;
class Canvas;
class Graphic;
class ScrollRect;

class EventSystem : public EngineService {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem() override;

  static EventSystem& get();
  static EventSystem* find();

  /// Whether the pointer is over a graphic that catches rays: the game ignores taps on
  /// the world then.
  static bool isPointerOverUI();

  /// The topmost ray-catching graphic at a screen point; null when none.
  Graphic* raycast(Vec2 screen);
  /// The button under a screen point that would take a press (interactable); null if none.
  Button* buttonAt(Vec2 screen);

  /// Screen pixels the pointer may move before a press over a scroll list becomes a drag.
  float dragThreshold = 10;
  Button* pressedButton() const;
  bool isDragging() const { return dragging_; }

  void addCanvas(Canvas* c);
  void removeCanvas(Canvas* c);
  /// Canvases that draw on their own, front to back.
  std::vector<Canvas*> canvasesFrontToBack() const;
  /// Lays out every canvas now.
  void layoutAll();

 private:
  void process();
  /// raycast without laying out first.
  Graphic* hitAt(Vec2 screen);

  Engine& engine_;
  int hook_ = 0;
  int locator_ = 0;
  std::vector<Canvas*> canvases_;
  bool tracking_ = false;
  bool dragging_ = false;
  Vec2 pressAt_;
  Ref<Button> pressed_;
  Ref<ScrollRect> scroll_;
};

}  // namespace eng
