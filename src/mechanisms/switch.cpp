/*
 * Draws dashed lines from a switch to the blocks it holds, and on the first touch shrinks those
 * blocks away and destroys the switch. Switch::start builds the lines through relink, which stores
 * the end points it used; lateUpdate works the points out afresh and rebuilds only when they
 * differ. The touch handler calls dismiss on the blocks that still exist, and from then on each
 * block runs its own tween and removes itself without the switch.
 */
#include "mechanisms/switch.h"

#include "mechanisms/dashes.h"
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
  // The sprite's size wins over the box's, so a box of another size takes on the sprite's at the
  // first tween step. With neither component the size is 0 and the tween only delays the removal.
  float w = sprite ? sprite->size.x : box ? box->size().x : 0;
  float h = sprite ? sprite->size.y : box ? box->size().y : 0;
  float oy = box ? box->offset().y : 0;
  eng::GameObject* self = gameObject();
  eng::tween::fromTo(w, 0.0f, kShrinkSeconds,
                     [sprite, box, h, oy](float width) {
                       if (eng::SpriteRenderer* s = sprite.get()) s->size = {width, h};
                       if (eng::BoxCollider2D* b = box.get()) {
                         b->setSize({width, h});
                         // Half the width as offset keeps the box's left edge at local x 0: at
                         // width 2 it spans 0 to 2 around 1, at width 1 it spans 0 to 1 around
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

void Switch::start() {
  relink();
}

std::vector<eng::Vec3> Switch::linkEnds() const {
  // Entry 0 is the switch itself; the blocks follow from 1, and relink counts on that.
  std::vector<eng::Vec3> at{transform().position()};
  for (const eng::Ref<SwitchBlock>& b : switchObjs) {
    SwitchBlock* block = b.get();
    if (!block) continue;
    std::vector<eng::Vec2> corners = drawnCorners(block->gameObject());
    eng::Vec3 mid = block->transform().position();
    if (!corners.empty()) {
      // Corners 0 and 2 are taken as opposite, so (0, 0) and (2, 1) give the middle (1, 0.5). The
      // block's own position would lie on its left edge.
      eng::Vec2 c{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
      mid = block->transform().transformPoint({c.x, c.y, 0});
    }
    at.push_back(mid);
  }
  return at;
}

void Switch::relink() {
  // The links are the switch's children, so they go with it when it is pressed.
  eng::GameObject* links = links_.get();
  if (!links) {
    links = eng::GameObject::create("Links", gameObject());
    links_ = links;
  }
  for (eng::GameObject* old : links->children()) {
    old->setActive(false);  // gone from this frame's drawing, destroyed at its end
    eng::GameObject::destroy(old);
  }
  DashStyle style;
  style.color = eng::Color::rgba8(0xA8, 0x5F, 0x89);  // the switch's and the blocks' shade
  style.width = 0.06f;
  style.layer.name = "Level";
  style.order = -2;  // behind the parts it passes
  linkedAt_ = linkEnds();
  for (size_t i = 1; i < linkedAt_.size(); ++i) {
    // The stored ends are in world space, but the dashes hang under the switch, so each line
    // starts at its origin and needs its far end in local coordinates.
    eng::Vec3 to = transform().inverseTransformPoint(linkedAt_[i]);
    addDashes(links, {{0, 0}, {to.x, to.y}}, false, style);
  }
}

void Switch::lateUpdate() {
  if (used_ || !links_) return;
  std::vector<eng::Vec3> now = linkEnds();
  // A block that is gone is left out of linkEnds, so a shorter list alone calls for a redraw.
  bool moved = now.size() != linkedAt_.size();
  for (size_t i = 0; !moved && i < now.size(); ++i) {
    eng::Vec3 d = now[i] - linkedAt_[i];
    // Squared distance, so the limit is 0.001 units, with z ignored. It is measured from the last
    // drawing, not the last frame: a drift of 0.0004 a frame redraws on the third.
    moved = d.x * d.x + d.y * d.y > 1e-6f;
  }
  if (moved) relink();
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
