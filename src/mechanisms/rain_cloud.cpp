/*
 * Runs a cloud's showers: a dismissed trigger part, or the `raining` setting at start, calls
 * work(), which turns on the drops and the repeating sound. With a positive `seconds` it also
 * books the shower's end through stop().
 */
#include "mechanisms/rain_cloud.h"

#include "mechanisms/click_dismiss.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(RainCloud, "RainCloud");

void RainCloud::reflect(eng::TypeBuilder<RainCloud>& t) {
  t.field("rain", &RainCloud::rain)
      .field("trigger", &RainCloud::trigger)
      .field("raining", &RainCloud::raining)
      .field("seconds", &RainCloud::seconds);
  t.method("work", &RainCloud::work).method("stop", &RainCloud::stop);
}

void RainCloud::start() {
  if (ClickDismiss* cd = levelTaps())
    cd->onDismiss.connect(this, [this](eng::GameObject* obj) { onItemClick(obj); });
  if (raining) {
    work();
  } else if (eng::GameObject* r = rain.get()) {
    r->setActive(false);
  }
}

void RainCloud::onItemClick(eng::GameObject* obj) {
  if (obj && obj == trigger.get()) work();
}

void RainCloud::work() {
  // A repeated call restarts the clock. With `seconds` 5 and calls at 0 and 3, the timer at 5
  // holds shower 1 against a count of 2 and does nothing; the one at 8 stops the rain.
  const int shower = ++shower_;
  if (eng::GameObject* r = rain.get()) {
    r->setActive(true);
    if (auto* ps = r->getComponent<eng::ParticleSystem>(); ps && !ps->isEmitting()) ps->play();
  }
  if (!raining_) {
    raining_ = true;
    patter();
  }
  if (seconds > 0)
    invoke(seconds, [this, shower] {
      if (shower == shower_) stop();
    });
}

void RainCloud::stop() {
  raining_ = false;
  // The drops already falling fall on; the cloud only stops making new ones.
  if (eng::GameObject* r = rain.get())
    if (auto* ps = r->getComponent<eng::ParticleSystem>()) ps->stop();
}

void RainCloud::patter() {
  // The chain of timed calls ends here once the rain has stopped.
  if (!raining_) return;
  SoundManager::Instance().playSound(SoundManager::Sound::rain);
  invoke(kPatterSeconds, [this] { patter(); });
}

}  // namespace douse
