#pragma once
// Hides its object for a while: onClick deactivates it, and `disAppearTime` seconds of
// game time later it comes back. Levels bind onClick to a control or an animation event.

#include "platform/scene/component.h"

namespace douse {

class TimeDismissAppear : public eng::Component {
 public:
  float disAppearTime = 2;

  void onClick();
  static void reflect(eng::TypeBuilder<TimeDismissAppear>& t);
};

}  // namespace douse
