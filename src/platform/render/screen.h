#pragma once
// The game screen, in pixels with the origin at the bottom-left: the reference view the game
// is laid out for (its playfield, 720x1280 portrait), widened or heightened to the window's
// shape so that the window is filled. The playfield stays whole and in the middle.

#include "platform/base/math.h"

namespace eng {

class Screen {
 public:
  static int width();
  static int height();
  static void setSize(int width, int height);
  /// The playfield the game is laid out for; the screen is never smaller in either direction.
  static Vec2 referenceSize();
  static void setReferenceSize(int width, int height);
  /// Sets the size to the reference widened to the shape of a window (or drawable) of
  /// `window` pixels.
  static void fitToWindow(Vec2 window);
  static Vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
  /// The part of the screen clear of cut-outs, in screen pixels (bottom-left origin).
  /// Desktop has none: the whole screen unless insets are set (--safe-area).
  static Rect safeArea();
  static void setSafeInsets(float left, float top, float right, float bottom);
};

/// The reference size widened (or heightened) to the window's shape, in whole pixels.
Vec2 extendedSize(Vec2 reference, Vec2 window);
/// Where a game screen of `game` size sits inside a window of `window` size: scaled to fit,
/// centred, with bars on the two other sides. In window pixels, origin at the top-left.
Rect letterbox(Vec2 game, Vec2 window);
/// A window point (top-left origin, y down) to game-screen pixels (bottom-left origin).
Vec2 windowToScreen(Vec2 windowPoint, Vec2 game, Vec2 window);

}  // namespace eng
