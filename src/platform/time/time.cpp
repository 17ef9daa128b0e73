/*
 * Advances the scaled and unscaled clocks by one frame and hands out fixed physics steps from the
 * scaled time saved up. beginFrame adds to the accumulator and takeFixedStep removes one step per
 * call, returning false once too little is left. The static getters read that same state through
 * the engine.
 */
#include "platform/time/time.h"

#include <algorithm>

#include "platform/engine.h"

namespace eng {

void TimeState::beginFrame(double realDelta) {
  ++frameCount;
  realDelta = std::max(0.0, realDelta);
  unscaledDeltaTime = static_cast<float>(realDelta);
  unscaledTime += realDelta;
  // The cap applies before the scale and only to scaled time: with the default cap, a 2 s stall at
  // scale 0.5 adds 2 to unscaledTime but about 0.167 to time.
  double scaled = std::min<double>(realDelta, maximumDeltaTime) * timeScale;
  deltaTime = static_cast<float>(scaled);
  time += scaled;
  accumulator += scaled;
}

bool TimeState::takeFixedStep() {
  // A small tolerance keeps 1/60 s frames from drifting into 0 or 2 steps.
  if (accumulator + 1e-7 < fixedDeltaTime) return false;
  accumulator -= fixedDeltaTime;
  // The tolerance can grant a step slightly early, which leaves a tiny negative remainder.
  if (accumulator < 0) accumulator = 0;
  fixedTime += fixedDeltaTime;
  return true;
}

static TimeState& ts() {
  return Engine::get().time();
}

float Time::timeScale() {
  return ts().timeScale;
}
void Time::setTimeScale(float scale) {
  ts().timeScale = std::max(0.0f, scale);
}
float Time::deltaTime() {
  return ts().inFixedStep ? ts().fixedDeltaTime : ts().deltaTime;
}
float Time::unscaledDeltaTime() {
  return ts().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
  return ts().fixedDeltaTime;
}
double Time::time() {
  return ts().time;
}
double Time::unscaledTime() {
  return ts().unscaledTime;
}
double Time::realtimeSinceStartup() {
  return ts().unscaledTime;
}
double Time::timeSinceLevelLoad() {
  return ts().time - ts().sceneLoadTime;
}
uint64_t Time::frameCount() {
  return ts().frameCount;
}
double Time::now(TimeMode mode) {
  return mode == TimeMode::Scaled ? ts().time : ts().unscaledTime;
}

}  // namespace eng
