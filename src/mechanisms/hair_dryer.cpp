/*
 * Switches a stream of air on and pushes the bodies caught in it. HairDryer listens for dismissed
 * parts and, when its trigger is the one, activates its effect and particle objects. AreaForce
 * gathers solid shapes from enter and exit reports, and its physics step turns that list into one
 * force per dynamic body. Enabling it also schedules a single pass that wakes sleepers, so that
 * they can be reported and pushed.
 */
#include "mechanisms/hair_dryer.h"

#include <algorithm>
#include <cmath>

#include "mechanisms/click_dismiss.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(HairDryer, "HairDryer");
ENG_COMPONENT(AreaForce, "AreaForce");

void HairDryer::reflect(eng::TypeBuilder<HairDryer>& t) {
  t.field("effect", &HairDryer::effect)
      .field("particle", &HairDryer::particle)
      .field("trigger", &HairDryer::trigger);
  t.method("work", &HairDryer::work).method("stop", &HairDryer::stop);
}

void HairDryer::start() {
  if (ClickDismiss* cd = levelTaps())
    cd->onDismiss.connect(this, [this](eng::GameObject* obj) { onItemClick(obj); });
}

void HairDryer::onItemClick(eng::GameObject* obj) {
  if (obj && obj == trigger.get()) work();
}

void HairDryer::work() {
  if (eng::GameObject* e = effect.get()) e->setActive(true);
  if (eng::GameObject* p = particle.get()) p->setActive(true);
}

void HairDryer::stop() {
  if (eng::GameObject* e = effect.get()) e->setActive(false);
  if (eng::GameObject* p = particle.get()) p->setActive(false);
}

void AreaForce::reflect(eng::TypeBuilder<AreaForce>& t) {
  t.field("direction", &AreaForce::direction).field("acceleration", &AreaForce::acceleration);
}

void AreaForce::onTriggerEnter2D(eng::Collider2D* other) {
  if (other && !other->isTrigger()) inside_.emplace_back(other);
}

void AreaForce::onTriggerExit2D(eng::Collider2D* other) {
  auto it = std::find(inside_.begin(), inside_.end(), eng::Ref<eng::Collider2D>(other));
  if (it != inside_.end()) inside_.erase(it);
}

void AreaForce::onEnable() {
  wakePending_ = true;
}

void AreaForce::onDisable() {
  // After a disable the list fills again only from new enter reports, so no shape is pushed on the
  // strength of an old one.
  inside_.clear();
  pushed_.clear();
}

namespace {

bool overlaps(const eng::Rect& a, const eng::Rect& b) {
  // Rectangles that merely share an edge count as overlapping.
  return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

}  // namespace

void AreaForce::wakeBodiesInside() {
  std::vector<eng::Rect> areas;
  for (eng::Collider2D* c : gameObject()->getComponents<eng::Collider2D>())
    if (c->enabled() && c->isTrigger()) areas.push_back(c->bounds());
  if (areas.empty()) return;
  // Asks the physics for what lies in the circle round each area; bounds are enough then:
  // a body woken near the area only goes back to sleep.
  for (const eng::Rect& a : areas) {
    const eng::Vec2 centre = a.center();
    // Half the diagonal, so the circle reaches the corners: an area 6 by 8 gives radius 5. The
    // circle also covers ground outside the rectangle, hence the overlap test below.
    const float radius = 0.5f * std::sqrt(a.width * a.width + a.height * a.height);
    for (eng::Collider2D* c : eng::Physics2D::overlapCircleAll(centre, radius)) {
      if (c->isTrigger()) continue;
      eng::Rigidbody2D* rb = c->attachedRigidbody();
      if (!rb || rb->bodyType() != eng::RigidbodyType2D::Dynamic || !rb->isSleeping()) continue;
      if (overlaps(a, c->bounds())) rb->wakeUp();
    }
  }
}

void AreaForce::fixedUpdate() {
  if (wakePending_) {
    wakePending_ = false;
    wakeBodiesInside();
  }
  // Shapes that went away without a report of their own (destroyed) drop out here.
  inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                               [](const eng::Ref<eng::Collider2D>& c) { return !c; }),
                inside_.end());
  // Rebuilt from nothing each step, since it holds plain pointers and also serves as this step's
  // list of bodies already pushed.
  pushed_.clear();
  // Normalized, so the length of `direction` has no effect on the push: (3, 4) acts as (0.6, 0.8).
  eng::Vec2 along = transform().transformDirection(direction).normalized();
  for (const eng::Ref<eng::Collider2D>& c : inside_) {
    eng::Rigidbody2D* rb = c->attachedRigidbody();
    if (!rb || rb->bodyType() != eng::RigidbodyType2D::Dynamic || !rb->isSimulated()) continue;
    // A body with several shapes inside is pushed once.
    if (std::find(pushed_.begin(), pushed_.end(), rb) != pushed_.end()) continue;
    pushed_.push_back(rb);
    // Scaling by mass cancels it out: at acceleration 20, a mass of 2 gets force 40 and a mass of
    // 0.2 gets 4.
    rb->addForce(along * (acceleration * rb->mass()));
  }
}

}  // namespace douse
