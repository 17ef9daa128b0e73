#include "mechanisms/time_dismiss_appear.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(TimeDismissAppear, "TimeDismissAppear");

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

}  // namespace douse
