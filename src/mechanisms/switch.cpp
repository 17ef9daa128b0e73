/*
 * The first trigger entry makes the switch dismiss its blocks, play a sound, spawn its particles
 * and destroy its own object. Each block shrinks in a tween targeted at the block's own object,
 * not at the switch, which is already on its way out by then.
 */
#include "mechanisms/switch.h"

#include "platform/physics/box_collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/type_builder.h"
#include "platform/tween/tweens.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(SwitchBlock, "SwitchBlock");
ENG_COMPONENT(Switch, "Switch");

void SwitchBlock::reflect(eng::TypeBuilder<SwitchBlock>& t) {
  t.method("dismiss", &SwitchBlock::dismiss);
}

void SwitchBlock::dismiss() {
  eng::Ref<eng::SpriteRenderer> sprite(gameObject()->getComponent<eng::SpriteRenderer>());
  eng::Ref<eng::BoxCollider2D> box(gameObject()->getComponent<eng::BoxCollider2D>());
  // The sprite's size is preferred to the box's. With neither, the width is 0 and the tween serves
  // only to remove the object when it completes.
  float w = sprite ? sprite->size.x : box ? box->size().x : 0;
  float h = sprite ? sprite->size.y : box ? box->size().y : 0;
  float oy = box ? box->offset().y : 0;
  eng::GameObject* self = gameObject();
  eng::tween::fromTo(w, 0.0f, kShrinkSeconds,
                     [sprite, box, h, oy](float width) {
                       if (eng::SpriteRenderer* s = sprite.get()) s->size = {width, h};
                       if (eng::BoxCollider2D* b = box.get()) {
                         b->setSize({width, h});
                         // Moving the centre to half the width holds the box's left edge at local
                         // x 0, in step with the sprite: width 2 gives offset 1, width 1 gives
                         // 0.5.
                         b->setOffset({width * 0.5f, oy});
                       }
                     })
      .setTarget(self)
      .onComplete([block = eng::Ref<eng::GameObject>(self)] {
        if (eng::GameObject* o = block.get()) eng::GameObject::destroy(o);
      });
}

void Switch::reflect(eng::TypeBuilder<Switch>& t) {
  t.field("particles", &Switch::particles).field("switchObjs", &Switch::switchObjs);
}

void Switch::onTriggerEnter2D(eng::Collider2D*) {
  if (used_) return;
  used_ = true;
  for (const eng::Ref<SwitchBlock>& b : switchObjs)
    if (SwitchBlock* block = b.get()) block->dismiss();
  SoundManager::Instance().playSound(SoundManager::Sound::Switch);
  if (!particles.empty()) {
    eng::Placement p;
    p.position = transform().position();
    p.rotation = 0.0f;
    eng::instantiate(particles, p);
  }
  eng::GameObject::destroy(gameObject());
}

}  // namespace douse
