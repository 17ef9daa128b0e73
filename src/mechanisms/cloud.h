#pragma once
// Background clouds: two cloud objects drift once across the sky, the second 8 to 10 s
// after the first, at a random height, and are switched off beyond the far side.

#include "platform/scene/component.h"

namespace douse {

class Cloud : public eng::Component {
 public:
  bool Left = false;  // drift towards negative x
  eng::Ref<eng::GameObject> cloudObj1;
  eng::Ref<eng::GameObject> cloudObj2;

  static constexpr float kBeyondEdge = 2;      // world units past the side of the screen
  static constexpr float kSecondsPerUnit = 3;  // drift time per world unit
  static constexpr float kMinDelay = 8, kMaxDelay = 10;
  static constexpr float kMinY = -1.5f, kMaxY = 8;

  eng::Routine MoveCloud();
  /// Sends one cloud across from beyond one side of the screen to beyond the other.
  void MovePositionX(eng::GameObject* cloudTransform);
  float secondCloudDelay() const { return delay; }

  void start() override;
  static void reflect(eng::TypeBuilder<Cloud>& t);

 private:
  int direction = 1;
  float delay = 0;
};

}  // namespace douse
