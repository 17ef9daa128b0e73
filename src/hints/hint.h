#pragma once
// The player's stored hints ("HintCount"): a counter that shows the number and, when it
// grows, plays a sound, bursts an effect and pulses its icon while the number counts up.
// Hints are granted elsewhere (the lottery) through Hint::updateHint, which hands the change
// to the Economy.

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/template_ref.h"
#include "platform/ui/text.h"

namespace douse {

class Hint : public eng::Component {
 public:
  static constexpr float kCountSeconds = 0.3f;

  eng::Ref<eng::Text> hintTxt;
  eng::Ref<eng::GameObject> icon;  // pulsed on a gain; may be absent
  eng::Ref<eng::GameObject> anchor;
  eng::TemplateRef effect;

  /// Adds `updatedHint` to the stored count and publishes HINT_UPDATE; `from` names the
  /// source ("Lottery") for the log only.
  static void updateHint(int updatedHint, const std::string& from);

  void onHintUpdate();
  /// The drawing order of the UI layer the counter sits in (0 outside one).
  int getCanvasLayers() const;
  int shownCount() const { return hintCount; }

  void awake() override;
  void start() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<Hint>& t);

 private:
  void showTextEffect(int to);
  void setShown(int n);

  int hintCount = 0;
  int layer = 0;
};

/// Makes a copy of an effect template where `at` shows: a UI object's screen point is
/// taken through the main camera into the world, where particles are drawn. Its particle
/// renderers draw at `sortingOrder` when that is given. Null (logged) when it cannot be
/// built.
eng::GameObject* effectAt(const eng::TemplateRef& effect, eng::GameObject* at,
                          const int* sortingOrder = nullptr);

}  // namespace douse
