#pragma once
// The first level's pointing hand: it goes away at the first removal of any part.

#include "platform/scene/component.h"

namespace douse {

class FirstUserGuideHand : public eng::Component {
 public:
  /// Ignores which part was removed.
  void onItemClick(eng::GameObject* clickable);
  void start() override;
  static void reflect(eng::TypeBuilder<FirstUserGuideHand>& t);
};

}  // namespace douse
