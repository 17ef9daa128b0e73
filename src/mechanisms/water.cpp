/*
 * Keeps a pool bobbing and answers what enters it: a collider tagged Man can complete the level,
 * and one tagged arrow just splashes. The bobbing is a tween set up once in start; the rest
 * happens in onTriggerEnter2D. Two flags that are never cleared here settle the result: after
 * onFail an entry no longer wins, and after a win further entries of the man are ignored.
 */
#include "mechanisms/water.h"

#include <algorithm>

#include "level/game_controller.h"
#include "level/level_root.h"
#include "level/man.h"
#include "level/man_afloat.h"
#include "platform/base/log.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/type_builder.h"
#include "platform/tween/tweens.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(Water, "Water");

void Water::reflect(eng::TypeBuilder<Water>& t) {
  t.field("particleTemplate", &Water::particleTemplate).field("delay", &Water::delay);
  t.method("onFail", &Water::onFail);
}

void Water::onEnable() {
  eng::Log::info("On enable called");
}

void Water::start() {
  eng::Log::info("start called");
  float y = transform().position().y;
  eng::Log::info("current Pos is ", y);
  // The height at start is the lowest point: the pool rises kBob in 0.8 s and sinks back in
  // another 0.8 s, without end.
  eng::tween::moveY(gameObject(), y + kBob, kBobSeconds)
      .setEase(eng::Ease::Linear)
      .setLoops(-1, eng::LoopType::Yoyo)
      .setDelay(delay);
}

float Water::splashScale(float speed) {
  // Speed 6 gives 1; speed 2 would give 0.33 and is raised to 0.5; speed 12 would give 2 and is
  // cut to 1.8.
  return std::clamp(speed / kSplashSpeed, 0.5f, 1.8f);
}

void Water::onFail() {
  failed_ = true;
}

void Water::onTriggerEnter2D(eng::Collider2D* other) {
  if (!other) return;
  eng::Log::info("Ontrigger add");
  eng::GameObject* o = other->gameObject();
  eng::Vec3 at = o->transform().position();
  if (!failed_ && !finish_ && o->compareTag("Man")) {
    finish_ = true;
    const LevelRoot* l = level.get();
    if (GameController* c = l ? l->controller.get() : nullptr) c->onLevelComplete();
    // Saved: he comes up and bobs here, cheering.
    if (Man* m = l ? l->man.get() : nullptr; m && m->saved()) {
      auto* afloat = m->gameObject()->getComponent<ManAfloat>();
      // An existing ManAfloat is reused, so he doesn't get a second one here.
      if (!afloat) afloat = m->gameObject()->addComponent<ManAfloat>();
      afloat->water = gameObject();
    }
    if (!particleTemplate.empty()) {
      eng::Placement p;
      // Across, the splash is where he fell in, but its height is the pool's, not that of the part
      // that touched first.
      p.position = {at.x, transform().position().y, at.z};
      if (eng::GameObject* splash = eng::instantiate(particleTemplate, p)) {
        const eng::Rigidbody2D* rb = other->attachedRigidbody();
        // A collider without a rigidbody counts as speed 0 and gets the smallest splash, 0.5.
        const float k = splashScale(rb ? rb->velocity().length() : 0);
        splash->transform().setLocalScale({k, k, k});
      }
    }
    SoundManager::Instance().playSound(SoundManager::Sound::jumpinwater);
  }
  // Outside the win check, so arrows splash before and after the level is decided.
  if (o->compareTag("arrow")) {
    if (!particleTemplate.empty()) {
      eng::Placement p;
      p.position = at;
      if (eng::GameObject* splash = eng::instantiate(particleTemplate, p))
        splash->transform().setLocalScale({0.2f, 0.2f, 0.2f});
    }
    SoundManager::Instance().playSound(SoundManager::Sound::jumpinwater);
  }
}

}  // namespace douse
