/*
 * Starts one endless yoyo tween on the object's height as the component starts; the object is the
 * tween's target, and the rest height is read once, beforehand.
 */
#include "hints/guide_text.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/tween/tweens.h"

namespace douse {

ENG_COMPONENT(GuideText, "GuideText");

void GuideText::reflect(eng::TypeBuilder<GuideText>&) {}

void GuideText::start() {
  AnimateText();
}

void GuideText::AnimateText() {
  float y = transform().position().y;
  eng::tween::moveY(gameObject(), y + kRise, kSeconds)
      .setEase(eng::Ease::InOutSine)
      .setLoops(-1, eng::LoopType::Yoyo)
      .setTarget(gameObject());
}

}  // namespace douse
