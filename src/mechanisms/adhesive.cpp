#include "mechanisms/adhesive.h"

#include <algorithm>

#include "mechanisms/click_dismiss.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/type_builder.h"
#include "platform/time/time.h"

namespace douse {

ENG_COMPONENT(Adhesive, "Adhesive");
ENG_COMPONENT(AdhesiveTrigger, "AdhesiveTrigger");

void Adhesive::reflect(eng::TypeBuilder<Adhesive>& t) {
  t.field("force", &Adhesive::force).field("forceOnStatic", &Adhesive::forceOnStatic);
}

void Adhesive::start() {
  mineRB = gameObject()->getComponent<eng::Rigidbody2D>();
}

bool Adhesive::isFixed(const eng::GameObject* o) {
  const auto* body = o->getComponent<eng::Rigidbody2D>();
  return !body || body->bodyType() != eng::RigidbodyType2D::Dynamic;
}

eng::GameObject* Adhesive::anchorFor(const eng::GameObject* touched) const {
  for (const auto& [obj, anchor] : staticForceAnchor)
    if (obj.get() == touched && touched) return anchor.get();
  return nullptr;
}

// Mutual pull --------------------------------------------------------------------------

void Adhesive::onTriggerEnter2D(eng::Collider2D* other) {
  if (other) inside_.emplace_back(other);
}

void Adhesive::onTriggerExit2D(eng::Collider2D* other) {
  auto it = std::find(inside_.begin(), inside_.end(), eng::Ref<eng::Collider2D>(other));
  if (it != inside_.end()) inside_.erase(it);
}

void Adhesive::fixedUpdate() {
  // Shapes that went away without an exit we could match (destroyed) drop out here.
  inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                               [](const eng::Ref<eng::Collider2D>& c) { return !c; }),
                inside_.end());
  eng::Rigidbody2D* mine = mineRB.get();
  for (const auto& ref : inside_) {
    eng::GameObject* o = ref->gameObject();
    auto* body = o->getComponent<eng::Rigidbody2D>();
    if (!body || body->bodyType() != eng::RigidbodyType2D::Dynamic) continue;
    eng::Vec2 d = (transform().position() - o->transform().position()).xy().normalized();
    body->addForce(d * force);
    if (mine) mine->addForce(-d * force);
  }
}

// Glue on fixed things -----------------------------------------------------------------

void Adhesive::onCollisionEnter2D(const eng::Collision2D& c) {
  eng::GameObject* other = c.gameObject;
  if (!other || !isFixed(other) || c.contacts.empty()) return;
  eng::Vec2 p = c.contacts.front().point;
  eng::GameObject* anchor = eng::GameObject::create(kAnchorName);
  anchor->transform().setPosition({p.x, p.y, 0});
  anchor->setParent(other, true);  // it moves with what it marks
  for (auto& entry : staticForceAnchor) {
    if (entry.first.get() == other) {
      // A newer contact with the same object moves the tracked point; the older anchor
      // stays in the scene, untracked.
      entry.second = anchor;
      return;
    }
  }
  staticForceAnchor.emplace_back(other, anchor);
}

void Adhesive::onCollisionExit2D(const eng::Collision2D& c) {
  eng::GameObject* other = c.gameObject;
  if (!other || !isFixed(other)) return;
  for (auto it = staticForceAnchor.begin(); it != staticForceAnchor.end(); ++it) {
    if (it->first.get() != other) continue;
    if (eng::GameObject* a = it->second.get()) eng::GameObject::destroy(a);
    staticForceAnchor.erase(it);
    return;
  }
}

bool Adhesive::isStale(const eng::GameObject* o) {
  return !o || !o->activeInHierarchy() || !isFixed(o);
}

eng::Vec2 Adhesive::staticPull() const {
  eng::Rigidbody2D* mine = mineRB.get();
  if (!mine) return {};
  eng::Vec2 pos = transform().position().xy();
  eng::Vec2 sum;
  for (const auto& [obj, anchorRef] : staticForceAnchor) {
    eng::GameObject* anchor = anchorRef.get();
    if (isStale(obj.get()) || !anchor) continue;
    sum += (anchor->transform().position().xy() - pos).normalized() * forceOnStatic * mine->mass();
  }
  return sum;
}

void Adhesive::lateUpdate() {
  // While paused, forces would pile up on the body and all act in the first step after.
  if (eng::Time::timeScale() == 0) return;
  eng::Rigidbody2D* mine = mineRB.get();
  if (mine) mine->addForce(staticPull());
  // Entries whose object is gone, inactive or now moving got no pull; one of them (the
  // last met) leaves per frame, its anchor left where it is.
  int stale = -1;
  for (size_t i = 0; i < staticForceAnchor.size(); ++i)
    if (isStale(staticForceAnchor[i].first.get())) stale = static_cast<int>(i);
  if (stale >= 0) staticForceAnchor.erase(staticForceAnchor.begin() + stale);
  if (mine) mine->setAngularDrag(staticForceAnchor.empty() ? kFreeAngularDrag : kGluedAngularDrag);
}

// AdhesiveTrigger ----------------------------------------------------------------------

void AdhesiveTrigger::reflect(eng::TypeBuilder<AdhesiveTrigger>& t) {
  t.field("trigger", &AdhesiveTrigger::trigger);
}

void AdhesiveTrigger::start() {
  if (!trigger) return;
  if (ClickDismiss* cd = levelTaps())
    cd->onDismiss.connect(this, [this](eng::GameObject* o) { onItemClick(o); });
}

void AdhesiveTrigger::onItemClick(eng::GameObject* obj) {
  if (!obj || obj != trigger.get()) return;
  if (auto* rb = gameObject()->getComponent<eng::Rigidbody2D>())
    rb->setBodyType(eng::RigidbodyType2D::Dynamic);
}

}  // namespace douse
