#pragma once
// Starts a spinner when the player removes the part it watches.

#include "level/level_part.h"
#include "platform/scene/component.h"

namespace douse {

class CRotate;

class RotateTrigger : public eng::Component, public LevelPart {
 public:
  eng::Ref<eng::GameObject> trigger;  // the clickable part whose removal starts it
  eng::Ref<CRotate> rotate;           // held still until then

  void onItemClick(eng::GameObject* obj);
  void work();

  void awake() override;
  void start() override;
  static void reflect(eng::TypeBuilder<RotateTrigger>& t);
};

}  // namespace douse
