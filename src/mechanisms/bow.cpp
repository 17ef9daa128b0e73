#include "mechanisms/bow.h"

#include <algorithm>
#include <cmath>

#include "config/remote_config.h"
#include "core/constants.h"
#include "core/pref_manager.h"
#include "level/level_root.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/type_builder.h"
#include "platform/tween/tweens.h"
#include "ui/localization_manager.h"
#include "ui/sound_manager.h"
#include "ui/text_extension.h"

namespace douse {

ENG_COMPONENT(Bow, "Bow");
ENG_COMPONENT(Arrow, "Arrow");
ENG_COMPONENT(BowFillBar, "BowFillBar");
ENG_COMPONENT(BowString, "BowString");

namespace {

constexpr float kRadToDegrees = 57.29578f;

void play(SoundManager::Sound s) {
  SoundManager::Instance().playSound(s);
}

}  // namespace

// Bow ------------------------------------------------------------------------------------

void Bow::reflect(eng::TypeBuilder<Bow>& t) {
  t.field("multiplyDragForce", &Bow::multiplyDragForce)
      .field("launchForce", &Bow::launchForce)
      .field("Arrow", &Bow::Arrow)
      .field("arrowPoint", &Bow::arrowPoint)
      .field("arrowSpawnPoint", &Bow::arrowSpawnPoint)
      .field("directionArrow", &Bow::directionArrow)
      .field("maxDrag", &Bow::maxDrag);
}

eng::Color Bow::indicatorColor(float force) {
  if (force < 8) return kYellow;
  if (force < 12) return kOrange;
  return kRed;
}

void Bow::start() {
  SpawnArrow();
  if (eng::GameObject* d = directionArrow.get()) d->setActive(false);
  const RemoteConfig& rc = RemoteConfig::Instance();
  multiplyDragForce = rc.multiply_Drag_Force;
  maxDrag = rc.max_drag;
}

void Bow::setFireFilter(const eng::Object* owner, std::function<bool()> filter) {
  fireFilter_ = std::move(filter);
  fireFilterOwner_ = owner ? owner->id() : eng::ObjectId{};
}

void Bow::SpawnArrow() {
  if (eng::GameObject* p = arrowPoint.get()) p->transform().setLocalPosition({maxLimited, 0, 0});
  eng::GameObject* spawn = arrowSpawnPoint.get();
  if (!spawn || Arrow.empty()) return;
  eng::Placement at;
  at.position = spawn->transform().position();
  at.rotation = transform().rotation();
  eng::GameObject* a = eng::instantiate(Arrow, at);
  arrow = a;
  // Nocked: it turns with the bow until it is fired.
  if (a) a->setParent(spawn, true);
}

bool Bow::pointerWorld(eng::Vec2& out) const {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return false;
  out = cam->screenToWorldPoint(eng::Input::pointerPosition()).xy();
  return true;
}

void Bow::update() {
  // The bow listens to the pointer whatever covers it: dialogs, a pause or UI controls.
  if (eng::Input::pointerDown()) DragStart();
  if (eng::Input::pointerHeld()) Dragging();
  if (eng::Input::pointerUp()) DragRelease();
}

void Bow::DragStart() {
  pointerWorld(dragStartPos);
}

void Bow::Dragging() {
  if (!pointerWorld(draggingPos)) return;
  eng::Vec2 dir = dragStartPos - draggingPos;
  if (dir.length() < kMinPull) return;
  if (!arrowStretched) {
    play(SoundManager::Sound::draw_bow);
    arrowStretched = true;
  }
  eng::GameObject* indicator = directionArrow.get();
  if (indicator) indicator->setActive(true);
  // The bow aims from the pointer back towards the press point.
  transform().setRotation(std::atan2(dir.y, dir.x) * kRadToDegrees);

  // The pointer's place on the screen counts too, not only the length of the pull:
  // draggingPos - dir is 2 draggingPos - dragStartPos.
  launchForce = std::clamp((draggingPos - dir).length() * multiplyDragForce, 0.0f, maxDrag);
  isFilled = maxDrag != 0 ? launchForce / maxDrag : 0;

  if (eng::GameObject* p = arrowPoint.get()) {
    float x = std::clamp(maxLimited - 0.1f * eng::Vec2::distance(dragStartPos, draggingPos),
                         minLimited, maxLimited);
    p->transform().setLocalPosition({x, 0, 0});
  }
  if (indicator) {
    eng::Transform& t = indicator->transform();
    t.setLocalScale({isFilled, t.localScale().y, 0});
    // A fresh 0.2 s transition every frame: each starts from where the colour has got to,
    // the newest writes last, so the colour settles 0.2 s after the pull stops changing band.
    if (auto* sprite = indicator->getComponent<eng::SpriteRenderer>())
      eng::tween::color(sprite, indicatorColor(launchForce), kColorSeconds);
  }
  transform().setLocalScale({1, std::clamp(1 - isFilled, 0.9f, 1.0f), 1});
}

void Bow::DragRelease() {
  if (eng::GameObject* d = directionArrow.get()) d->setActive(false);
  arrowStretched = false;
  min_launch_fill = RemoteConfig::Instance().min_launch_fill;
  // A new player has to pull nearly all the way; everyone has to pull a little.
  if (PrefManager::getLevelPassed() <= 0 && isFilled < min_launch_fill) return;
  if (launchForce <= kMinForce) return;
  transform().setLocalScale({1, 1, 1});
  if (fireFilter_ && eng::ObjectTable::get(fireFilterOwner_) && !fireFilter_()) return;
  Fire();
}

void Bow::Fire() {
  eng::GameObject* a = arrow.get();
  if (!a) return;  // popped and gone before the next one is nocked
  // Within the reload time this reaches the arrow already in flight, which speeds up.
  a->sendMessage("Fire", launchForce);
  startRoutine(CreateNextArrow(kReloadSeconds));
  fired();
}

eng::Routine Bow::CreateNextArrow(float time) {
  if (eng::GameObject* p = arrowPoint.get()) {
    p->transform().setLocalPosition({maxLimited, 0, 0});
    eng::tween::shakePosition(p, time, {0.3f, 0, 0}, 30, 90, false, true);
  }
  co_await eng::waitSeconds(time);
  SpawnArrow();
}

// Arrow ----------------------------------------------------------------------------------

void Arrow::reflect(eng::TypeBuilder<Arrow>& t) {
  t.field("particles", &Arrow::particles);
  t.method("Fire", &Arrow::Fire);
}

eng::Collider2D* Arrow::shape() const {
  if (auto* p = gameObject()->getComponent<eng::PolygonCollider2D>()) return p;
  return gameObject()->getComponent<eng::Collider2D>();
}

void Arrow::setShapeEnabled(bool on) const {
  if (eng::Collider2D* c = shape()) c->setEnabled(on);
}

void Arrow::start() {
  rb = gameObject()->getComponent<eng::Rigidbody2D>();
  if (eng::Rigidbody2D* body = rb.get()) body->setBodyType(eng::RigidbodyType2D::Kinematic);
  // Nocked, it hits nothing.
  setShapeEnabled(false);
}

void Arrow::update() {
  if (!isFiring) return;
  eng::Rigidbody2D* body = rb.get();
  if (!body) return;
  eng::Vec2 v = body->velocity();
  transform().setRotation(std::atan2(v.y, v.x) * kRadToDegrees);
}

void Arrow::Fire(float force) {
  eng::Log::info("Fire called from arrow");
  if (!rb) rb = gameObject()->getComponent<eng::Rigidbody2D>();
  eng::Rigidbody2D* body = rb.get();
  if (body) body->setBodyType(eng::RigidbodyType2D::Dynamic);
  gameObject()->setParent(nullptr, true);
  isFiring = true;
  if (body) body->addForce(transform().right() * force, eng::ForceMode2D::Impulse);
  setShapeEnabled(true);
}

void Arrow::stop() {
  isFiring = false;
  if (eng::Rigidbody2D* body = rb.get()) body->setVelocity({0, 0});
}

void Arrow::burst() {
  play(SoundManager::Sound::ballon);
  gone_ = true;
  eng::GameObject::destroy(gameObject());
}

namespace {

// The object a contact's tag is read from: the touched shape's own object, which is the
// one tagged even when its body sits on a parent.
eng::GameObject* touched(const eng::Collision2D& c) {
  if (c.collider) return c.collider->gameObject();
  return c.gameObject;
}

}  // namespace

void Arrow::onCollisionEnter2D(const eng::Collision2D& c) {
  if (gone_) return;
  eng::GameObject* other = touched(c);
  if (!other) return;
  if (other->compareTag(Constants::Tag::Tag_Clickable)) {
    if (!particles.empty()) {
      eng::Placement at;
      at.position = other->transform().position();
      at.rotation = 0.0f;
      eng::instantiate(particles, at);
    }
    other->setActive(false);
    burst();
    return;
  }
  eng::Rigidbody2D* body = rb.get();
  if (other->compareTag(Constants::Tag::Tag_Metal)) {
    // It glances off and falls through everything.
    setShapeEnabled(false);
    stop();
    play(SoundManager::Sound::metal_hit);
    return;
  }
  if (body && body->velocity().length() > kStickSpeed) {
    stop();
    body->setBodyType(eng::RigidbodyType2D::Kinematic);
    stuck_ = true;
    eng::GameObject* holder = c.gameObject ? c.gameObject : other;
    gameObject()->setParent(holder, true);
    // Its body leaves the simulation so that it rides along with what it hit, as a part
    // of that object, instead of being held where it struck.
    body->setEnabled(false);
    play(SoundManager::Sound::Hit_obj);
    setShapeEnabled(false);
    return;
  }
  // Too slow to stick: it drops away.
  setShapeEnabled(false);
  stop();
}

void Arrow::onTriggerEnter2D(eng::Collider2D* other) {
  if (gone_ || !other) return;
  eng::GameObject* o = other->gameObject();
  if (o->compareTag(Constants::Tag::Tag_Clickable)) {
    o->setActive(false);
    burst();
    return;
  }
  if (o->compareTag(Constants::Tag::Tag_Water)) {
    if (eng::Rigidbody2D* body = rb.get()) body->setVelocity(body->velocity() / kWaterSlowdown);
  }
}

// BowFillBar -----------------------------------------------------------------------------

void BowFillBar::reflect(eng::TypeBuilder<BowFillBar>& t) {
  t.field("fillbar", &BowFillBar::fillbar).field("fillbarText", &BowFillBar::fillbarText);
}

void BowFillBar::awake() {
  fill_bar_multiply = RemoteConfig::Instance().fill_bar_multiply;
}

void BowFillBar::start() {
  if (const LevelRoot* l = level.get()) newBow = l->bow;
  showLabel(false);
}

void BowFillBar::showLabel(bool full) {
  if (labelShown_ == static_cast<int>(full)) return;
  labelShown_ = full;
  const LocalizationManager& l10n = LocalizationManager::Instance();
  TextExtension::SetLocalizedText(fillbarText.get(), full ? l10n.getLocalizeString("bow_release")
                                                          : l10n.getLocalizeString("bow_swipe"));
}

void BowFillBar::update() {
  Bow* bow = newBow.get();
  if (!bow) return;
  eng::Image* bar = fillbar.get();
  if (!bar) return;
  bar->setFillAmount(fill_bar_multiply * (bow->maxDrag != 0 ? bow->launchForce / bow->maxDrag : 0));
  showLabel(bar->fillAmount() >= 1);
}

// BowString ------------------------------------------------------------------------------

void BowString::reflect(eng::TypeBuilder<BowString>& t) {
  t.field("pos1", &BowString::pos1)
      .field("pos2", &BowString::pos2)
      .field("pos3", &BowString::pos3)
      .field("mat", &BowString::mat)
      .field("sortingLayer", &BowString::sortingLayer)
      .field("sortingOrder", &BowString::sortingOrder);
}

void BowString::start() {
  auto make = [this](const char* name, eng::Ref<eng::GameObject>& go,
                     eng::Ref<eng::LineRenderer>& line) {
    eng::GameObject* o = eng::GameObject::create(name, gameObject());
    auto* l = o->addComponent<eng::LineRenderer>();
    l->width = kWidth;
    l->color = mat;
    l->sortingLayer = sortingLayer;
    l->sortingOrder = sortingOrder;
    l->points = {eng::Vec3(), eng::Vec3()};
    go = o;
    line = l;
  };
  make("Line1", go1, line1);
  make("Line2", go2, line2);
  lateUpdate();
}

void BowString::lateUpdate() {
  auto at = [](const eng::Ref<eng::GameObject>& o) {
    return o ? o->transform().position() : eng::Vec3();
  };
  eng::Vec3 a = at(pos1), b = at(pos2), c = at(pos3);
  if (eng::LineRenderer* l = line1.get()) l->points = {a, b};
  if (eng::LineRenderer* l = line2.get()) l->points = {b, c};
}

}  // namespace douse
