/*
 * Polls the velocity of the body on its own object every frame until the sound has played, after
 * which a flag skips the check.
 */
#include "mechanisms/catapult_sound.h"

#include "platform/physics/rigidbody2d.h"
#include "platform/scene/type_builder.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(CatapultSound, "CatapultSound");

void CatapultSound::reflect(eng::TypeBuilder<CatapultSound>& t) {
  t.field("soundSpeed", &CatapultSound::soundSpeed);
}

void CatapultSound::start() {
  mine = gameObject()->getComponent<eng::Rigidbody2D>();
}

void CatapultSound::update() {
  if (soundPlayed) return;
  eng::Rigidbody2D* body = mine.get();
  if (!body) return;
  eng::Vec2 v = body->velocity();
  // The length includes sideways speed: at soundSpeed 5, (4, 3) passes but (5, 0) does not.
  if (v.y > 0 && v.length() >= soundSpeed) {
    SoundManager::Instance().playSound(SoundManager::Sound::Catapult);
    soundPlayed = true;
  }
}

}  // namespace douse
