#pragma once
// The result dialogs' reveal step: a part appears at scale 0, grows past its size and
// settles, in real time (the game is paused under a dialog).

#include "platform/scene/game_object.h"
#include "platform/tween/tweens.h"

namespace douse {

inline constexpr float kPopPeak = 1.2f, kPopUp = 0.12f, kPopDown = 0.083f;

/// Switches `o` on at scale 0; it grows to `peak` in `up` seconds and settles at 1 in `down`.
inline void popIn(eng::GameObject* o, float peak = kPopPeak, float up = kPopUp,
                  float down = kPopDown) {
  if (!o) return;
  o->setActive(true);
  o->transform().setLocalScale({0, 0, 0});
  eng::Sequence s = eng::tween::sequence();
  s.append(eng::tween::scale(o, peak, up)).append(eng::tween::scale(o, 1.0f, down));
  s.setTarget(o).setRealTime();
}

}  // namespace douse
