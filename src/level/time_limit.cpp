/*
 * Lengthens the three star bands by a fixed amount when the component wakes.
 */
#include "level/time_limit.h"

#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(TimeLimit, "TimeLimit");

void TimeLimit::reflect(eng::TypeBuilder<TimeLimit>& t) {
  t.field("Time1", &TimeLimit::Time1)
      .field("Time2", &TimeLimit::Time2)
      .field("Time3", &TimeLimit::Time3);
}

void TimeLimit::awake() {
  // Without this guard a second awake would turn 15 into 20.
  if (increased_) return;
  increased_ = true;
  Time1 += kBandIncrease;
  Time2 += kBandIncrease;
  Time3 += kBandIncrease;
}

}  // namespace douse
