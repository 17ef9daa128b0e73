#pragma once
// Two positions a level designer keeps next to a moving part (where its path starts and
// ends). The game does nothing with them.

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace douse {

class MoveTrail : public eng::Component {
 public:
  eng::Vec3 start;
  eng::Vec3 end;
  static void reflect(eng::TypeBuilder<MoveTrail>& t);
};

}  // namespace douse
