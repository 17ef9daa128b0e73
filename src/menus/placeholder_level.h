#pragma once
// The controller of a stand-in level scene, until the level's real contraption is built:
// it names the level, and its two buttons lead on as a finished level would, so that the
// whole flow can be walked: "win" stores a 3-star result the way the win dialog does and
// goes to the next level; "home" goes home.

#include "level/base_controller.h"

namespace eng {
class Text;
}

namespace douse {

class PlaceholderLevel : public BaseController {
 public:
  static constexpr int kStars = 3;

  eng::Ref<eng::Text> sectionTitle;  // the section's localized name
  eng::Ref<eng::Text> levelTitle;    // "Level 13"
  eng::Ref<eng::Text> sceneLabel;    // the scene's own name ("fan_3")

  void start() override;
  void onWin();
  void onHome();

  /// Stores a win of the current level with `stars` as the win dialog commits it: the next
  /// level unlocked and the passed count raised on a first pass (then NEW_LEVEL_PASSED),
  /// and a better star count stored (then STARS_UPDATE with the section).
  static void commitWin(int stars);

  static void reflect(eng::TypeBuilder<PlaceholderLevel>& t);

 private:
  bool leaving_ = false;  // one press leads on; a second would skip a level
};

}  // namespace douse
