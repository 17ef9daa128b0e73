/*
 * Turns the object by speed times the frame's time step, so at 90 degrees per second a 0.02 s
 * frame adds 1.8 degrees.
 */
#include "mechanisms/crotate.h"

#include "platform/scene/type_builder.h"
#include "platform/time/time.h"

namespace douse {

ENG_COMPONENT(CRotate, "CRotate");

void CRotate::reflect(eng::TypeBuilder<CRotate>& t) {
  t.field("speed", &CRotate::speed).field("useUnscaledTime", &CRotate::useUnscaledTime);
}

void CRotate::update() {
  float dt = useUnscaledTime ? eng::Time::unscaledDeltaTime() : eng::Time::deltaTime();
  transform().rotate(speed * dt);
}

}  // namespace douse
