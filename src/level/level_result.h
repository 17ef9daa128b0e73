#pragma once
// The component of the plain result dialogs that shows the stars and leads on, and the
// storing of a win (the win dialog, DialogWin, stores its own through the same rule).

#include <vector>

#include "platform/scene/component.h"

namespace douse {

class LevelResult : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> stars;  // shown while their index < starCount

  /// Stores a win of the current level with `stars`: on a first pass the next level is
  /// unlocked and the passed count raised (then NEW_LEVEL_PASSED); a better star count is
  /// stored (then STARS_UPDATE with the section).
  static void commitWin(int stars);
  /// Whether the running scene is the current level of the catalogue (a developer level
  /// started on its own is not, and its wins are not stored).
  static bool playingCurrentLevel();

  void onNext();
  void onRetry();

  void awake() override;
  static void reflect(eng::TypeBuilder<LevelResult>& t);

 private:
  bool leaving_ = false;  // one press leads on; a second would skip a level
};

}  // namespace douse
