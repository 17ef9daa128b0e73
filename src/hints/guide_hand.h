#pragma once
// A hand for tutorials that glides from where it is placed to `endPos` and fades out, over
// and over. It is drawn opaque: a faint hand is missed over a busy level.

#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace douse {

class GuideHand : public eng::Component {
 public:
  static constexpr float kOpacity = 1.0f;

  eng::Ref<eng::GameObject> startPos;  // kept for the scene files; the motion starts where
                                       // the hand is placed
  eng::Ref<eng::GameObject> endPos;

  /// Builds the looping sequence on the hand's own sprite.
  void MoveHand();
  const eng::Sequence& motion() const { return sequence_; }

  void start() override;
  static void reflect(eng::TypeBuilder<GuideHand>& t);

 private:
  eng::Sequence sequence_;
};

}  // namespace douse
