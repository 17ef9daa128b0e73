#pragma once
// A tutorial caption that bobs 0.3 level units up and back for the life of the scene: a
// caption in the level, or one on a canvas (whose units are game-screen pixels).

#include "platform/scene/component.h"

namespace douse {

class GuideText : public eng::Component {
 public:
  static constexpr float kRise = 0.3f;
  static constexpr float kSeconds = 0.5f;
  /// Game-screen pixels per level unit when there is no camera to say.
  static constexpr float kPixelsPerUnit = 100;

  /// The rise in the object's own world units.
  float rise() const;

  void AnimateText();
  void start() override;
  static void reflect(eng::TypeBuilder<GuideText>& t);
};

}  // namespace douse
