#pragma once
// A catapult's whoosh: once, the first time its body flies upwards fast enough.

#include "platform/scene/component.h"

namespace eng {
class Rigidbody2D;
}

namespace douse {

class CatapultSound : public eng::Component {
 public:
  float soundSpeed = 5;  // world units per second

  bool played() const { return soundPlayed; }
  void start() override;
  void update() override;
  static void reflect(eng::TypeBuilder<CatapultSound>& t);

 private:
  eng::Ref<eng::Rigidbody2D> mine;
  bool soundPlayed = false;
};

}  // namespace douse
