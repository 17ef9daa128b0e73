#pragma once
// A notice that slides down by 2.2 world units, stays 2 s and slides back, shown to a
// player who keeps tapping where nothing can be tapped.

#include "platform/scene/component.h"

namespace douse {

class UselessClickHint : public eng::Component {
 public:
  static constexpr float ANIM_TIME = 0.5f;
  static constexpr float kDrop = 2.2f;
  static constexpr float kStay = 2.0f;

  void showHint();
  void hideHint();
  bool showing() const { return showed; }
  static void reflect(eng::TypeBuilder<UselessClickHint>& t);

 private:
  bool showed = false;
};

}  // namespace douse
