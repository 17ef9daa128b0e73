/*
 * Compares the spring's length with its joint's distance on each update until the sound has played
 * once. start() caches the joint and body that update() relies on.
 */
#include "mechanisms/spring_sound.h"

#include "platform/physics/rigidbody2d.h"
#include "platform/physics/spring_joint2d.h"
#include "platform/scene/type_builder.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(SpringSound, "SpringSound");

void SpringSound::start() {
  sj = gameObject()->getComponent<eng::SpringJoint2D>();
  mine = gameObject()->getComponent<eng::Rigidbody2D>();
}

void SpringSound::update() {
  if (soundPlayed) return;
  eng::Rigidbody2D* body = mine.get();
  eng::SpringJoint2D* joint = sj.get();
  // Returning without setting soundPlayed keeps the check alive, so a body made dynamic later can
  // still sound.
  if (!body || !joint || body->bodyType() != eng::RigidbodyType2D::Dynamic) return;
  eng::Rigidbody2D* other = joint->connectedBody().get();
  if (!other) return;
  float stretch = eng::Vec3::distance(transform().position(), other->transform().position());
  if (stretch >= joint->distance()) {
    SoundManager::Instance().playSound(SoundManager::Sound::spring);
    soundPlayed = true;
  }
}

}  // namespace douse
