#pragma once
// The primary pointer (mouse or first touch) and the device back key (Escape on desktop).
// Positions are in screen pixels of the game view, origin at the bottom-left, y up.
// Events from the window, from scripts and from tests all go through inject*, and take
// effect at the start of the next frame.

#include <vector>

#include "platform/base/math.h"

namespace eng {

struct InputState {
  enum class EventKind { PointerDown, PointerMove, PointerUp, Back };
  struct Event {
    EventKind kind;
    Vec2 position;
  };

  bool pointerDown = false;  // pressed this frame
  bool pointerHeld = false;
  bool pointerUp = false;  // released this frame
  Vec2 pointerPosition;
  bool backDown = false;
  std::vector<Event> queued;

  /// Applies the events queued since the last frame.
  void beginFrame();
};

class Input {
 public:
  /// The primary pointer was pressed during this frame.
  static bool pointerDown();
  /// The pointer is down (also in the frame of the press).
  static bool pointerHeld();
  /// The pointer was released during this frame.
  static bool pointerUp();
  static Vec2 pointerPosition();
  /// The back key went down this frame.
  static bool backDown();

  static void injectPointerDown(Vec2 screen);
  static void injectPointerMove(Vec2 screen);
  static void injectPointerUp(Vec2 screen);
  static void injectBack();
};

}  // namespace eng
