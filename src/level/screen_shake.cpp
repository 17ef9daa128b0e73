/*
 * Shakes the main camera for a set time and puts it back. The start records the camera and its
 * position, each update moves it to that position plus a shrinking offset, and settling restores
 * it when time runs out or the component goes. The rest position is absolute, so other camera
 * moves made during a shake are overwritten.
 */
#include "level/screen_shake.h"

#include <cmath>

#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/time/time.h"

namespace douse {

ENG_COMPONENT(ScreenShake, "ScreenShake");

void ScreenShake::reflect(eng::TypeBuilder<ScreenShake>& t) {
  t.field("seconds", &ScreenShake::seconds).field("amplitude", &ScreenShake::amplitude);
}

eng::Vec2 ScreenShake::offsetAt(float t) const {
  if (seconds <= 0 || t >= seconds || t < 0) return {};
  // Two unrelated wobbles, fading out with an ease-out: a jolt, not a sway.
  const float fade = (1 - t / seconds) * (1 - t / seconds);
  // Halfway through the default 0.35 s, fade is 0.5 * 0.5 = 0.25, leaving 0.08 * 0.25 = 0.02
  // units.
  const float a = amplitude * fade;
  return {a * std::sin(t * 97.0f), a * 0.8f * std::sin(t * 131.0f + 1.3f)};
}

void ScreenShake::start() {
  eng::Camera* cam = eng::Camera::main();
  if (!cam || seconds <= 0) return;
  camera_ = cam;
  rest_ = cam->transform().position();
  shaking_ = true;
}

void ScreenShake::update() {
  if (!shaking_) return;
  eng::Camera* cam = camera_.get();
  if (!cam) {
    shaking_ = false;
    return;
  }
  t_ += eng::Time::deltaTime();
  if (t_ >= seconds) {
    settle();
    return;
  }
  const eng::Vec2 o = offsetAt(t_);
  cam->transform().setPosition(rest_ + eng::Vec3{o.x, o.y, 0});
}

void ScreenShake::onDestroy() {
  settle();
}

void ScreenShake::settle() {
  // Restores once only: a later destroy must not drag the camera back.
  if (!shaking_) return;
  shaking_ = false;
  if (eng::Camera* cam = camera_.get()) cam->transform().setPosition(rest_);
}

}  // namespace douse
