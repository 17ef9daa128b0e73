/*
 * Keeps the counter on screen in step with the stored hint count. A grant goes to the Economy,
 * while HINT_UPDATE, listened to between awake and onDestroy, makes the counter reread the store
 * and count towards it. `hintCount` holds the number shown, not the number stored, so comparing
 * the two tells a gain from a spend.
 */
#include "hints/hint.h"

#include "core/economy.h"
#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "platform/base/log.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/type_builder.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(Hint, "Hint");

void Hint::reflect(eng::TypeBuilder<Hint>& t) {
  t.field("hintTxt", &Hint::hintTxt)
      .field("icon", &Hint::icon)
      .field("anchor", &Hint::anchor)
      .field("effect", &Hint::effect);
}

void Hint::updateHint(int updatedHint, const std::string& from) {
  Economy::grant(Reward::ofHints(updatedHint), from);
}

void Hint::awake() {
  MessageManager::instance().Subscribe(MessageManager::Event::HINT_UPDATE,
                                       funsig<>(this, &Hint::onHintUpdate));
}

void Hint::onDestroy() {
  MessageManager::instance().Unsubscribe(MessageManager::Event::HINT_UPDATE,
                                         funsig<>(this, &Hint::onHintUpdate));
}

void Hint::start() {
  // Set directly, without the count-up, sound or effect of a gain.
  setShown(PrefManager::getHintCount());
  layer = getCanvasLayers();
}

int Hint::getCanvasLayers() const {
  for (eng::GameObject* o = gameObject()->parent(); o; o = o->parent()) {
    // Nested canvases are passed over: the order comes from the root canvas above.
    if (eng::Canvas* c = o->getComponent<eng::Canvas>(); c && c->isRootCanvas())
      return c->sortingOrder;
  }
  return 0;
}

void Hint::setShown(int n) {
  hintCount = n;
  if (eng::Text* t = hintTxt.get()) t->text = std::to_string(n);
}

void Hint::onHintUpdate() {
  int stored = PrefManager::getHintCount();
  // Shown 2 and stored 5 is a gain and celebrates; shown 5 and stored 4 only runs the number down.
  if (hintCount < stored) {
    SoundManager::Instance().playSound(SoundManager::Sound::hints);
    // One above the counter's own layer, so the burst draws over it.
    int order = layer + 1;
    effectAt(effect, anchor.get(), &order);
    if (eng::GameObject* i = icon.get()) {
      eng::tween::sequence()
          .append(eng::tween::scale(i, 1.2f, 0.2f))
          .append(eng::tween::scale(i, 1.0f, 0.1f))
          .setTarget(i);
    }
  }
  showTextEffect(stored);
}

void Hint::showTextEffect(int to) {
  eng::Ref<Hint> self(this);
  // Each step goes through setShown and so moves `hintCount` too: an update arriving midway starts
  // from the number then on screen.
  eng::tween::fromTo(hintCount, to, kCountSeconds,
                     [self](int n) {
                       if (Hint* h = self.get()) h->setShown(n);
                     })
      .setEase(eng::Ease::Linear)
      .setTarget(gameObject());
}

eng::GameObject* effectAt(const eng::TemplateRef& effect, eng::GameObject* at,
                          const int* sortingOrder) {
  if (effect.empty()) return nullptr;
  eng::Placement p;
  p.rotation = 0.0f;
  // Without `at` the placement gets no position, only the zero rotation.
  if (at) {
    eng::Vec3 pos = at->transform().position();
    // UI objects live in screen pixels; the effect is drawn by the camera in the world.
    if (at->getComponent<eng::RectTransform>()) {
      if (eng::Camera* cam = eng::Camera::main())
        pos = cam->screenToWorldPoint(at->getComponent<eng::RectTransform>()->worldCenter());
      // Only x and y of the converted point are kept.
      pos.z = 0;
    }
    p.position = pos;
  }
  eng::GameObject* copy = eng::instantiate(effect, p);
  if (copy && sortingOrder) {
    for (eng::ParticleSystem* ps : copy->getComponentsInChildren<eng::ParticleSystem>(true))
      ps->sortingOrder = *sortingOrder;
  }
  return copy;
}

}  // namespace douse
