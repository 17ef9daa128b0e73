/*
 * Spawns unrotated copies of a template at its own position in endless waves, from one routine
 * begun at start, and schedules each copy's destruction as it is made.
 */
#include "mechanisms/rocking.h"

#include "platform/base/log.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(Rocking, "Rocking");

void Rocking::reflect(eng::TypeBuilder<Rocking>& t) {
  t.field("rock", &Rocking::rock)
      .field("waveCount", &Rocking::waveCount)
      .field("interval", &Rocking::interval);
}

void Rocking::start() {
  if (rock.empty()) {
    eng::Log::error("Rocking on \"", gameObject()->path(), "\" has no rock template");
    return;
  }
  startRoutine(rockFall());
}

eng::Routine Rocking::rockFall() {
  for (;;) {
    for (int i = 0; i < waveCount; ++i) {
      eng::Placement p;
      p.position = transform().position();
      p.rotation = 0.0f;
      if (eng::GameObject* r = eng::instantiate(rock, p)) {
        r->setActive(true);
        eng::GameObject::destroy(r, kRockLifetime);
      }
      // The gap also follows the last rock of a wave, so with the default settings waves begin
      // about 3 * 0.3 + 1 = 1.9 seconds apart.
      co_await eng::waitSeconds(kRockGap);
    }
    // Waits never end twice in one frame, so even an empty wave without a pause cannot spin.
    co_await eng::waitSeconds(interval);
  }
}

}  // namespace douse
