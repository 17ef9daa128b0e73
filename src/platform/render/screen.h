#pragma once
// The game screen: the portrait view the game is laid out for, in pixels, origin at the
// bottom-left. The window shows it scaled and letterboxed.

#include "platform/base/math.h"

namespace eng {

class Screen {
 public:
  static int width();
  static int height();
  static void setSize(int width, int height);
  static Vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
  /// The part of the screen clear of cut-outs, in screen pixels (bottom-left origin).
  /// Desktop has none: the whole screen unless insets are set (--safe-area).
  static Rect safeArea();
  static void setSafeInsets(float left, float top, float right, float bottom);
};

/// Where a game screen of `game` size sits inside a window of `window` size: scaled to fit,
/// centred, with bars on the two other sides. In window pixels, origin at the top-left.
Rect letterbox(Vec2 game, Vec2 window);
/// A window point (top-left origin, y down) to game-screen pixels (bottom-left origin).
Vec2 windowToScreen(Vec2 windowPoint, Vec2 game, Vec2 window);

}  // namespace eng
