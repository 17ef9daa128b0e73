#pragma once
// The rain cloud: a storm cloud that rains while it is switched on. Its drops (a particle
// system tagged "rain" whose particles collide) fall on whatever is below: a roof or a
// plank stops them, and on the man's head they put the fuse out. It is switched on by the
// removal of the part it watches (its yellow switch), or from the start with `raining`,
// and rains on, or for `seconds` when set. While it rains the rain patters.

#include "level/level_part.h"
#include "platform/scene/component.h"

namespace douse {

class RainCloud : public eng::Component, public LevelPart {
 public:
  eng::Ref<eng::GameObject> rain;     // the drops; inactive while it does not rain
  eng::Ref<eng::GameObject> trigger;  // the clickable part whose removal starts it
  bool raining = false;               // rains from the level's start
  float seconds = 0;                  // how long one shower lasts; 0: on for good

  /// Seconds between two patters of the rain sound while it rains.
  static constexpr float kPatterSeconds = 0.8f;

  void work();
  void stop();
  bool isRaining() const { return raining_; }

  void start() override;
  static void reflect(eng::TypeBuilder<RainCloud>& t);

 private:
  void onItemClick(eng::GameObject* obj);
  void patter();

  bool raining_ = false;
  int shower_ = 0;  // counts the showers, so that an old shower's end stops no new one
};

}  // namespace douse
