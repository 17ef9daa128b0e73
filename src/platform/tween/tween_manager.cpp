/*
 * Drives the tweens that run on their own. Starting a tween stamps it with the current frame and
 * appends it to a list; after each frame's updates the hook walks that list and ticks the entries
 * that are neither killed, nested nor created in this frame. Ending a tween only marks it, and
 * entries leave the list in the sweep after the walk, so indices stay valid while callbacks run.
 */
#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <exception>

#include "platform/base/log.h"
#include "platform/engine.h"
#include "platform/tween/tween_state.h"

namespace eng {

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
  hook_ = engine.addHook(Engine::Phase::AfterUpdate, [this] { update(); });
}

TweenManager::~TweenManager() {
  // The hook's lambda holds this manager's address, so it must not outlive the manager.
  engine_.removeHook(hook_);
}

TweenManager& TweenManager::get() {
  return Engine::get().service<TweenManager>();
}

void TweenManager::start(std::shared_ptr<detail::TweenState> tween) {
  if (!tween) return;
  tween->createdFrame = engine_.time().frameCount;
  tweens_.push_back(std::move(tween));
}

int TweenManager::killTweensOf(const GameObject* object, bool complete) {
  int n = 0;
  // By index: completing may call back into code that starts new tweens.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    // The copied pointer keeps the state alive if a callback's new tween makes the vector
    // reallocate.
    std::shared_ptr<detail::TweenState> t = tweens_[i];
    if (t->killed() || t->parent || !t->targets(object)) continue;
    if (complete)
      t->complete();
    else
      t->kill();
    ++n;
  }
  return n;
}

size_t TweenManager::activeCount() const {
  return static_cast<size_t>(std::count_if(
      tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed() && !t->parent; }));
}

void TweenManager::update() {
  const TimeState& time = engine_.time();
  // By index, holding each tween: callbacks may add tweens (which wait for the next frame).
  for (size_t i = 0; i < tweens_.size(); ++i) {
    std::shared_ptr<detail::TweenState> t = tweens_[i];
    if (t->killed() || t->parent || t->createdFrame == time.frameCount) continue;
    // A tween with a destroyed target is let through, because tick is what kills it.
    if (t->whileInactive == WhileInactive::Pause && t->targetsAlive() && !t->targetsActive())
      continue;
    float dt = t->timeMode == TimeMode::Real ? time.unscaledDeltaTime : time.deltaTime;
    try {
      t->tick(dt);
    } catch (const std::exception& e) {
      Log::error("tween callback failed: ", e.what());
      // Only the tween that threw ends; the walk goes on with the others.
      t->kill();
    }
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const auto& t) { return t->killed() || t->parent; }),
                tweens_.end());
}

}  // namespace eng
