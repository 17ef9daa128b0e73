/*
 * Steps the object's particle system by measured real time in frames where the time scale is
 * exactly 0, and otherwise just keeps its time stamp current.
 */
#include "skins/real_time_particle.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/time/time.h"

namespace douse {

ENG_COMPONENT(RealTimeParticle, "RealTimeParticle");

void RealTimeParticle::reflect(eng::TypeBuilder<RealTimeParticle>&) {}

void RealTimeParticle::awake() {
  _timeAtLastFrame = static_cast<float>(eng::Time::realtimeSinceStartup());
  _particleSystem = gameObject()->getComponent<eng::ParticleSystem>();
}

void RealTimeParticle::update() {
  const float now = static_cast<float>(eng::Time::realtimeSinceStartup());
  _deltaTime = now - _timeAtLastFrame;
  // Moved on in running frames too; otherwise the first stopped frame would simulate all the time
  // since the last stop.
  _timeAtLastFrame = now;
  eng::ParticleSystem* system = _particleSystem.get();
  if (!system || eng::Time::timeScale() != 0.0f) return;
  system->simulate(_deltaTime);
  system->play();
}

}  // namespace douse
