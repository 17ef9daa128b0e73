#pragma once
// A part of a level that works with the level's other parts (a switch listening to the tap
// handler, a meter following the bow). The level root hands itself to every LevelPart of
// the scene when the scene is built, before any part starts, so a part reaches the others
// through the root's typed references instead of searching the scene for them.

#include "platform/base/object.h"

namespace douse {

class ClickDismiss;
class LevelRoot;

class LevelPart {
 public:
  virtual ~LevelPart() = default;

  /// The level this part is in; empty outside a level and for parts made after the build.
  eng::Ref<LevelRoot> level;

  /// The level's tap handler, or null.
  ClickDismiss* levelTaps() const;
};

}  // namespace douse
