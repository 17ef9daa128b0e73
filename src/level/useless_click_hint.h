#pragma once
// A notice that slides down by 2.2 world units, stays 2 s and slides back, shown to a
// player who keeps tapping where nothing can be tapped. It rests as far above the top of the
// view as the level put it above the playfield's top, so that a window taller than the
// playfield does not show it resting, and comes down further by a top cut-out's height.

#include "platform/base/math.h"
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
  void start() override;
  void lateUpdate() override;
  static void reflect(eng::TypeBuilder<UselessClickHint>& t);

 private:
  void rest();
  bool showed = false;
  bool placed_ = false;
  float above_ = 0;  // how far above the playfield's top the level put it
  eng::Rect view_;   // the view it was placed for
  float drop_ = kDrop;
};

}  // namespace douse
