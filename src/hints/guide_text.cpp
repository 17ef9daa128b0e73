#include "hints/guide_text.h"

#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"

namespace douse {

ENG_COMPONENT(GuideText, "GuideText");

void GuideText::reflect(eng::TypeBuilder<GuideText>&) {}

void GuideText::start() {
  AnimateText();
}

float GuideText::rise() const {
  if (!gameObject()->getComponent<eng::RectTransform>()) return kRise;
  // A caption on a canvas lives in game-screen pixels: the same rise as the level shows it.
  const eng::Camera* cam = eng::Camera::main();
  if (!cam) return kRise * kPixelsPerUnit;
  return (cam->worldToScreenPoint({0, kRise, 0}) - cam->worldToScreenPoint({0, 0, 0})).y;
}

void GuideText::AnimateText() {
  float y = transform().position().y;
  eng::tween::moveY(gameObject(), y + rise(), kSeconds)
      .setEase(eng::Ease::InOutSine)
      .setLoops(-1, eng::LoopType::Yoyo)
      .setTarget(gameObject());
}

}  // namespace douse
