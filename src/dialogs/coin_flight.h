#pragma once
// Coins that fly from where they were won to the coin display, so that a claim is seen to
// pay: a handful of coin pictures on a dialog's canvas, each on a slight arc, one after
// another, in real time (a dialog holds the game's time). Decor: they pay nothing.

#include "platform/base/math.h"

namespace eng {
class GameObject;
}

namespace douse {

inline constexpr int kFlyingCoins = 8;
inline constexpr float kCoinFlightSeconds = 0.45f, kCoinFlightStagger = 0.03f;

/// Sends `count` coins from `from` to `to` (world points: screen pixels) as children of
/// `layer`, a full-screen UI object. Each removes itself when it lands.
void flyCoins(eng::GameObject* layer, eng::Vec2 from, eng::Vec2 to, int count = kFlyingCoins);

/// Where coins fly to: the coin display on screen (its icon's middle), else the screen's
/// top-right corner, where every screen keeps its coins.
eng::Vec2 coinDisplayPoint();

}  // namespace douse
