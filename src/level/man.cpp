/*
 * Carries the man through a level, from the lit fuse to his rescue or the blast. Ticks of the
 * level's clock move the burning lead and feed the mood, and its burning down leads to the same
 * explode as a broken head joint. A hard hit only weakens a joint; the break report that follows
 * detaches a limb or, for the head, sets off the bomb. Rain on the head tells the controller that
 * the level is complete. Whichever of saved_ and exploded_ is set first shuts out the other.
 */
#include "level/man.h"

#include <algorithm>
#include <cmath>

#include "core/constants.h"
#include "level/fail_detector.h"
#include "level/game_controller.h"
#include "level/level_root.h"
#include "mechanisms/water.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/hinge_joint2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/type_builder.h"
#include "platform/time/routine.h"
#include "platform/time/time.h"
#include "platform/tween/tweens.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(Man, "Man");
ENG_COMPONENT(ManBodyItem, "ManBodyItem");
ENG_COMPONENT(ManHead, "ManHead");
ENG_COMPONENT(ManMood, "ManMood");

void Man::reflect(eng::TypeBuilder<Man>& t) {
  t.field("head", &Man::head)
      .field("link", &Man::link)
      .field("lead", &Man::lead)
      .field("leadEnd", &Man::leadEnd)
      .field("explodeAnchor", &Man::explodeAnchor)
      .field("boomParticleTemplate", &Man::boomParticleTemplate)
      .field("smokeWaterParticle", &Man::smokeWaterParticle);
  t.method("explode", static_cast<void (Man::*)()>(&Man::explode))
      .method("startCountdown", &Man::startCountdown);
}

void Man::awake() {
  // His parts share this layer, so they pass through each other instead of colliding at the
  // joints.
  eng::Physics2D::ignoreLayerCollision(kBodyLayer, kBodyLayer);
}

void Man::start() {
  // Taken before the clock is connected, since burn moves the lead and measures every step from
  // this resting place.
  if (lead) leadOrgPos = lead->transform().localPosition();
  if (head) headRb = head->getComponent<eng::Rigidbody2D>();
  if (LevelRoot* l = level.get()) {
    controller = l->controller;
    l->clock().tick.connect(this, [this](float used) { burn(used); });
    l->clock().burntDown.connect(this, [this] { explode(LossReason::FuseBurntOut); });
  }
}

void Man::startCountdown() {
  if (hasStartCountdown) return;
  hasStartCountdown = true;
  // Saved (or blown up) before the fuse was lit: there is no time left to count.
  if (saved_ || exploded_) return;
  LevelRoot* l = level.get();
  if (!l) return;
  l->lightFuse();
  tweener = l->clock().tween();
}

void Man::burn(float used) {
  eng::GameObject* l = lead.get();
  const LevelRoot* root = level.get();
  // A total of zero means no time limit; the lead then stays put and the division below is never
  // reached.
  if (!l || !root || root->clock().total() <= 0) return;
  // The lead covers the same share of the way as the time used: with a total of 20, a tick of 5
  // puts it a quarter of the way to leadEnd. Without leadEnd both ends are equal and it does not
  // move. The positions are local, so both objects need the same parent.
  eng::Vec3 end = leadEnd ? leadEnd->transform().localPosition() : leadOrgPos;
  l->transform().setLocalPosition(leadOrgPos +
                                  (end - leadOrgPos) * eng::clamp01(used / root->clock().total()));
}

void Man::onWin() {
  if (exploded_ || saved_) return;
  saved_ = true;
  if (eng::GameObject* l = lead.get()) l->setActive(false);
  // Steam rises where the fuse was put out.
  const eng::GameObject* tip = lead ? lead.get() : head.get();
  if (tip && !smokeWaterParticle.empty()) {
    eng::Placement at;
    at.position = tip->transform().position();
    eng::instantiate(smokeWaterParticle, at);
  }
  if (LevelRoot* l = level.get()) l->clock().stop();
  // From now on no impact tears a limb off, and the head can no longer set the bomb off.
  for (eng::GameObject* c : gameObject()->children())
    if (auto* j = c->getComponent<eng::HingeJoint2D>()) j->setBreakForce(kUnbreakable);
}

// Sets the flag before anything else, so a second cause arriving during the blast returns at once.
// The controller hears of the loss last, when the parts are pushed, the pools told and the head
// marked as failed.
void Man::explode(LossReason reason) {
  if (exploded_ || saved_) return;
  exploded_ = true;
  if (eng::GameObject* l = lead.get()) l->setActive(false);
  if (LevelRoot* l = level.get()) l->clock().stop();
  SoundManager::Instance().playSound(SoundManager::Sound::boom);
  if (link && !boomParticleTemplate.empty()) {
    eng::Placement at;
    at.position = link->transform().position();
    at.rotation = 0.0f;
    eng::instantiate(boomParticleTemplate, at);
  }
  eng::Vec2 anchor =
      explodeAnchor ? explodeAnchor->transform().position().xy() : transform().position().xy();
  std::vector<eng::GameObject*> parts = gameObject()->children();
  // Limbs torn off earlier have left his tree and get no push here. The joints are switched off so
  // that the parts can fly apart.
  for (eng::GameObject* c : parts) {
    if (auto* j = c->getComponent<eng::HingeJoint2D>()) j->setEnabled(false);
    if (auto* rb = c->getComponent<eng::Rigidbody2D>()) {
      rb->resetSharedMaterial();
      // The push points away from the anchor and grows with distance: a part 2 units to the right
      // gets twice kExplosionForce to the right, one exactly at the anchor gets none.
      eng::Vec2 push = (c->transform().position().xy() - anchor) * kExplosionForce;
      rb->addForceAtPosition(push, anchor, eng::ForceMode2D::Force);
    }
  }
  LevelRoot* l = level.get();
  if (l)
    for (const auto& p : l->pools)
      if (Water* w = p.get()) w->onFail();
  // Keeps rain that reaches the head after the blast from completing the level.
  if (head)
    if (auto* h = head->getComponent<ManHead>()) h->failed = true;
  // The controller is cached in start; a blast before that still finds it through the level root.
  if (GameController* c = controller ? controller.get() : l ? l->controller.get() : nullptr)
    c->onFail(reason);
}

bool Man::isInScreen() const {
  return head && FailDetector::isInScreen(head->transform().position());
}

bool Man::isMoving() const {
  return FailDetector::isMoving(headRb.get());
}

// ---------------------------------------------------------------------------------------

void ManBodyItem::reflect(eng::TypeBuilder<ManBodyItem>& t) {
  t.field("hingeConnectToMe", &ManBodyItem::hingeConnectToMe)
      .field("thornSpeed", &ManBodyItem::thornSpeed)
      .field("crushMomentum", &ManBodyItem::crushMomentum);
}

namespace {

eng::Routine detachNextFrame(ManBodyItem* self) {
  co_await eng::nextFrame();
  self->detach();
}

// Out of the man's children, the part is no longer pushed by explode nor counted when the level
// root checks whether he left the playfield. Null is accepted, so empty entries in
// hingeConnectToMe do no harm.
void detachPart(eng::GameObject* part) {
  if (!part) return;
  part->setParent(nullptr, true);
  if (auto* rb = part->getComponent<eng::Rigidbody2D>()) rb->resetSharedMaterial();
}

}  // namespace

// Decides by two separate rules: spikes tear at enough speed from any direction, other bodies only
// by enough downward momentum. Touching another part of the man never tears.
bool ManBodyItem::tears(const eng::Collision2D& collision) const {
  // Unity's naming: `collider`, `rigidbody` and `gameObject` are the other side's.
  eng::GameObject* other = collision.gameObject;
  if (!other || other->compareTag(Constants::Tag::Tag_Man)) return false;
  // The tag may sit on the body's object or on the object of the single collider that was hit, so
  // both are looked at.
  const bool spikes = other->compareTag(Constants::Tag::Tag_Thorn) ||
                      (collision.collider &&
                       collision.collider->gameObject()->compareTag(Constants::Tag::Tag_Thorn));
  const eng::Vec2 v = collision.relativeVelocity;  // the other side's, relative to this part
  if (spikes) return v.length() >= thornSpeed;
  // A crusher: a loose body coming down onto the part (a seesaw's beam or a rock thrown
  // from below does not crush; a fall onto fixed ground is no crusher either).
  eng::Rigidbody2D* body = collision.rigidbody;
  if (!body || body->bodyType() != eng::RigidbodyType2D::Dynamic) return false;
  const float down = -v.y;
  // The fall must be at least as fast as the sideways motion. A mass of 2 with velocity (1, -6)
  // brings a momentum of 12 and tears if crushMomentum is 12 or less; with (7, -6) it never does.
  return down >= std::fabs(v.x) && body->mass() * down >= crushMomentum;
}

void ManBodyItem::onCollisionEnter2D(const eng::Collision2D& collision) {
  // A part already detached has no Man above it, so later hits on it end here.
  Man* man = gameObject()->getComponentInParent<Man>();
  if (!man || man->saved() || man->exploded() || !tears(collision)) return;
  // Given way as if overloaded: the physics world breaks it after the next step and reports
  // it like any break (a limb falls off, the head sets the bomb off).
  if (auto* joint = gameObject()->getComponent<eng::HingeJoint2D>()) joint->setBreakForce(0);
}

void ManBodyItem::onJointBreak2D(eng::Joint2D* joint) {
  // Only a joint that sits on this very object counts; the break of a neighbour's joint must not
  // detach this part.
  if (!joint || joint->gameObject() != gameObject()) return;
  // The break report comes after the physics step; moving the part out of the man's tree
  // waits a frame so that this step's other reports still see it where it was.
  startRoutine(detachNextFrame(this));
}

// Takes the listed parts along, since they hang on this one and would otherwise stay in the man's
// tree. Only parents change here; joints between the loose parts are left as they are.
void ManBodyItem::detach() {
  detachPart(gameObject());
  for (const auto& r : hingeConnectToMe) detachPart(r.get());
}

void ManHead::reflect(eng::TypeBuilder<ManHead>& t) {
  t.inherit<ManBodyItem>().field("failed", &ManHead::failed).field("finish", &ManHead::finish);
}

// Replaces the limb's detaching: the head stays in the tree and the bomb goes off, unless explode
// finds him already saved or blown up.
void ManHead::onJointBreak2D(eng::Joint2D* joint) {
  if (!joint || joint->gameObject() != gameObject()) return;
  if (Man* m = gameObject()->getComponentInParent<Man>()) m->explode();
}

void ManHead::onParticleCollision(eng::GameObject* particleSystemObject) {
  if (failed || finish || !particleSystemObject || !particleSystemObject->compareTag("rain"))
    return;
  // Set before the controller is called, so the many drops of one shower complete the level only
  // once.
  finish = true;
  const Man* m = gameObject()->getComponentInParent<Man>();
  const LevelRoot* l = m ? m->level.get() : nullptr;
  if (GameController* c = l ? l->controller.get() : nullptr) c->onLevelComplete();
  SoundManager::Instance().playSound(SoundManager::Sound::rain);
}

// ---------------------------------------------------------------------------------------

void ManMood::reflect(eng::TypeBuilder<ManMood>& t) {
  t.field("face", &ManMood::face)
      .field("worried", &ManMood::worried)
      .field("panicked", &ManMood::panicked)
      .field("relieved", &ManMood::relieved)
      .field("blasted", &ManMood::blasted)
      .field("eyes", &ManMood::eyes)
      .field("pupils", &ManMood::pupils)
      .field("head", &ManMood::head)
      .field("breath", &ManMood::breath)
      .field("sweat", &ManMood::sweat)
      .field("bomb", &ManMood::bomb)
      .field("fuse", &ManMood::fuse)
      .field("panicFrom", &ManMood::panicFrom);
}

// The order settles overlaps: the end states win over the fuse, however far it has burnt. With
// panicFrom at 0.7, a burnt value of exactly 0.7 already panics.
ManMood::Mood ManMood::moodFor(bool exploded, bool saved, float burnt, float panicFrom) {
  if (exploded) return Mood::Blasted;
  if (saved) return Mood::Relieved;
  return burnt >= panicFrom ? Mood::Panicked : Mood::Worried;
}

void ManMood::start() {
  Man* m = gameObject()->getComponent<Man>();
  man_ = m;
  if (LevelRoot* l = m ? m->level.get() : nullptr) {
    // Keeps the first pool that still exists as the water he glances at.
    for (const auto& p : l->pools)
      if (p && !water_) water_ = p->gameObject();
    // The clock lives with the root, and its handlers with it.
    l->clock().tick.connect(this, [this, l](float) { burnt_ = l->clock().burnt(); });
  }
  // The resting places must be read before the update below, because show and animate place the
  // objects relative to them.
  if (pupils) pupilsHome_ = pupils->transform().localPosition();
  if (sweat) sweatHome_ = sweat->transform().localPosition();
  if (head) headHome_ = head->transform().localPosition();
  update();
}

void ManMood::update() {
  const Man* m = man_.get();
  if (!m) return;
  Mood now = moodFor(m->exploded(), m->saved(), burnt_, panicFrom);
  // shown_ forces the first mood onto the face even when it equals the initial value of mood_.
  if (!shown_ || now != mood_) show(now);
  drawFuse(*m);
  look(*m);
  animate(eng::Time::deltaTime());
  // Has to follow animate, whose breathing scale it reads and multiplies.
  drawSquash(eng::Time::deltaTime());
}

void ManMood::squash(float amount) {
  // A new squash never weakens a running one: with 0.5 left, a call with 0.3 starts again from
  // 0.5. The remainder must be read before the timer is reset.
  squash_ = std::max(squashing(), eng::clamp01(amount));
  squashT_ = 0;
}

float ManMood::squashing() const {
  if (squash_ <= 0 || squashT_ >= kSquashSeconds) return 0;
  // The square makes it fade fast at first: halfway through, a full squash is down to 0.25.
  const float left = 1 - squashT_ / kSquashSeconds;
  return squash_ * left * left;  // eases out
}

void ManMood::drawSquash(float dt) {
  if (squash_ <= 0) return;
  squashT_ += dt;
  const float k = squashing();
  // The last pass goes on with k at 0, which writes the unsquashed scale once before the early
  // return takes over.
  if (k <= 0) squash_ = 0;
  eng::GameObject* b = breath.get();
  if (!b) return;
  // Over his breathing while the fuse burns (animate set it this frame), else over rest.
  const bool burning = mood_ == Mood::Worried || mood_ == Mood::Panicked;
  // After the fuse is out animate no longer rewrites the scale, so reading it back would multiply
  // the squash into itself every frame.
  const float swell = burning ? b->transform().localScale().y : 1;
  b->transform().setLocalScale({1 + 0.22f * k, swell * (1 - 0.28f * k), 1});
}

void ManMood::show(Mood m) {
  shown_ = true;
  mood_ = m;
  const bool burning = m == Mood::Worried || m == Mood::Panicked;
  if (eng::SpriteRenderer* f = face.get()) {
    const eng::SpriteRef& s = m == Mood::Worried    ? worried
                              : m == Mood::Panicked ? panicked
                              : m == Mood::Relieved ? relieved
                                                    : blasted;
    // A mood without a sprite keeps the face shown before.
    if (!s.empty()) f->sprite = s;
  }
  if (eng::GameObject* e = eyes.get()) e->setActive(burning);
  if (eng::GameObject* p = pupils.get()) p->setActive(burning);
  if (eng::GameObject* s = sweat.get()) s->setActive(burning);
  if (eng::GameObject* b = bomb.get()) b->setActive(m != Mood::Blasted);
  // animate stops in the end moods, so the head and the breathing are put back here or they would
  // freeze in mid-shake.
  if (eng::GameObject* h = head.get()) h->transform().setLocalPosition(headHome_);
  if (eng::GameObject* b = breath.get()) b->transform().setLocalScale({1, 1, 1});
}

void ManMood::drawFuse(const Man& m) {
  eng::LineRenderer* line = fuse.get();
  if (!line || !m.lead || !m.leadEnd) return;
  line->points.resize(2);
  // The first point is the fixed end and the second follows the lead, so the line shortens as burn
  // moves the lead.
  line->points[0] = m.leadEnd->transform().localPosition();
  line->points[1] = m.lead->transform().localPosition();
}

void ManMood::look(const Man& m) {
  eng::GameObject* p = pupils.get();
  if (!p || !p->activeInHierarchy() || !p->parent()) return;
  // His eyes stay on the burning fuse, with a quick glance at the water every few seconds.
  const bool glance = water_ && std::fmod(clock_, 3.6f) > 2.9f;
  eng::GameObject* watched = glance ? water_.get() : m.lead.get();
  if (!watched) return;
  eng::Vec3 local = p->parent()->transform().inverseTransformPoint(watched->transform().position());
  eng::Vec2 dir = (local - pupilsHome_).xy();
  float len = dir.length();
  // Only the direction matters, not the distance: an offset of (3, 4) becomes (0.6, 0.8) times
  // kPupilTravel. It is measured from the resting place, not from the moved pupils, and a target
  // right on it leaves them centred instead of dividing by zero.
  eng::Vec2 off = len > 1e-4f ? dir * (kPupilTravel / len) : eng::Vec2{};
  p->transform().setLocalPosition(pupilsHome_ + eng::Vec3{off.x, off.y, 0});
}

void ManMood::animate(float dt) {
  if (mood_ != Mood::Worried && mood_ != Mood::Panicked) return;
  const bool panic = mood_ == Mood::Panicked;
  clock_ += dt;
  const float twoPi = 6.2831853f;
  if (eng::GameObject* b = breath.get()) {
    float period = panic ? 0.8f : 2.4f;
    // Worried, his height swings between 0.975 and 1.025 over 2.4 seconds; in panic the swing is
    // larger and three times as fast.
    float swell = 1 + (panic ? 0.035f : 0.025f) * std::sin(twoPi * clock_ / period);
    b->transform().setLocalScale({1, swell, 1});
  }
  if (eng::GameObject* s = sweat.get()) {
    // Runs down the temple, then starts again at the top.
    float period = panic ? 0.9f : 1.8f;
    float k = std::fmod(clock_, period) / period;
    s->transform().setLocalPosition(sweatHome_ + eng::Vec3{0, -0.12f * k, 0});
    // The drop fades in over the first 15 percent of its run and out over the last quarter: at k =
    // 0.9 its alpha is 0.4. This hides the jump back to the top.
    if (auto* r = s->getComponent<eng::SpriteRenderer>())
      r->color.a = k < 0.15f ? k / 0.15f : (k > 0.75f ? (1 - k) / 0.25f : 1.0f);
  }
  if (eng::GameObject* h = head.get()) {
    eng::Vec3 shake{};
    // The two axes swing at different rates, so the head trembles instead of sliding along one
    // line. Without panic the shake is zero and the head rests at home.
    if (panic) shake = {0.012f * std::sin(clock_ * 71.0f), 0.008f * std::sin(clock_ * 53.0f), 0};
    h->transform().setLocalPosition(headHome_ + shake);
  }
}

}  // namespace douse
