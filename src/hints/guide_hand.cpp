/*
 * Plays an endless guide: the hand fades in, glides to endPos, fades out and starts over.
 */
#include "hints/guide_hand.h"

#include "platform/base/log.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/tween/tweens.h"

namespace douse {

ENG_COMPONENT(GuideHand, "GuideHand");

void GuideHand::reflect(eng::TypeBuilder<GuideHand>& t) {
  t.field("startPos", &GuideHand::startPos).field("endPos", &GuideHand::endPos);
}

void GuideHand::start() {
  MoveHand();
}

void GuideHand::MoveHand() {
  eng::GameObject* self = gameObject();
  eng::SpriteRenderer* sprite = self->getComponentInChildren<eng::SpriteRenderer>(true);
  if (!sprite || !endPos) {
    eng::Log::error(self->path(), ": the guide hand needs a sprite and an endPos");
    return;
  }
  // Read once, so the loop keeps this target even if endPos moves later.
  eng::Vec3 end = endPos->transform().position();
  sprite->color.a = 0;  // the sequence starts next frame: no full-strength flash before it
  sequence_ = eng::tween::sequence();
  // One round lasts 0.1 + 4 + 0.1 + 0.55 = 4.75 seconds. The second move has the same target, so
  // it holds the hand there for 0.1 seconds before the fade.
  sequence_.append(eng::tween::fade(sprite, 0, 0))
      .append(eng::tween::fade(sprite, kOpacity, 0.1f))
      .append(eng::tween::move(self, end, 4))
      .append(eng::tween::move(self, end, 0.1f))
      .append(eng::tween::fade(sprite, 0, 0.55f))
      .setEase(eng::Ease::InSine)
      .setLoops(-1, eng::LoopType::Restart)
      .setTarget(self);
}

}  // namespace douse
