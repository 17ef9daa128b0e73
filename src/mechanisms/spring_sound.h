#pragma once
// A spring's twang: once, the first time the free (dynamic) spring end is stretched out to
// its rest length.

#include "platform/scene/component.h"

namespace eng {
class Rigidbody2D;
class SpringJoint2D;
}  // namespace eng

namespace douse {

class SpringSound : public eng::Component {
 public:
  bool played() const { return soundPlayed; }
  void start() override;
  void update() override;

 private:
  eng::Ref<eng::SpringJoint2D> sj;
  eng::Ref<eng::Rigidbody2D> mine;
  bool soundPlayed = false;
};

}  // namespace douse
