#pragma once
// The one rule for delayed work (delayed calls, routines, tweens): work may have an owner
// (a component or a scene object). While the owner is inactive the work waits, its clock
// stopped, unless it was started to run while inactive; once the owner's destruction has
// been asked the work is dropped without running. Work without an owner always runs.

#include <cstdint>

#include "platform/base/object.h"

namespace eng {

/// What owned work does while its owner is inactive (disabled, or its object inactive).
enum class WhileInactive : uint8_t {
  Pause,  // waits, its clock stopped, until the owner is active again (the default)
  Run,    // runs on as if the owner were active
};

enum class OwnerState : uint8_t { Running, Paused, Gone };

/// The state of work owned by `owner` (null: unowned, always running).
inline OwnerState ownerState(ObjectId owner, WhileInactive whileInactive) {
  if (owner.isNull()) return OwnerState::Running;
  const Object* o = ObjectTable::get(owner);
  if (!o || o->isDestroying()) return OwnerState::Gone;
  if (whileInactive == WhileInactive::Run || o->runsOwnedWork()) return OwnerState::Running;
  return OwnerState::Paused;
}

}  // namespace eng
