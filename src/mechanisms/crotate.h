#pragma once
// A part that spins at a constant rate while enabled; in real time it keeps spinning behind
// a pause.

#include "platform/scene/component.h"

namespace douse {

class CRotate : public eng::Component {
 public:
  float speed = 0;  // degrees per second about z; negative turns clockwise
  bool useUnscaledTime = false;

  void update() override;
  static void reflect(eng::TypeBuilder<CRotate>& t);
};

}  // namespace douse
