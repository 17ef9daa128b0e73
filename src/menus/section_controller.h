#pragma once
// The section map ("Section"): a scrolling list of the sections, centred on the one the
// player would continue in; raises the star-unlock tip when asked to.

#include "level/base_controller.h"
#include "platform/scene/template_ref.h"

namespace eng {
class Text;
class ScrollRect;
}  // namespace eng

namespace douse {

class SectionController : public BaseController {
 public:
  /// Set by LevelManager::playNext when the player ran out of open sections.
  static inline bool showStarUnlockTip = false;
};

}  // namespace douse
