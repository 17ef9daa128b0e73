/*
 * start() launches a routine that waits on one of two clocks and then destroys the whole object,
 * not just this component. The settings are read once, as the wait begins; later changes do not
 * alter it.
 */
#include "mechanisms/destroy_on_time.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(DestroyOnTime, "DestroyOnTime");

void DestroyOnTime::reflect(eng::TypeBuilder<DestroyOnTime>& t) {
  t.field("time", &DestroyOnTime::time)
      .field("inDependenceTimeScale", &DestroyOnTime::inDependenceTimeScale);
}

void DestroyOnTime::start() {
  startRoutine(destroyLater());
}

eng::Routine DestroyOnTime::destroyLater() {
  if (inDependenceTimeScale)
    co_await eng::waitRealSeconds(time);
  else
    co_await eng::waitSeconds(time);
  eng::GameObject::destroy(gameObject());
}

}  // namespace douse
