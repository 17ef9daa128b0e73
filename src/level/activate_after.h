#pragma once
// Switches an object on after a delay of game time: a level uses it to switch its fail
// detector on again, which the level controller switched off when the level was made.
// The delay counts from this component's start and stands still while the game is paused.

#include "platform/scene/component.h"

namespace douse {

class ActivateAfter : public eng::Component {
 public:
  eng::Ref<eng::GameObject> target;
  float delay = 1;  // seconds of game time

  void start() override;
  static void reflect(eng::TypeBuilder<ActivateAfter>& t);
};

}  // namespace douse
