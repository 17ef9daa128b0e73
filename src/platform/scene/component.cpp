/*
 * Implements the part of a component's life that its owner and the engine share. Enabling and
 * destruction are recorded in flags here and passed to the World, while delayed calls and routines
 * go to the engine's scheduler and routine runner under this component's id, by which
 * stopAllRoutines finds them again.
 */
#include "platform/scene/component.h"

#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_->transform();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && !destroying_;
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Until the component is awake on an active object only the flag changes, and no hook is
  // delivered from here.
  if (!owner_ || !owner_->activeInHierarchy() || !awoken_ || destroying_) return;
  World& w = Engine::get().world();
  // enabledNow_ tells what was last delivered, so onEnable and onDisable are not requested twice
  // in a row.
  if (enabled && !enabledNow_) w.enable(this);
  if (!enabled && enabledNow_) w.disable(this);
}

void Component::destroy(Component* c) {
  if (!c || c->destroying_) return;
  // Set before the request, so a repeated destroy is ignored and isActiveAndEnabled turns false at
  // once.
  c->destroying_ = true;
  Engine::get().world().requestDestroy(c);
}

CallHandle Component::invoke(float seconds, std::function<void()> fn, TimeMode mode,
                             WhileInactive whileInactive) {
  return Engine::get().scheduler().add(seconds, mode, std::move(fn), id(), whileInactive);
}

RoutineHandle Component::startRoutine(Routine routine, WhileInactive whileInactive) {
  return Engine::get().routines().start(std::move(routine), id(), whileInactive);
}

void Component::stopRoutine(RoutineHandle handle) {
  Engine::get().routines().stop(handle);
}

void Component::stopAllRoutines() {
  Engine::get().routines().stopOwnedBy(id());
}

}  // namespace eng
