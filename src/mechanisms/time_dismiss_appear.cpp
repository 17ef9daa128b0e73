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
  // The call that shows the object again has to come while it is hidden.
  invoke(
      disAppearTime, [this] { gameObject()->setActive(true); }, eng::TimeMode::Scaled,
      eng::WhileInactive::Run);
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
