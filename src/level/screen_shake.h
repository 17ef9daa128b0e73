#pragma once
// A short shake of the main camera when this object starts (a blast): the view jumps by up
// to `amplitude` world units, less and less, for `seconds` of game time, then is back where
// it was. The level's art direction allows at most 8 px (0.08 units at 100 px per unit).

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace eng {
class Camera;
}

namespace douse {

class ScreenShake : public eng::Component {
 public:
  float seconds = 0.35f;
  float amplitude = 0.08f;

  /// The camera's offset from its rest `t` seconds into a shake (zero from `seconds` on).
  eng::Vec2 offsetAt(float t) const;

  void start() override;
  void update() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<ScreenShake>& t);

 private:
  void settle();
  eng::Ref<eng::Camera> camera_;
  eng::Vec3 rest_;
  float t_ = 0;
  bool shaking_ = false;
};

}  // namespace douse
