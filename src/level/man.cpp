#include "level/man.h"

#include "level/fail_detector.h"
#include "level/game_controller.h"
#include "level/time_limit.h"
#include "mechanisms/water.h"
#include "platform/physics/hinge_joint2d.h"
#include "platform/scene/find.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/type_builder.h"
#include "platform/time/routine.h"
#include "platform/tween/tweens.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(Man, "Man");
ENG_COMPONENT(ManBodyItem, "ManBodyItem");
ENG_COMPONENT(ManHead, "ManHead");

void Man::reflect(eng::TypeBuilder<Man>& t) {
  t.field("head", &Man::head)
      .field("link", &Man::link)
      .field("lead", &Man::lead)
      .field("leadEnd", &Man::leadEnd)
      .field("explodeAnchor", &Man::explodeAnchor)
      .field("boomParticleTemplate", &Man::boomParticleTemplate)
      .field("smokeWaterParticle", &Man::smokeWaterParticle);
  t.method("explode", &Man::explode).method("startCountdown", &Man::startCountdown);
}

void Man::start() {
  if (lead) leadOrgPos = lead->transform().localPosition();
  if (head) headRb = head->getComponent<eng::Rigidbody2D>();
}

void Man::startCountdown() {
  if (hasStartCountdown) return;
  hasStartCountdown = true;
  TimeLimit* limit = eng::findObjectOfType<TimeLimit>();
  float T = limit ? limit->total() : 0;
  controller = eng::findObjectOfType<GameController>();
  if (T <= 0) return;
  eng::Ref<Man> self(this);
  tweener = eng::tween::fromTo(0.0f, T, T,
                               [self, T](float x) {
                                 Man* m = self.get();
                                 if (!m) return;
                                 if (GameController* c = m->controller.get()) c->updateTime(x);
                                 if (eng::GameObject* l = m->lead.get()) {
                                   eng::Vec3 end = m->leadEnd
                                                       ? m->leadEnd->transform().localPosition()
                                                       : m->leadOrgPos;
                                   l->transform().setLocalPosition(
                                       m->leadOrgPos + (end - m->leadOrgPos) * eng::clamp01(x / T));
                                 }
                               })
                .setEase(eng::Ease::Linear)
                .setTarget(gameObject())
                .onComplete([self] {
                  if (Man* m = self.get()) m->explode();
                });
}

void Man::onWin() {
  if (exploded_ || saved_) return;
  saved_ = true;
  if (eng::GameObject* l = lead.get()) l->setActive(false);
  if (head && !smokeWaterParticle.empty()) {
    eng::Placement at;
    at.position = head->transform().position();
    eng::instantiate(smokeWaterParticle, at);
  }
  tweener.kill(false);
  // From now on no impact tears a limb off, and the head can no longer set the bomb off.
  for (eng::GameObject* c : gameObject()->children())
    if (auto* j = c->getComponent<eng::HingeJoint2D>()) j->setBreakForce(kUnbreakable);
}

void Man::explode() {
  if (exploded_ || saved_) return;
  exploded_ = true;
  if (eng::GameObject* l = lead.get()) l->setActive(false);
  tweener.kill(false);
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
  for (eng::GameObject* c : parts) {
    if (auto* j = c->getComponent<eng::HingeJoint2D>()) j->setEnabled(false);
    if (auto* rb = c->getComponent<eng::Rigidbody2D>()) {
      rb->resetSharedMaterial();
      eng::Vec2 push = (c->transform().position().xy() - anchor) * kExplosionForce;
      rb->addForceAtPosition(push, anchor, eng::ForceMode2D::Force);
    }
  }
  if (Water* w = eng::findObjectOfType<Water>()) w->onFail();
  if (head)
    if (auto* h = head->getComponent<ManHead>()) h->failed = true;
  if (GameController* c = controller ? controller.get() : eng::findObjectOfType<GameController>())
    c->onFail();
}

bool Man::isInScreen() const {
  return head && FailDetector::isInScreen(head->transform().position());
}

bool Man::isMoving() const {
  return FailDetector::isMoving(headRb.get());
}

// ---------------------------------------------------------------------------------------

void ManBodyItem::reflect(eng::TypeBuilder<ManBodyItem>& t) {
  t.field("hingeConnectToMe", &ManBodyItem::hingeConnectToMe);
}

namespace {

eng::Routine detachNextFrame(ManBodyItem* self) {
  co_await eng::nextFrame();
  self->detach();
}

void detachPart(eng::GameObject* part) {
  if (!part) return;
  part->setParent(nullptr, true);
  if (auto* rb = part->getComponent<eng::Rigidbody2D>()) rb->resetSharedMaterial();
}

}  // namespace

void ManBodyItem::onJointBreak2D(eng::Joint2D* joint) {
  if (!joint || joint->gameObject() != gameObject()) return;
  // The break report comes after the physics step; moving the part out of the man's tree
  // waits a frame so that this step's other reports still see it where it was.
  startRoutine(detachNextFrame(this));
}

void ManBodyItem::detach() {
  detachPart(gameObject());
  for (const auto& r : hingeConnectToMe) detachPart(r.get());
}

void ManHead::reflect(eng::TypeBuilder<ManHead>& t) {
  t.inherit<ManBodyItem>().field("failed", &ManHead::failed).field("finish", &ManHead::finish);
}

void ManHead::onJointBreak2D(eng::Joint2D* joint) {
  if (!joint || joint->gameObject() != gameObject()) return;
  if (Man* m = gameObject()->getComponentInParent<Man>()) m->explode();
}

void ManHead::onParticleCollision(eng::GameObject* particleSystemObject) {
  if (failed || finish || !particleSystemObject || !particleSystemObject->compareTag("rain"))
    return;
  finish = true;
  if (GameController* c = eng::findObjectOfType<GameController>()) c->onLevelComplete();
  SoundManager::Instance().playSound(SoundManager::Sound::rain);
}

}  // namespace douse
