#include "mechanisms/cloud.h"

#include <cmath>
#include <cstdint>
#include <random>

#include "core/engine_slot.h"
#include "platform/render/camera.h"
#include "platform/scene/type_builder.h"
#include "platform/tween/tweens.h"

namespace douse {

ENG_COMPONENT(Cloud, "Cloud");

namespace {

// mt19937's output is the same everywhere (its distributions are not).
float randomRange(float lo, float hi) {
  std::mt19937& rng = engineSlot<Cloud, RandomSource>().engine;
  float unit = static_cast<float>(rng() >> 8) * (1.0f / 16777216.0f);
  return lo + (hi - lo) * unit;
}

}  // namespace

void Cloud::reflect(eng::TypeBuilder<Cloud>& t) {
  t.field("Left", &Cloud::Left)
      .field("cloudObj1", &Cloud::cloudObj1)
      .field("cloudObj2", &Cloud::cloudObj2);
}

void Cloud::start() {
  startRoutine(MoveCloud());
}

eng::Routine Cloud::MoveCloud() {
  direction = Left ? -1 : 1;
  delay = randomRange(kMinDelay, kMaxDelay);
  MovePositionX(cloudObj1.get());
  co_await eng::waitSeconds(delay);
  MovePositionX(cloudObj2.get());
}

void Cloud::MovePositionX(eng::GameObject* cloudTransform) {
  eng::Camera* cam = eng::Camera::main();
  if (!cloudTransform || !cam) return;
  float y = randomRange(kMinY, kMaxY);
  float edge = std::fabs(cam->screenToWorldPoint({1, 1}).x) + kBeyondEdge;
  // A cloud drifting left starts beyond the right side and ends beyond the left one. One
  // drifting right mirrors that (taken literally it would start and end beyond the right
  // side, never crossing the screen), so it always crosses the whole sky.
  float from = -edge * static_cast<float>(direction);
  float to = edge * static_cast<float>(direction);
  cloudTransform->transform().setPosition({from, y, 0});
  float seconds = std::fabs(transform().position().x - to) * kSecondsPerUnit;
  eng::Ref<eng::GameObject> cloud(cloudTransform);
  eng::tween::moveX(cloudTransform, to, seconds).setEase(eng::Ease::Linear).onComplete([cloud] {
    if (eng::GameObject* c = cloud.get()) c->setActive(false);
  });
}

}  // namespace douse
