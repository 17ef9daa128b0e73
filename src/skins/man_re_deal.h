#pragma once
// Prepares a display copy of the man (in a menu or a dialog): lifts every drawing order in
// the copy by `baseOrder` so it draws above the surface it is shown on, dresses every sprite
// part in the skin in use (a ManSkin keyed by the sprite it shows), and keeps its particles
// moving while a dialog holds game time at 0. Runs once, when created.

#include "platform/scene/component.h"

namespace eng {
class GameObject;
}

namespace douse {

class ManReDeal : public eng::Component {
 public:
  int baseOrder = 0;

  /// Treats the children of `obj`, then their children, in child order.
  void redeal(eng::GameObject* obj);

  void awake() override;
  static void reflect(eng::TypeBuilder<ManReDeal>& t);
};

}  // namespace douse
