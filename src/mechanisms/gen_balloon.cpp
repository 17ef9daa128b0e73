#include "mechanisms/gen_balloon.h"

#include <algorithm>

#include "core/constants.h"
#include "level/man.h"
#include "mechanisms/linescript.h"
#include "platform/base/log.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/type_builder.h"
#include "platform/time/time.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(GenBalloon, "GenBalloon");
ENG_COMPONENT(Balloon, "Balloon");
ENG_COMPONENT(Glass, "Glass");
ENG_COMPONENT(GlassCracks, "GlassCracks");
ENG_COMPONENT(CrackedPane, "CrackedPane");

void GenBalloon::reflect(eng::TypeBuilder<GenBalloon>& t) {
  t.field("balloonTemplate", &GenBalloon::balloonTemplate)
      .field("partical", &GenBalloon::partical)
      .field("mass", &GenBalloon::mass)
      .field("gravity", &GenBalloon::gravity)
      .field("drag", &GenBalloon::drag);
}

// Starts at the object itself and climbs through its parents, so a shape on a child still leads to
// the man; null when there is none on the way up.
Man* GenBalloon::getMan(eng::GameObject* obj) {
  for (eng::GameObject* o = obj; o; o = o->parent())
    if (Man* m = o->getComponent<Man>()) return m;
  return nullptr;
}

namespace {

// Makes the balloon above `at`, tied to `body`, with the generator's settings.
eng::GameObject* makeBalloon(GenBalloon& g, eng::Vec3 at, eng::Rigidbody2D* body) {
  eng::Placement p;
  p.position = at;
  p.rotation = 0.0f;
  eng::GameObject* b = eng::instantiate(g.balloonTemplate, p);
  if (!b) return nullptr;
  if (auto* j = b->getComponent<eng::Joint2D>()) j->setConnectedBody(body);
  if (auto* line = b->getComponent<Linescript>())
    line->ConnectedObj = body ? body->gameObject() : nullptr;
  if (auto* rb = b->getComponent<eng::Rigidbody2D>()) {
    // Automatic mass goes off before the mass is set, so that the generator's value is the one in
    // force.
    rb->setUseAutoMass(false);
    rb->setMass(g.mass);
    rb->setGravityScale(g.gravity);
    rb->setLinearDrag(g.drag);
  }
  if (!g.partical.empty()) eng::instantiate(g.partical, p);
  return b;
}

}  // namespace

void GenBalloon::onTriggerEnter2D(eng::Collider2D* other) {
  // The early returns below leave hasGen false, so a later shape can still set the generator off;
  // once it is true, further shapes are ignored.
  if (hasGen || !other) return;
  eng::GameObject* o = other->gameObject();
  eng::GameObject* balloon = nullptr;
  // The man is looked for before a plain body, so touching any part of him ties the balloon to his
  // link and not to the part touched.
  if (Man* man = getMan(o)) {
    eng::GameObject* head = man->head.get();
    eng::GameObject* link = man->link.get();
    if (!head || !link) return;
    hasGen = true;
    link->transform().setRotation(0);  // he is set upright
    // The body is turned along with the transform, so both agree before the balloon's joint is
    // connected to it.
    if (auto* rb = link->getComponent<eng::Rigidbody2D>()) rb->setRotation(0);
    balloon = makeBalloon(*this, head->transform().position() + eng::Vec3(0, kAbove, 0),
                          link->getComponent<eng::Rigidbody2D>());
  } else if (eng::Rigidbody2D* rb = other->attachedRigidbody()) {
    hasGen = true;
    balloon =
        makeBalloon(*this, rb->gameObject()->transform().position() + eng::Vec3(0, kAbove, 0), rb);
  } else {
    return;  // a shape without a body: the generator stays
  }
  if (balloon) onGenBalloon(gameObject(), balloon);
  SoundManager::Instance().playSound(SoundManager::Sound::bubble);
  eng::GameObject::destroy(gameObject());
}

void Balloon::onCollisionEnter2D(const eng::Collision2D& c) {
  // Thorns may be a shape on a child of a moving body: the tag is on the shape's object.
  eng::GameObject* shape = c.collider ? c.collider->gameObject() : nullptr;
  bool thorn = (shape && shape->compareTag(Constants::Tag::Tag_Thorn)) ||
               (c.gameObject && c.gameObject->compareTag(Constants::Tag::Tag_Thorn));
  if (!thorn) return;
  SoundManager::Instance().playSound(SoundManager::Sound::ballon);
  eng::GameObject::destroy(gameObject());
}

void Glass::reflect(eng::TypeBuilder<Glass>& t) {
  t.field("brokenForce", &Glass::brokenForce);
}

void Glass::onCollisionEnter2D(const eng::Collision2D& c) {
  float impulse = c.contacts.empty() ? 0 : c.contacts.front().normalImpulse;
  // A blow is news for tuning a level, not for the player's log: one line per collision.
  eng::Log::debug("glass \"", gameObject()->path(), "\" hit, impulse ", impulse);
  onHit(impulse);
  if (impulse >= brokenForce) eng::GameObject::destroy(gameObject());
}

void GlassCracks::reflect(eng::TypeBuilder<GlassCracks>& t) {
  t.field("cracks", &GlassCracks::cracks)
      .field("shatter", &GlassCracks::shatter)
      .field("crackShare", &GlassCracks::crackShare);
}

// The pane tells of each blow itself: as a second collision listener this would hear
// nothing of the blow that breaks the pane once the Glass has gone first.
void GlassCracks::awake() {
  if (Glass* glass = gameObject()->getComponent<Glass>()) {
    eng::Ref<Glass> pane(glass);
    glass->onHit.connect(this, [this, pane](float impulse) {
      // brokenForce is read at each blow, not when connecting, so a value changed later applies to
      // cracks and shards too.
      if (Glass* g = pane.get()) onHit(impulse, g->brokenForce);
    });
  }
}

void GlassCracks::onHit(float impulse, float brokenForce) {
  if (shattered_) return;
  if (impulse >= brokenForce) {
    shattered_ = true;  // several shapes may hit it in the step that breaks it
    CrackedPane::make(gameObject(), cracks.get(), shatter);
  } else if (impulse >= crackShare * brokenForce) {
    if (eng::GameObject* k = cracks.get()) k->setActive(true);
  }
}

namespace {

// A copy of `from`'s picture on `to` (nothing when `from` draws none).
void copyPicture(const eng::GameObject* from, eng::GameObject* to) {
  const auto* src = from ? from->getComponent<eng::SpriteRenderer>() : nullptr;
  if (!src) return;
  auto* sr = to->addComponent<eng::SpriteRenderer>();
  sr->sprite = src->sprite;
  sr->color = src->color;
  sr->flipX = src->flipX;
  sr->flipY = src->flipY;
  sr->drawMode = src->drawMode;
  sr->size = src->size;
  sr->offset = src->offset;
  sr->sortingLayer = src->sortingLayer;
  sr->sortingOrder = src->sortingOrder;
}

}  // namespace

eng::GameObject* CrackedPane::make(eng::GameObject* pane, eng::GameObject* cracks,
                                   eng::TemplateRef shatter) {
  eng::GameObject* o = eng::GameObject::create(pane->name() + " (cracked)");
  o->transform().setPositionAndRotation(pane->transform().position(), pane->transform().rotation());
  o->transform().setLocalScale(pane->transform().lossyScale());
  copyPicture(pane, o);
  auto* c = o->addComponent<CrackedPane>();
  c->shatter = std::move(shatter);
  c->cracks = eng::GameObject::create("Cracks", o);
  if (cracks) {
    c->cracks->transform().setLocalPose(cracks->transform().localPosition(),
                                        cracks->transform().localRotation(),
                                        cracks->transform().localScale());
    c->cracksScale = cracks->transform().localScale();
    copyPicture(cracks, c->cracks);
  }
  c->update();  // the first frame already shows them
  return o;
}

void CrackedPane::update() {
  // Even a blow that breaks the pane outright shows its cracks first, spreading from 60%.
  float t = std::min(age_ / kSeconds, 1.0f);
  age_ += eng::Time::deltaTime();
  float k = 0.6f + 0.4f * t;
  if (cracks) cracks->transform().setLocalScale({cracksScale.x * k, cracksScale.y * k, 1});
  if (t < 1) return;
  if (!shatter.empty()) {
    eng::Placement p;
    p.position = transform().position();
    p.rotation = transform().rotation();
    eng::instantiate(shatter, p);
  }
  eng::GameObject::destroy(gameObject());
}

}  // namespace douse
