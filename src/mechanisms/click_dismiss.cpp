/*
 * Turns a pointer press into the removal of at most one clickable part. Presses made while a
 * dialog shows or over the UI are dropped; the rest become a world point where a part is looked
 * for. A miss leaves a ripple and counts towards the notice, while a hit must pass the tap filter
 * before it is removed. Removal records the part's id before listeners hear of it, so a call back
 * in for the same part is refused. The visible pop runs on a separate copy, because the part
 * itself is already inactive.
 */
#include "mechanisms/click_dismiss.h"

#include <cmath>

#include "core/constants.h"
#include "level/useless_click_hint.h"
#include "platform/input/input.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/find.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/type_builder.h"
#include "platform/tween/tweens.h"
#include "platform/ui/event_system.h"
#include "ui/dialog_controller.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(ClickDismiss, "ClickDismiss");

void ClickDismiss::reflect(eng::TypeBuilder<ClickDismiss>& t) {
  t.field("uselessClickHint", &ClickDismiss::uselessClickHint)
      .field("particles", &ClickDismiss::particles)
      .field("missRipple", &ClickDismiss::missRipple);
}

// The owner is kept as an id rather than a pointer, so tapAt can look up whether it still exists
// before it calls the filter.
void ClickDismiss::setTapFilter(const eng::Object* owner,
                                std::function<bool(eng::GameObject*)> filter) {
  tapFilter_ = std::move(filter);
  tapFilterOwner_ = owner ? owner->id() : eng::ObjectId{};
}

eng::GameObject* ClickDismiss::clickableAt(eng::Vec2 p) {
  for (eng::Collider2D* c : eng::Physics2D::overlapPointAll(p)) {
    // The tag must be on the object that holds the shape itself; a tagged parent is not looked
    // for.
    eng::GameObject* o = c->gameObject();
    if (o->activeInHierarchy() && o->compareTag(Constants::Tag::Tag_Clickable)) return o;
  }
  return nullptr;
}

void ClickDismiss::update() {
  if (!eng::Input::pointerDown()) return;
  if (DialogController* dc = DialogController::instance.get(); dc && dc->IsDialogShowing()) return;
  if (eng::EventSystem::isPointerOverUI()) return;
  tapAt(eng::Input::pointerPosition());
}

void ClickDismiss::tapAt(eng::Vec2 screen) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  eng::Vec2 world = cam->screenToWorldPoint(screen).xy();
  eng::GameObject* hit = clickableAt(world);
  // Inactive parts are passed over already, so this catches one that was dismissed and later
  // switched on again: the tap counts as a miss.
  if (hit && isDismissed(hit)) hit = nullptr;
  if (!hit) {
    if (!missRipple.empty()) {
      eng::Placement p;
      p.position = eng::Vec3(world);
      eng::instantiate(missRipple, p);
    }
    // The third miss in a row shows the notice and restarts the count, so the next notice takes
    // three more.
    if (++uselessClickCount >= kUselessTapsBeforeNotice) {
      uselessClickCount = 0;
      if (UselessClickHint* u = uselessClickHint.get()) u->showHint();
    }
    return;
  }
  // Reset before the filter is asked: a tap on a part that the filter keeps still ends the run of
  // misses.
  uselessClickCount = 0;
  if (tapFilter_ && eng::ObjectTable::get(tapFilterOwner_) && !tapFilter_(hit)) return;
  dismiss(hit);
}

eng::GameObject* ClickDismiss::popGhost(eng::GameObject* part) {
  std::vector<eng::SpriteRenderer*> sprites = part->getComponentsInChildren<eng::SpriteRenderer>();
  if (sprites.empty()) return nullptr;
  eng::GameObject* root = eng::GameObject::create("TapPopGhost");
  // The root sits at the part's position, so scaling it squashes the picture about that point.
  // Each copy below takes its source's world pose and scale.
  root->transform().setPosition(part->transform().position());
  for (eng::SpriteRenderer* from : sprites) {
    if (!from->enabled() || !from->sprite) continue;
    const eng::Transform& ft = from->transform();
    eng::GameObject* o = eng::GameObject::create(from->gameObject()->name(), root);
    o->transform().setPositionAndRotation(ft.position(), ft.rotation());
    o->transform().setLocalScale(ft.lossyScale());
    auto* to = o->addComponent<eng::SpriteRenderer>();
    eng::copyFields(*from, *to);
    // It squashes and swells about the part's own centre, then fades out.
    eng::tween::fade(to, 0, kPopFadeSeconds)
        .setDelay(kSquashSeconds + kPopGrowSeconds)
        .setRealTime();
  }
  eng::tween::scale(root, eng::Vec3(kSquashWidth, kSquashHeight, 1), kSquashSeconds)
      .setEase(eng::Ease::OutQuad)
      .setRealTime();
  // Squash runs from 0 to 0.04 s, swell to 0.10 s and fade to 0.18 s, when the ghost is destroyed.
  eng::tween::scale(root, kPopScale, kPopGrowSeconds)
      .setDelay(kSquashSeconds)
      .setEase(eng::Ease::OutQuad)
      .setRealTime();
  eng::Ref<eng::GameObject> ghost(root);
  eng::tween::delayedCall(kSquashSeconds + kPopGrowSeconds + kPopFadeSeconds, [ghost] {
    if (eng::GameObject* g = ghost.get()) eng::GameObject::destroy(g);
  }).setRealTime();
  return root;
}

float ClickDismiss::popPitch(const eng::GameObject* part) {
  if (!part) return 1;
  // FNV-1a over the name and the place in centimetres: stable across runs and machines.
  uint32_t h = 2166136261u;
  auto mixIn = [&h](uint32_t v) {
    for (int i = 0; i < 4; ++i, v >>= 8) h = (h ^ (v & 0xFFu)) * 16777619u;
  };
  for (unsigned char c : part->name()) mixIn(c);
  eng::Vec3 p = part->transform().position();
  // Going through a signed integer keeps negative places well defined: x = -1.5 becomes -150, then
  // wraps to unsigned.
  mixIn(static_cast<uint32_t>(static_cast<int32_t>(std::lround(p.x * 100))));
  mixIn(static_cast<uint32_t>(static_cast<int32_t>(std::lround(p.y * 100))));
  float unit = static_cast<float>(h % 10001u) / 10000.0f;  // 0..1
  // A remainder of 0 gives pitch 0.9, 5000 gives 1 and 10000 gives 1.1.
  return 1 + kPopPitchSpread * (2 * unit - 1);
}

bool ClickDismiss::isDismissed(const eng::GameObject* o) const {
  return o && dismissed_.count(o->id().packed()) != 0;
}

// The tap filter is asked only in tapAt, so a direct call here bypasses it.
bool ClickDismiss::dismiss(eng::GameObject* clickable) {
  if (!clickable || isDismissed(clickable) || !clickable->compareTag(Constants::Tag::Tag_Clickable))
    return false;
  dismissed_.insert(clickable->id().packed());
  eng::Vec3 at = clickable->transform().position();
  // The part goes at once, so that what it held reacts in this very step; a copy of its
  // picture pops in its place.
  popGhost(clickable);
  clickable->setActive(false);
  if (!particles.empty()) {
    eng::Placement p;
    p.position = at;
    eng::instantiate(particles, p);
  }
  SoundManager::Instance().playSound(SoundManager::Sound::ballon, popPitch(clickable));
  onDismiss(clickable);
  return true;
}

}  // namespace douse
