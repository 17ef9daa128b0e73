#pragma once
// Removes its object `time` seconds after it starts, counted in game time (standing still
// while the game is paused) or, with `inDependenceTimeScale`, in real time.

#include "platform/scene/component.h"
#include "platform/time/routine.h"

namespace douse {

class DestroyOnTime : public eng::Component {
 public:
  float time = 0;
  bool inDependenceTimeScale = false;

  void start() override;
  static void reflect(eng::TypeBuilder<DestroyOnTime>& t);

 private:
  eng::Routine destroyLater();
};

}  // namespace douse
