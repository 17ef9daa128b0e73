/*
 * Ties a collider component to its fixtures in the physics world. Enabling attaches it; disabling,
 * destroying or freeing it detaches it. In between, link_ tells whether it sits on a body, and the
 * setters reach into the world only then; an unattached collider just stores its fields. Shape
 * changes go through a rebuild, while material changes are written into the live fixtures and
 * contacts. The queries read the fixtures as they stand, and the cached listeners serve
 * ContactTracker's reports.
 */
#include "platform/physics/collider2d.h"

#include <algorithm>
#include <limits>

#include "platform/physics/contact_tracker.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_listener.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

namespace eng {

ENG_COMPONENT(Collider2D, "Collider2D");

void Collider2D::reflect(TypeBuilder<Collider2D>& t) {
  t.field("isTrigger", &Collider2D::isTrigger_)
      .field("offset", &Collider2D::offset_)
      .field("density", &Collider2D::density_)
      .field("sharedMaterial", &Collider2D::sharedMaterial_);
}

namespace {
// ContactTracker builds its pair keys from these numbers, so no two live colliders may share one.
uint32_t gNextSerial = 1;
}  // namespace

Collider2D::Collider2D() : serial_(gNextSerial++) {}

Collider2D::~Collider2D() {
  if (world_ && link_) world_->detach(this);
}

void Collider2D::onEnable() {
  PhysicsWorld::get().attach(this);
}

void Collider2D::onDisable() {
  if (world_) world_->detach(this);
}

void Collider2D::onDestroy() {
  if (world_) world_->detach(this);
}

void Collider2D::setIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  // A pair changes kind: it parts as one and meets again as the other.
  if (link_) world_->rebuild(this, false);
}

void Collider2D::setOffset(Vec2 offset) {
  offset_ = offset;
  shapeChanged();
}

void Collider2D::setDensity(float density) {
  density_ = density < 0 ? 0 : density;
  shapeChanged();
}

void Collider2D::shapeChanged() {
  if (link_) world_->rebuild(this, true);
}

void Collider2D::setSharedMaterial(const PhysicsMaterial2D& m) {
  sharedMaterial_ = m;
  applyMaterial();
}

void Collider2D::resetSharedMaterial() {
  sharedMaterial_.reset();
  applyMaterial();
}

PhysicsMaterial2D Collider2D::material() const {
  if (sharedMaterial_) return *sharedMaterial_;
  if (const Rigidbody2D* rb = attachedRigidbody(); rb && rb->sharedMaterial()) {
    return *rb->sharedMaterial();
  }
  // An unattached collider may have no world_, so the current world is looked up; if there is
  // none, a default-built material is returned.
  const PhysicsWorld* w = world_ ? world_ : PhysicsWorld::find();
  return w ? w->defaultMaterial() : PhysicsMaterial2D{};
}

void Collider2D::applyMaterial() {
  if (!link_) return;
  PhysicsMaterial2D m = material();
  for (b2Fixture* f : fixtures_) {
    // The clamp applies to the fixture alone: a friction of -0.5 gives it 0, while material()
    // still returns -0.5.
    f->SetFriction(std::max(0.0f, m.friction));
    f->SetRestitution(std::max(0.0f, m.bounciness));
  }
  // Contacts mix their friction when they start; refresh the ones under way.
  for (b2ContactEdge* e = link_->body->GetContactList(); e; e = e->next) {
    b2Contact* k = e->contact;
    // The body's list holds the contacts of all its colliders, so those of the siblings are passed
    // over.
    if (colliderOf(k->GetFixtureA()) == this || colliderOf(k->GetFixtureB()) == this) {
      k->ResetFriction();
      k->ResetRestitution();
    }
  }
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return link_ ? link_->rigidbody : nullptr;
}

bool Collider2D::overlapPoint(Vec2 worldPoint) const {
  for (const b2Fixture* f : fixtures_)
    if (f->TestPoint(toB2(worldPoint))) return true;
  return false;
}

Rect Collider2D::bounds() const {
  if (fixtures_.empty()) return {};
  float inf = std::numeric_limits<float>::infinity();
  b2AABB all;
  // The box starts inside out, so the first one combined replaces it: (inf, -inf) with (1, 3)
  // gives (1, 3).
  all.lowerBound.Set(inf, inf);
  all.upperBound.Set(-inf, -inf);
  for (const b2Fixture* f : fixtures_) {
    const b2Shape* s = f->GetShape();
    // A chain shape has one child for each edge, so a single child would cover only part of it.
    for (int32 i = 0; i < s->GetChildCount(); ++i) {
      b2AABB box;
      s->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
      all.Combine(box);
    }
  }
  return {all.lowerBound.x, all.lowerBound.y, all.upperBound.x - all.lowerBound.x,
          all.upperBound.y - all.lowerBound.y};
}

bool Collider2D::isTouching(const Collider2D* other) const {
  return world_ && link_ && world_->tracker_->touching(this, other);
}

const std::vector<Collider2D::Listener>& Collider2D::listeners() const {
  uint64_t gen = PhysicsListener::generation();
  if (listenerGeneration_ == gen && listenerLink_ == link_) return listeners_;
  listeners_.clear();
  auto collect = [this](const GameObject* o) {
    for (const auto& c : o->components())
      if (auto* l = c->as<PhysicsListener>()) listeners_.push_back({c.get(), l});
  };
  const GameObject* o = gameObject();
  collect(o);
  const Rigidbody2D* rb = attachedRigidbody();
  // With the body on the same object, a second pass would list each listener twice and call it
  // twice per event.
  if (rb && rb->gameObject() != o) collect(rb->gameObject());
  listenerGeneration_ = gen;
  listenerLink_ = link_;
  return listeners_;
}

}  // namespace eng
