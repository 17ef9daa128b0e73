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

  static void reflect(eng::TypeBuilder<PlaceholderLevel>& t);

 private:
  bool leaving_ = false;  // one press leads on; a second would skip a level
};

}  // namespace douse
