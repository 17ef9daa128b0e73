#include "level/fuse_clock.h"

#include "platform/tween/tweens.h"

namespace douse {

void FuseClock::light(float total, eng::GameObject* owner) {
  if (lit_) return;
  lit_ = true;
  if (total <= 0) return;
  total_ = total;
  // The tween dies with the clock (see the destructor), so it may call back into it.
  tween_ = eng::tween::fromTo(0.0f, total, total,
                              [this](float x) {
                                used_ = x;
                                tick(x);
                              })
               .setEase(eng::Ease::Linear)
               .setTarget(owner)
               .onComplete([this] { burntDown(); });
}

}  // namespace douse
