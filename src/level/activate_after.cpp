/*
 * Schedules one delayed call at start that switches the target object on; if the reference yields
 * no object by then, nothing happens.
 */
#include "level/activate_after.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(ActivateAfter, "ActivateAfter");

void ActivateAfter::reflect(eng::TypeBuilder<ActivateAfter>& t) {
  t.field("target", &ActivateAfter::target).field("delay", &ActivateAfter::delay);
}

void ActivateAfter::start() {
  invoke(delay, [this] {
    if (eng::GameObject* t = target.get()) t->setActive(true);
  });
}

}  // namespace douse
