/*
 * Keeps the screen size, the reference size and the safe insets as file-wide values, and does the
 * arithmetic that relates them to a window. fitToWindow passes the reference size through
 * extendedSize and stores the result with setSize; safeArea then measures the insets against that
 * stored size. letterbox and windowToScreen work from their arguments alone, the second undoing
 * the placement that the first computes.
 */
#include "platform/render/screen.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
int gWidth = 720;
int gHeight = 1280;
int gRefWidth = 720;
int gRefHeight = 1280;
float gInsets[4] = {0, 0, 0, 0};  // left, top, right, bottom
}  // namespace

Rect Screen::safeArea() {
  float w = static_cast<float>(gWidth), h = static_cast<float>(gHeight);
  float l = std::clamp(gInsets[0], 0.0f, w), t = std::clamp(gInsets[1], 0.0f, h);
  // Right and bottom are limited to what left and top leave, so the size cannot go negative: at
  // width 720, left 500 and right 400 give a right of 220 and a width of 0.
  float r = std::clamp(gInsets[2], 0.0f, w - l), b = std::clamp(gInsets[3], 0.0f, h - t);
  return {l, b, w - l - r, h - t - b};
}

void Screen::setSafeInsets(float left, float top, float right, float bottom) {
  gInsets[0] = left;
  gInsets[1] = top;
  gInsets[2] = right;
  gInsets[3] = bottom;
}

int Screen::width() {
  return gWidth;
}
int Screen::height() {
  return gHeight;
}
void Screen::setSize(int width, int height) {
  gWidth = width > 0 ? width : 1;
  gHeight = height > 0 ? height : 1;
}

Vec2 Screen::referenceSize() {
  return {static_cast<float>(gRefWidth), static_cast<float>(gRefHeight)};
}

void Screen::setReferenceSize(int width, int height) {
  gRefWidth = width > 0 ? width : 1;
  gRefHeight = height > 0 ? height : 1;
}

void Screen::fitToWindow(Vec2 window) {
  Vec2 s = extendedSize(referenceSize(), window);
  setSize(static_cast<int>(s.x), static_cast<int>(s.y));
}

Vec2 extendedSize(Vec2 reference, Vec2 window) {
  if (reference.x <= 0 || reference.y <= 0 || window.x <= 0 || window.y <= 0) return reference;
  float scale = std::min(window.x / reference.x, window.y / reference.y);
  // For 720x1280 in a 1080x2400 window the smaller ratio is 1.5, which gives 720x1600. The max
  // stops float error from taking a side below the reference.
  return {std::max(reference.x, std::round(window.x / scale)),
          std::max(reference.y, std::round(window.y / scale))};
}

Rect letterbox(Vec2 game, Vec2 window) {
  if (game.x <= 0 || game.y <= 0 || window.x <= 0 || window.y <= 0)
    return {0, 0, window.x, window.y};
  float scale = std::min(window.x / game.x, window.y / game.y);
  float w = game.x * scale, h = game.y * scale;
  return {(window.x - w) / 2, (window.y - h) / 2, w, h};
}

Vec2 windowToScreen(Vec2 p, Vec2 game, Vec2 window) {
  Rect r = letterbox(game, window);
  float sx = r.width > 0 ? game.x / r.width : 1;
  float sy = r.height > 0 ? game.y / r.height : 1;
  // Subtracting from game.y turns y-down into y-up. Points on the bars are not clamped and land
  // outside the game's range.
  return {(p.x - r.x) * sx, game.y - (p.y - r.y) * sy};
}

}  // namespace eng
