#pragma once
// The coin display. The balance belongs to the Economy, which stores every change and then
// publishes COIN_UPDATE; every Coins display alive then counts its number to the new balance
// and, when coins were gained, plays the coin sound, a burst at its anchor and a pulse of
// its icon.

#include <functional>
#include <string>

#include "platform/particles/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/template_ref.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"

namespace douse {

class Coins : public eng::Component {
 public:
  static constexpr float kCountSeconds = 0.3f;
  static constexpr float kPulseScale = 1.8f;
  static constexpr float kPulseUpSeconds = 0.1f;
  static constexpr float kPulseDownSeconds = 0.05f;

  eng::Ref<eng::Text> coinTxt;
  eng::Ref<eng::GameObject> icon;
  eng::Ref<eng::GameObject> anchor;  // where the burst shows
  eng::TemplateRef effect;           // the burst; its particle settings end it
  int coinCount = 0;                 // the number shown
  int layer = 0;                     // sorting order of the enclosing canvas

  /// Adds `amount` (negative to spend) to the balance through Economy::grant, which stores
  /// it (held to 0 ... Economy::kMaxCount) and publishes COIN_UPDATE. `from` names the
  /// source for the log.
  static void updateCoin(int amount, const std::string& from);

  void onCoinUpdate();
  /// Counts the shown number from where it is to `end` (real time: dialogs hold the game).
  void showTextEffect(int end);
  int getCanvasLayers() const;

  void awake() override;
  void start() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<Coins>& t);

 private:
  void writeCount();
  void playBurst();
  eng::Tween count_;
  eng::Tween pulse_;
};

/// The sorting order of the nearest ancestor of `object` (from its parent up) that has a
/// UI canvas; 0 when none has.
int enclosingCanvasOrder(const eng::GameObject* object);

/// A copy of an effect template, unrotated, where `at` shows: a UI object's screen point
/// through the main camera, another object's world position. Null (and an error in the log)
/// when the template cannot be built.
eng::GameObject* spawnEffectAt(const eng::TemplateRef& effect, const eng::GameObject* at);
/// Calls `fn` with the particle systems on `copy` and on its direct children.
void forEachOwnParticles(eng::GameObject* copy,
                         const std::function<void(eng::ParticleSystem&)>& fn);

}  // namespace douse
