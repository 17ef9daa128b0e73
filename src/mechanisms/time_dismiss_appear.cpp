#include "mechanisms/time_dismiss_appear.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(TimeDismissAppear, "TimeDismissAppear");
ENG_COMPONENT(TimeDismissAppearDriver, "TimeDismissAppearDriver");

void TimeDismissAppear::reflect(eng::TypeBuilder<TimeDismissAppear>& t) {
  t.field("disAppearTime", &TimeDismissAppear::disAppearTime);
  t.method("onClick", &TimeDismissAppear::onClick);
}

void TimeDismissAppear::onClick() {
  gameObject()->setActive(false);
  // A delayed call owned by this component still comes while its object is inactive (a
  // routine would end with the deactivation).
  invoke(disAppearTime, [this] { gameObject()->setActive(true); });
}

void TimeDismissAppearDriver::reflect(eng::TypeBuilder<TimeDismissAppearDriver>& t) {
  t.field("target", &TimeDismissAppearDriver::target)
      .field("shownTime", &TimeDismissAppearDriver::shownTime)
      .field("firstDelay", &TimeDismissAppearDriver::firstDelay);
}

void TimeDismissAppearDriver::start() {
  startRoutine(blink());
}

eng::Routine TimeDismissAppearDriver::blink() {
  co_await eng::waitSeconds(firstDelay < 0 ? shownTime : firstDelay);
  for (;;) {
    TimeDismissAppear* part = target.get();
    if (!part) co_return;
    part->onClick();
    // Hidden for the part's own span, then shown again for ours; a span of zero would
    // spin in one frame.
    float hidden = part->disAppearTime;
    co_await eng::waitSeconds(hidden > 0 ? hidden : 0.01f);
    co_await eng::waitSeconds(shownTime > 0 ? shownTime : 0.01f);
  }
}

}  // namespace douse
