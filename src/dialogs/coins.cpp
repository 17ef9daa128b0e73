/*
 * Keeps a coin number on screen in step with the stored balance and animates its changes.
 * updateCoin only passes the change to Economy; the display moves later, when COIN_UPDATE reaches
 * onCoinUpdate, which reads the balance back from PrefManager. coinCount is the number on screen
 * and lags behind the balance while a count runs. The free functions at the end hold no state:
 * they find a canvas order, place an effect copy and reach its particle systems.
 */
#include "dialogs/coins.h"

#include "core/economy.h"
#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/type_builder.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(Coins, "Coins");

void Coins::reflect(eng::TypeBuilder<Coins>& t) {
  t.field("coinTxt", &Coins::coinTxt)
      .field("icon", &Coins::icon)
      .field("anchor", &Coins::anchor)
      .field("effect", &Coins::effect);
  t.method("onCoinUpdate", &Coins::onCoinUpdate);
}

void Coins::updateCoin(int amount, const std::string& from) {
  Economy::grant(Reward::ofCoins(amount), from);
}

void Coins::awake() {
  // Paired with onDestroy, which must name the same object, method and event to take this
  // subscription away.
  MessageManager::instance().Subscribe(MessageManager::Event::COIN_UPDATE,
                                       funsig<>(this, &Coins::onCoinUpdate));
  // Shown from the first frame, not only after the scene-start step.
  coinCount = PrefManager::getCoin();
  writeCount();
}

void Coins::start() {
  coinCount = PrefManager::getCoin();
  writeCount();
  // layer stays 0 until this line runs and is not refreshed later, so a canvas order changed after
  // start does not reach the bursts.
  layer = getCanvasLayers();
}

void Coins::onDestroy() {
  MessageManager::instance().Unsubscribe(MessageManager::Event::COIN_UPDATE,
                                         funsig<>(this, &Coins::onCoinUpdate));
}

void Coins::onCoinUpdate() {
  const int balance = PrefManager::getCoin();
  // Compared with the number on screen, which may be mid-count. An equal or lower balance skips
  // the sound, burst and pulse but still runs the count below.
  if (balance > coinCount) {
    SoundManager::Instance().playSound(SoundManager::Sound::coins);
    playBurst();
    if (eng::GameObject* i = icon.get()) {
      pulse_.kill();
      // The growth takes 0.1 s and the icon may be destroyed meanwhile, so the callback keeps a
      // Ref and looks the object up again before shrinking it to 1.
      eng::Ref<eng::GameObject> target(i);
      pulse_ =
          eng::tween::scale(i, kPulseScale, kPulseUpSeconds).setRealTime().onComplete([target] {
            if (eng::GameObject* o = target.get())
              eng::tween::scale(o, 1.0f, kPulseDownSeconds).setRealTime();
          });
    }
  }
  showTextEffect(balance);
}

void Coins::showTextEffect(int end) {
  // A second change counts on from wherever the first count had reached.
  count_.kill();
  // Each step goes through this Ref, so a step that comes after the display is gone writes
  // nothing. Storing v in coinCount is what lets the next call start from the number reached.
  eng::Ref<Coins> self(this);
  count_ = eng::tween::fromTo(coinCount, end, kCountSeconds,
                              [self](int v) {
                                if (Coins* c = self.get()) {
                                  c->coinCount = v;
                                  c->writeCount();
                                }
                              })
               .setTarget(gameObject())
               .setRealTime();
}

int Coins::getCanvasLayers() const {
  return enclosingCanvasOrder(gameObject());
}

void Coins::writeCount() {
  if (eng::Text* t = coinTxt.get()) t->text = std::to_string(coinCount);
}

void Coins::playBurst() {
  if (effect.empty()) return;
  // Without an anchor the burst shows at the display's own object.
  eng::GameObject* copy = spawnEffectAt(effect, anchor ? anchor.get() : gameObject());
  if (!copy) return;
  // Above the dialog or screen that holds the display.
  const int order = layer + 1;
  forEachOwnParticles(copy, [order](eng::ParticleSystem& ps) { ps.sortingOrder = order; });
}

int enclosingCanvasOrder(const eng::GameObject* object) {
  // The nearest canvas wins: with order 5 on the parent and 20 on the grandparent the result is 5.
  // A null object skips the loop and gives 0.
  for (const eng::GameObject* o = object ? object->parent() : nullptr; o; o = o->parent()) {
    if (const auto* canvas = o->getComponent<eng::Canvas>()) return canvas->sortingOrder;
  }
  return 0;
}

eng::GameObject* spawnEffectAt(const eng::TemplateRef& effect, const eng::GameObject* at) {
  eng::Placement where;
  where.rotation = 0;
  // With a null `at` the position stays as Placement sets it by default.
  if (at) {
    if (at->getComponent<eng::RectTransform>()) {
      // UI positions are screen pixels; the effect lives in the world in front of the camera.
      eng::Vec2 screen = eng::RectTransform::on(const_cast<eng::GameObject*>(at)).worldCenter();
      if (const eng::Camera* cam = eng::Camera::main()) {
        // Only x and y are taken from the conversion; z is set to 0 whatever depth it returns.
        eng::Vec3 w = cam->screenToWorldPoint(screen);
        where.position = eng::Vec3{w.x, w.y, 0};
      } else {
        where.position = eng::Vec3{screen.x, screen.y, 0};
      }
    } else {
      where.position = at->transform().position();
    }
  }
  return eng::instantiate(effect, where);
}

void forEachOwnParticles(eng::GameObject* copy,
                         const std::function<void(eng::ParticleSystem&)>& fn) {
  if (!copy) return;
  if (auto* ps = copy->getComponent<eng::ParticleSystem>()) fn(*ps);
  for (eng::GameObject* child : copy->children())
    if (auto* ps = child->getComponent<eng::ParticleSystem>()) fn(*ps);
}

}  // namespace douse
