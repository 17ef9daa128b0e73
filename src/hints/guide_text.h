#pragma once
// A tutorial caption that bobs 0.3 up and back for the life of the scene.

#include "platform/scene/component.h"

namespace douse {

class GuideText : public eng::Component {
 public:
  static constexpr float kRise = 0.3f;
  static constexpr float kSeconds = 0.5f;

  void AnimateText();
  void start() override;
  static void reflect(eng::TypeBuilder<GuideText>& t);
};

}  // namespace douse
