#pragma once
// Marks a part (and what is under it) that moves, vanishes or changes by itself early in a
// level and shows the player beforehand that it will: cracks before it crumbles, a blinking
// ghost, a visible countdown, a platform seen moving from the start. The level verifier lets
// such parts change in the first seconds; any other part must keep still while he reads.

#include <string>

#include "platform/scene/component.h"

namespace douse {

class Telegraphed : public eng::Component {
 public:
  /// What shows it, for the reader of the level file ("cracks", "blinks").
  std::string how;
  static void reflect(eng::TypeBuilder<Telegraphed>& t);
  /// Whether `o` or one of its parents carries the mark.
  static bool marks(const eng::GameObject* o);
};

}  // namespace douse
