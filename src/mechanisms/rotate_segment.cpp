#include "mechanisms/rotate_segment.h"

#include "platform/scene/type_builder.h"
#include "platform/tween/tweens.h"

namespace douse {

ENG_COMPONENT(RotateSegment, "RotateSegment");

void RotateSegment::reflect(eng::TypeBuilder<RotateSegment>& t) {
  t.field("angles", &RotateSegment::angles)
      .field("times", &RotateSegment::times)
      .field("beginTime", &RotateSegment::beginTime)
      .field("isCircle", &RotateSegment::isCircle)
      .field("lastCircleTime", &RotateSegment::lastCircleTime);
}

void RotateSegment::start() {
  if (angles.empty() || times.empty() || angles.size() != times.size()) return;
  const size_t m = angles.size();
  angles.insert(angles.begin(), transform().rotation());
  if (isCircle) {
    times.push_back(lastCircleTime);
  } else {
    // Out through a1..am, back through am-1..a1 to the start; each leg back takes the time
    // of the matching leg out. With a single angle there is no leg in between, so the part
    // swings back to where it started in the time the first turn took.
    for (size_t i = m - 1; i >= 1; --i) angles.push_back(angles[i]);
    for (size_t i = m; i-- > 0;) times.push_back(times[i]);
  }
  startRoutine(startRotate());
}

eng::Routine RotateSegment::startRotate() {
  co_await eng::waitSeconds(beginTime);
  realRotate();
}

void RotateSegment::realRotate() {
  const int n = static_cast<int>(angles.size());
  if (n == 0 || static_cast<int>(times.size()) < n) return;
  int next = index + 1 >= n ? 0 : index + 1;
  eng::tween::rotate(gameObject(), angles[next], times[index], eng::RotateMode::Shortest)
      .setTarget(gameObject())
      .onComplete([this, n] {
        index = index + 1 >= n ? 0 : index + 1;
        realRotate();
      });
}

}  // namespace douse
