/*
 * Keeps a Box2D world and the scene's objects in agreement and runs the fixed step. A BodyLink
 * pairs a Box2D body with the object it follows or drives, and remembers the last pose both sides
 * agreed on, which shows later whether code or the solver moved it. In a step, poses changed by
 * code go into Box2D and waiting joints are made, then the solver runs, results go back to the
 * transforms, and finally listeners hear of contacts, broken joints and particle hits. Colliders
 * and joints refer to bodies, so changes to a body detach or requeue them here. Point, circle and
 * ray queries at the end read the same world.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/log.h"
#include "platform/engine.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_listener.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace eng {

namespace {

// Ignores z, which 2D physics does not use, so a broken z alone does not make a pose invalid.
bool finite(Vec3 p, float r) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(r);
}

// Box2D asserts on a body made at a non-finite pose; such an object starts at the origin.
void placeBody(b2BodyDef& bd, const GameObject* o) {
  const Transform& t = o->transform();
  Vec3 p = t.position();
  float r = t.rotation();
  if (!finite(p, r)) {
    Log::error("physics: \"", o->path(), "\" has a non-finite pose; its body starts at 0, 0");
    return;
  }
  bd.position.Set(p.x, p.y);
  bd.angle = r * kDegToRad;
}

// Stores what the transform reads back rather than what was written to it. A conversion through a
// parent or from radians to degrees can round the value, and syncTransforms() compares exactly, so
// storing the written value could look like a move made by code.
void recordPose(BodyLink& link) {
  const Transform& t = link.object->transform();
  Vec3 p = t.position();
  link.transformPos = p.xy();
  link.transformRot = t.rotation();
  link.bodyPos = link.body->GetPosition();
  link.bodyAngle = link.body->GetAngle();
}

// A root object has depth 0, its child 1, and so on. sortLinks() relies on a parent's number being
// lower than its children's.
int depthOf(const GameObject* o) {
  int d = 0;
  for (const GameObject* p = o->parent(); p; p = p->parent()) ++d;
  return d;
}

// Recomputing a child's relative transform after its body has turned gives slightly different
// floats. The tolerance keeps that noise from rebuilding fixtures at each sync.
bool near(const Affine2& x, const Affine2& y) {
  constexpr float kLinear = 1e-5f, kOffset = 1e-4f;
  return std::fabs(x.a - y.a) <= kLinear && std::fabs(x.b - y.b) <= kLinear &&
         std::fabs(x.c - y.c) <= kLinear && std::fabs(x.d - y.d) <= kLinear &&
         std::fabs(x.tx - y.tx) <= kOffset && std::fabs(x.ty - y.ty) <= kOffset;
}

// A child collider's local coordinates in the frame of the body's object (rigid: no scale).
Affine2 relativeToBody(const GameObject* bodyObject, const GameObject* colliderObject) {
  const Transform& bt = bodyObject->transform();
  // The frame leaves the body object's scale out because a Box2D body has none, so that scale ends
  // up in the result. With the body at (10, 0), unrotated and scaled by 2, a child at local (1, 0)
  // stands at world (12, 0) and gets the offset (2, 0).
  Affine2 frame = Affine2::trs(bt.position().xy(), bt.rotation(), {1, 1});
  return frame.inverse() * colliderObject->transform().localToWorld();
}

template <class T>
void eraseValue(std::vector<T>& v, const T& x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

// Box2D callbacks other than contacts: layer filtering and joints that die with a body.
class PhysicsCallbacks final : public b2ContactFilter, public b2DestructionListener {
 public:
  explicit PhysicsCallbacks(PhysicsWorld& w) : world_(w) {}

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    const Collider2D* ca = colliderOf(a);
    const Collider2D* cb = colliderOf(b);
    // Fixtures without a collider are not subject to layers.
    if (!ca || !cb) return true;
    return world_.layersCollide(ca->gameObject()->layer(), cb->gameObject()->layer());
  }

  // Box2D calls this for joints it destroys along with a body, not for those ended through
  // DestroyJoint; removeJoint() does its own bookkeeping for that reason.
  void SayGoodbye(b2Joint* joint) override {
    if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) world_.jointLost(j);
  }

  // Colliders remove their fixtures before their body goes; this only guards against a
  // pointer left behind.
  void SayGoodbye(b2Fixture* fixture) override {
    if (Collider2D* c = colliderOf(fixture)) eraseValue(c->fixtures_, fixture);
  }

 private:
  PhysicsWorld& world_;
};

// -----------------------------------------------------------------------------------------
// Life

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      tracker_(std::make_unique<ContactTracker>()),
      callbacks_(std::make_unique<PhysicsCallbacks>(*this)) {
  // A set bit n in a layer's mask means it collides with layer n, so everything collides at first.
  layerMasks_.fill(0xFFFFFFFFu);
  world_->SetAllowSleeping(true);
  world_->SetContactListener(tracker_.get());
  world_->SetContactFilter(callbacks_.get());
  world_->SetDestructionListener(callbacks_.get());
  lastDt_ = engine.time().fixedDeltaTime;
  engine.world().setBetweenScenes([this] { restartIfEmpty(); });
  hookId_ =
      engine.addHook(Engine::Phase::FixedStep, [this] { step(engine_.time().fixedDeltaTime); });
}

// Swaps in a fresh simulation between scenes, but not during a step or while a link or joint still
// points into the old one. The tracker is replaced too, as its records refer to contacts of the
// old world, and the listeners must be set again on the new b2World.
void PhysicsWorld::restartIfEmpty() {
  if (stepping_ || !links_.empty() || !staticLinks_.empty() || !joints_.empty() ||
      !pendingJoints_.empty())
    return;
  const b2Vec2 gravity = world_->GetGravity();
  ground_ = nullptr;  // went with the old simulation
  world_ = std::make_unique<b2World>(gravity);
  tracker_ = std::make_unique<ContactTracker>();
  world_->SetAllowSleeping(true);
  world_->SetContactListener(tracker_.get());
  world_->SetContactFilter(callbacks_.get());
  world_->SetDestructionListener(callbacks_.get());
  movers_.clear();
  particleHits_.clear();
}

PhysicsWorld::~PhysicsWorld() {
  engine_.world().setBetweenScenes(nullptr);
  engine_.removeHook(hookId_);
  // Normally every component has let go by now (the engine destroys objects first); any
  // that has not must not reach back into a freed world.
  for (auto& link : links_) {
    // An implicit static body has no Rigidbody2D to clear.
    if (link->rigidbody) {
      link->rigidbody->link_ = nullptr;
      link->rigidbody->world_ = nullptr;
    }
    for (Collider2D* c : link->colliders) {
      c->link_ = nullptr;
      c->world_ = nullptr;
      c->fixtures_.clear();
    }
  }
  for (Joint2D* j : joints_) {
    j->joint_ = nullptr;
    j->world_ = nullptr;
  }
  for (Joint2D* j : pendingJoints_) {
    j->queued_ = false;
    j->world_ = nullptr;
  }
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
  world_.reset();
}

PhysicsWorld& PhysicsWorld::get() {
  return Engine::get().service<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::find() {
  return Engine::exists() ? Engine::get().findService<PhysicsWorld>() : nullptr;
}

// -----------------------------------------------------------------------------------------
// Settings

Vec2 PhysicsWorld::gravity() const {
  return toVec(world_->GetGravity());
}

// Box2D does not integrate sleeping bodies, so without the wake-up a resting body would ignore the
// new gravity until something else woke it.
void PhysicsWorld::setGravity(Vec2 g) {
  world_->SetGravity(toB2(g));
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

bool PhysicsWorld::sleepingAllowed() const {
  return world_->GetAllowSleeping();
}
void PhysicsWorld::setSleepingAllowed(bool allowed) {
  world_->SetAllowSleeping(allowed);
}

void PhysicsWorld::setDefaultMaterial(const PhysicsMaterial2D& m) {
  defaultMaterial_ = m;
  for (auto& link : links_)
    for (Collider2D* c : link->colliders) c->applyMaterial();
}

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    Log::error("physics: layer out of range 0..31 (", layerA, ", ", layerB, ")");
    return;
  }
  auto set = [collide](uint32_t& mask, int bit) {
    if (collide)
      mask |= 1u << bit;
    else
      mask &= ~(1u << bit);
  };
  set(layerMasks_[static_cast<size_t>(layerA)], layerB);
  set(layerMasks_[static_cast<size_t>(layerB)], layerA);
  // Existing pairs are filtered again at the next step.
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

// A layer outside 0..31 has no mask and collides with everything.
bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return true;
  return (layerMasks_[static_cast<size_t>(layerA)] >> layerB) & 1u;
}

int PhysicsWorld::bodyCount() const {
  return world_->GetBodyCount();
}
int PhysicsWorld::contactCount() const {
  return world_->GetContactCount();
}
int PhysicsWorld::jointCount() const {
  return world_->GetJointCount();
}

int PhysicsWorld::awakeBodyCount() const {
  int n = 0;
  for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    if (b->GetType() != b2_staticBody && b->IsAwake()) ++n;
  return n;
}

// -----------------------------------------------------------------------------------------
// Bodies

Rigidbody2D* PhysicsWorld::bodyOwnerOf(GameObject* o) const {
  // The search starts at the object itself, so the nearest body wins. Bodies being destroyed are
  // passed over, which lets their colliders find the next owner further up.
  for (; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      auto* rb = c->as<Rigidbody2D>();
      if (rb && !rb->isDestroying()) return rb;
    }
  }
  return nullptr;
}

// Returns the body's link, making it on first use. The BodyLink is held by unique_ptr, so the
// address kept in the Box2D user data and in the colliders survives sorting and growth of links_.
BodyLink* PhysicsWorld::linkFor(Rigidbody2D* rb) {
  if (rb->link_) return rb->link_;
  auto link = std::make_unique<BodyLink>();
  GameObject* o = rb->gameObject();
  b2BodyDef bd;
  bd.type = toB2(rb->bodyType_);
  placeBody(bd, o);
  bd.linearDamping = rb->linearDrag_;
  bd.angularDamping = rb->angularDrag_;
  bd.gravityScale = rb->gravityScale_;
  bd.fixedRotation = rb->fixedRotation_;
  bd.bullet = rb->collisionDetection_ == CollisionDetectionMode2D::Continuous;
  bd.allowSleep = rb->sleepMode_ != RigidbodySleepMode2D::NeverSleep;
  bd.awake = rb->sleepMode_ != RigidbodySleepMode2D::StartAsleep;
  bd.enabled = rb->isActiveAndEnabled();
  bd.userData.pointer = reinterpret_cast<uintptr_t>(link.get());
  link->body = world_->CreateBody(&bd);
  link->object = o;
  link->rigidbody = rb;
  link->parent = o->parent();
  recordPose(*link);
  // Must be set before reattachBelow(): that leads through attach() back into linkFor(), which has
  // to find this link instead of making a second body.
  rb->link_ = link.get();
  rb->world_ = this;
  links_.push_back(std::move(link));
  linksUnsorted_ = true;
  rb->applyMass();
  // Colliders below that sat on a static body or a body further up now belong here.
  reattachBelow(o);
  return rb->link_;
}

void PhysicsWorld::destroyBody(Rigidbody2D* rb, bool reattach) {
  BodyLink* link = rb->link_;
  if (!link) return;
  // A copy, because detach() erases from link->colliders; it also remembers which colliders to
  // attach again below.
  std::vector<Collider2D*> colliders = link->colliders;
  for (Collider2D* c : colliders) detach(c);
  eraseValue(movers_, rb);
  // Box2D takes the joints along and says goodbye to each (jointLost).
  world_->DestroyBody(link->body);
  // Cleared before the colliders are attached again, so none of them can pick up the link freed on
  // the next line.
  rb->link_ = nullptr;
  links_.erase(std::find_if(links_.begin(), links_.end(),
                            [link](const auto& l) { return l.get() == link; }));
  if (!reattach) return;
  for (Collider2D* c : colliders)
    if (c->isActiveAndEnabled()) attach(c);
}

// The static body's map entry is erased before links_, since link->object is gone once the owning
// pointer is erased.
void PhysicsWorld::releaseLink(BodyLink* link) {
  world_->DestroyBody(link->body);
  staticLinks_.erase(link->object);
  links_.erase(std::find_if(links_.begin(), links_.end(),
                            [link](const auto& l) { return l.get() == link; }));
}

// A static body at the origin without fixtures, made when the first joint to the world needs it.
// Its local coordinates equal world coordinates, so a world anchor can be used unchanged.
b2Body* PhysicsWorld::groundBody() {
  if (!ground_) {
    b2BodyDef bd;
    ground_ = world_->CreateBody(&bd);
  }
  return ground_;
}

void PhysicsWorld::writeBack(BodyLink& link) {
  Transform& t = link.object->transform();
  const b2Vec2& p = link.body->GetPosition();
  // Physics has no z, so the object keeps its own.
  float z = t.position().z;
  t.setPositionAndRotation({p.x, p.y, z}, link.body->GetAngle() * kRadToDeg);
  recordPose(link);
}

// A body is listed once however often it is asked to move in a step, so applyMoves() does not save
// a velocity it has itself just set.
void PhysicsWorld::requestMove(Rigidbody2D* rb) {
  if (std::find(movers_.begin(), movers_.end(), rb) == movers_.end()) movers_.push_back(rb);
}

// -----------------------------------------------------------------------------------------
// Colliders

void PhysicsWorld::attach(Collider2D* c) {
  if (c->link_) return;
  GameObject* o = c->gameObject();
  BodyLink* link;
  if (Rigidbody2D* rb = bodyOwnerOf(o)) {
    // This may create the body and reattach colliders below it. The one being attached still has
    // no link_, so reattachBelow() passes over it and it is not attached twice.
    link = linkFor(rb);
  } else if (auto it = staticLinks_.find(o); it != staticLinks_.end()) {
    link = it->second;
  } else {
    auto fresh = std::make_unique<BodyLink>();
    b2BodyDef bd;
    placeBody(bd, o);
    bd.userData.pointer = reinterpret_cast<uintptr_t>(fresh.get());
    fresh->body = world_->CreateBody(&bd);
    fresh->object = o;
    fresh->parent = o->parent();
    recordPose(*fresh);
    link = fresh.get();
    staticLinks_[o] = link;
    links_.push_back(std::move(fresh));
    linksUnsorted_ = true;
  }
  c->link_ = link;
  c->world_ = this;
  c->attachParent_ = o->parent();
  link->colliders.push_back(c);
  buildFixtures(c);
  // Box2D recomputes a body's mass from fixture densities as fixtures come and go, so the
  // Rigidbody2D's own mass settings are applied after the fixtures are in place.
  if (link->rigidbody) link->rigidbody->applyMass();
}

void PhysicsWorld::buildFixtures(Collider2D* c) {
  BodyLink* link = c->link_;
  GameObject* o = c->gameObject();
  // The scale and the matrix used here are remembered on the collider; syncTransforms() compares
  // against them to decide whether the fixtures are out of date.
  c->builtScale_ = o->transform().lossyScale();
  Affine2 toBody;
  if (o == link->object) {
    // On the body's own object, position and rotation already belong to the body, so scale alone
    // remains. With scale (2, 3) the local point (1, 1) becomes (2, 3) on the body.
    toBody = {c->builtScale_.x, 0, 0, c->builtScale_.y, 0, 0};
  } else {
    toBody = relativeToBody(link->object, o);
  }
  c->builtToBody_ = toBody;
  PhysicsMaterial2D m = c->material();
  b2FixtureDef fd;
  // With 0 as the first argument, std::max turns a NaN into 0 as well as a negative value.
  fd.density = std::max(0.0f, c->density_);
  fd.friction = std::max(0.0f, m.friction);
  fd.restitution = std::max(0.0f, m.bounciness);
  fd.isSensor = c->isTrigger_;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
  ShapeSink sink(link->body, fd, toBody, c->fixtures_);
  c->buildShapes(sink);
}

void PhysicsWorld::detach(Collider2D* c) {
  BodyLink* link = c->link_;
  if (!link) return;
  // Destroying a fixture ends its touching contacts, which reaches the tracker through EndContact.
  // This happens while link_ is still set; colliderGone() then settles the pairs still waiting
  // from an earlier rebuild.
  for (b2Fixture* f : c->fixtures_) link->body->DestroyFixture(f);
  c->fixtures_.clear();
  eraseValue(link->colliders, c);
  c->link_ = nullptr;
  tracker_->colliderGone(c);
  if (link->rigidbody) {
    link->rigidbody->applyMass();
  } else if (link->colliders.empty()) {
    // Comes last because it frees `link`.
    releaseLink(link);  // an implicit static body lives as long as its colliders
  }
}

// Replaces the fixtures on the same body. With keepContacts, pairs that touch again on the next
// step get neither an exit nor an enter report; without it they part now. The rebuilding mark
// covers just the destruction, so that later contact ends are reported normally.
void PhysicsWorld::rebuild(Collider2D* c, bool keepContacts) {
  BodyLink* link = c->link_;
  if (!link) return;
  if (keepContacts) tracker_->setRebuilding(link->body);
  for (b2Fixture* f : c->fixtures_) link->body->DestroyFixture(f);
  c->fixtures_.clear();
  tracker_->setRebuilding(nullptr);
  if (!keepContacts) tracker_->colliderGone(c);
  buildFixtures(c);
  if (link->rigidbody) link->rigidbody->applyMass();
}

// Moves colliders under `root` whose nearest body has changed. Those without a link are left
// alone, as they are not in the simulation.
void PhysicsWorld::reattachBelow(GameObject* root) {
  for (Collider2D* c : root->getComponentsInChildren<Collider2D>()) {
    BodyLink* now = c->link_;
    if (!now) continue;
    Rigidbody2D* owner = bodyOwnerOf(c->gameObject());
    // With no owner above, a collider that already sits on an implicit static body is in the right
    // place.
    bool stays = owner ? now->rigidbody == owner : now->rigidbody == nullptr;
    if (stays) continue;
    detach(c);
    attach(c);
  }
}

// -----------------------------------------------------------------------------------------
// Joints

void PhysicsWorld::addJoint(Joint2D* j) {
  j->world_ = this;
  // Joints that exist, wait already or have broken are not queued, so a joint is in at most one of
  // the two lists and a broken one is not made again.
  if (j->joint_ || j->queued_ || j->broken_) return;
  j->queued_ = true;
  pendingJoints_.push_back(j);
}

void PhysicsWorld::removeJoint(Joint2D* j) {
  if (j->joint_) {
    j->joint_->GetUserData().pointer = 0;
    world_->DestroyJoint(j->joint_);
    j->joint_ = nullptr;
    eraseValue(joints_, j);
  }
  if (j->queued_) {
    eraseValue(pendingJoints_, j);
    j->queued_ = false;
  }
}

void PhysicsWorld::jointLost(Joint2D* j) {
  j->joint_ = nullptr;
  eraseValue(joints_, j);
  // The body may come back (a new connected body, a re-added Rigidbody2D): wait for it.
  if (j->isActiveAndEnabled()) addJoint(j);
}

void PhysicsWorld::createPendingJoints() {
  if (pendingJoints_.empty()) return;
  std::vector<Joint2D*> waiting;
  std::vector<Joint2D*> pending;
  // Works on a swapped-out list, so anything queued by create() lands in the emptied
  // pendingJoints_ and does not disturb the loop.
  pending.swap(pendingJoints_);
  for (Joint2D* j : pending) {
    j->queued_ = false;
    Rigidbody2D* own = j->attachedRigidbody();
    Rigidbody2D* other = j->connectedBody_.get();
    // Tells a connected body that was destroyed from one that was never set. The first keeps the
    // joint waiting; the second ties it to the world through groundBody().
    bool connectedGone = j->connectedBody_.wasSet() && !other;
    bool ready = own && !own->isDestroying() && own->link_ && !connectedGone && other != own &&
                 (!other || (!other->isDestroying() && other->link_));
    if (!ready) {
      waiting.push_back(j);
      continue;
    }
    b2Body* otherBody = other ? other->link_->body : groundBody();
    b2Joint* made =
        j->create(*world_, own->link_->body, otherBody, other ? other->gameObject() : nullptr);
    if (!made) {
      waiting.push_back(j);
      continue;
    }
    made->GetUserData().pointer = reinterpret_cast<uintptr_t>(j);
    j->joint_ = made;
    joints_.push_back(j);
  }
  // Joints queued while these were made (none today) go after the ones still waiting.
  for (Joint2D* j : pendingJoints_) waiting.push_back(j);
  pendingJoints_.swap(waiting);
  for (Joint2D* j : pendingJoints_) j->queued_ = true;
}

void PhysicsWorld::checkJointBreaks(float dt) {
  if (joints_.empty() || dt <= 0) return;
  // Box2D keeps impulses and scales them by the inverse step to give forces. An impulse of 4 N·s
  // over a step of 0.02 s is 4 * 50 = 200 N, which breaks a joint whose breakForce is 150.
  float inv = 1.0f / dt;
  // Broken joints are gathered first because removeJoint() erases from joints_, which the loop
  // above walks.
  std::vector<Joint2D*> broken;
  for (Joint2D* j : joints_) {
    if (std::isinf(j->breakForce_) && std::isinf(j->breakTorque_)) continue;
    float force = j->joint_->GetReactionForce(inv).Length();
    float torque = std::fabs(j->joint_->GetReactionTorque(inv));
    if (force > j->breakForce_ || torque > j->breakTorque_) broken.push_back(j);
  }
  for (Joint2D* j : broken) {
    // Listeners are called before removeJoint(), so the Box2D joint can still be read when the
    // first of them runs.
    forEachListener(j->gameObject(), nullptr, "onJointBreak2D",
                    [j](PhysicsListener& l) { l.onJointBreak2D(j); });
    removeJoint(j);
    j->broken_ = true;
    Component::destroy(j);
  }
}

// -----------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::sortLinks() {
  if (!linksUnsorted_) return;
  for (auto& l : links_) {
    l->depth = depthOf(l->object);
    l->parent = l->object->parent();
  }
  std::stable_sort(links_.begin(), links_.end(),
                   [](const auto& a, const auto& b) { return a->depth < b->depth; });
  linksUnsorted_ = false;
}

void PhysicsWorld::syncTransforms() {
  sortLinks();
  // Changes are collected and carried out after the loop, because detaching and attaching alter
  // links_ and the collider lists being walked.
  std::vector<Collider2D*> reattach, reshape;
  for (size_t i = 0; i < links_.size(); ++i) {
    BodyLink& link = *links_[i];
    GameObject* o = link.object;
    bool moved = o->parent() != link.parent;
    if (moved) {
      linksUnsorted_ = true;
      // A collider-only object moved under another parent may now sit below a body.
      if (!link.rigidbody)
        for (Collider2D* c : link.colliders) reattach.push_back(c);
    }
    const Transform& t = o->transform();
    Vec3 p = t.position();
    float r = t.rotation();
    // The comparison is exact on purpose: the stored values are the transform's own readings, so a
    // difference means something other than physics moved the object. An object carried along by a
    // moved parent counts too.
    if (p.x != link.transformPos.x || p.y != link.transformPos.y || r != link.transformRot) {
      if (finite(p, r)) {
        link.body->SetTransform({p.x, p.y}, r * kDegToRad);
        // SetTransform does not wake a body, and one asleep in mid-air would otherwise hang there.
        if (link.body->GetType() != b2_staticBody) link.body->SetAwake(true);
        recordPose(link);
      } else {
        // The body stays; said once, not at every step the pose stays broken.
        if (finite(Vec3(link.transformPos), link.transformRot)) {
          Log::error("physics: \"", o->path(), "\" was moved to a non-finite pose; ignored");
        }
        // Recording the bad pose silences the next error, since the check above then finds the
        // stored pose non-finite. A later finite pose still differs from it and moves the body as
        // usual.
        link.transformPos = p.xy();
        link.transformRot = r;
      }
    }
    // These colliders are already in `reattach`, which rebuilds their fixtures anyway.
    if (moved && !link.rigidbody) continue;
    for (Collider2D* c : link.colliders) {
      GameObject* co = c->gameObject();
      if (co == o) {
        if (t.lossyScale() != c->builtScale_) reshape.push_back(c);
      } else if (co->parent() != c->attachParent_ || !co->isDescendantOf(o)) {
        reattach.push_back(c);
      } else if (!near(relativeToBody(o, co), c->builtToBody_)) {
        reshape.push_back(c);
      }
    }
  }
  for (Collider2D* c : reattach) {
    detach(c);
    attach(c);
  }
  // Keeps contacts, so an object that is scaled while touching something does not report leaving
  // and entering.
  for (Collider2D* c : reshape) rebuild(c, true);
  sortLinks();
  // Joints come last, when bodies are at their new poses and colliders are on their final bodies.
  createPendingJoints();
}

void PhysicsWorld::applyMoves(float dt) {
  for (Rigidbody2D* rb : movers_) {
    b2Body* b = rb->link_ ? rb->link_->body : nullptr;
    if (!b || b->GetType() == b2_staticBody) continue;
    rb->savedVelocity_ = toVec(b->GetLinearVelocity());
    rb->savedSpin_ = b->GetAngularVelocity();
    // Chooses the velocity that covers the distance in one step: from x = 2 to 3 with dt = 0.02 it
    // is 50 m/s. The old velocity was saved above and endMoves() puts it back, so the body does
    // not fly on afterwards.
    if (rb->moving_) b->SetLinearVelocity(toB2((rb->moveTarget_ - toVec(b->GetPosition())) / dt));
    if (rb->turning_) b->SetAngularVelocity((rb->turnTarget_ * kDegToRad - b->GetAngle()) / dt);
    b->SetAwake(true);
  }
}

void PhysicsWorld::endMoves() {
  for (Rigidbody2D* rb : movers_) {
    b2Body* b = rb->link_ ? rb->link_->body : nullptr;
    if (b && b->GetType() != b2_staticBody) {
      if (rb->moving_) b->SetLinearVelocity(toB2(rb->savedVelocity_));
      if (rb->turning_) b->SetAngularVelocity(rb->savedSpin_);
    }
    // Flags are cleared even for a body that has vanished or become static, so an old target is
    // not used by a later move.
    rb->moving_ = rb->turning_ = false;
  }
  movers_.clear();
}

void PhysicsWorld::writeTransforms() {
  sortLinks();
  bool wrote = false;
  for (auto& l : links_) {
    BodyLink& link = *l;
    if (!link.rigidbody) continue;
    const b2Body* b = link.body;
    if (b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
    const b2Vec2& p = b->GetPosition();
    if (p.x == link.bodyPos.x && p.y == link.bodyPos.y && b->GetAngle() == link.bodyAngle) {
      // Unmoved, unless a body above it moved and carried the object along.
      if (!wrote || link.depth == 0) continue;
      const Transform& t = link.object->transform();
      Vec3 tp = t.position();
      if (tp.x == link.transformPos.x && tp.y == link.transformPos.y &&
          t.rotation() == link.transformRot) {
        continue;
      }
    }
    // Also undoes a carry. If a parent moves by 1 and takes a resting child body's object from x =
    // 5 to 6, this returns it to 5, where its body is.
    writeBack(link);
    wrote = true;
  }
}

void PhysicsWorld::step(float dt) {
  // Handlers run while stepping_ is set, so a nested call returns without doing anything. The dt
  // check also protects the divisions by dt in applyMoves().
  if (stepping_ || dt <= 0) return;
  stepping_ = true;
  // Resets the flag on leaving the function, even through an exception; otherwise later steps
  // would be refused.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{stepping_};
  lastDt_ = dt;
  syncTransforms();
  applyMoves(dt);
  // The number must be set before Step(), during which the contact callbacks run.
  tracker_->beginStep(++steps_);
  world_->Step(dt, velocityIterations, positionIterations);
  box2dMs_ += world_->GetProfile().step;
  // Saved velocities return before listeners are called, and transforms are written first as well,
  // so handlers find bodies and objects in their state after the step.
  endMoves();
  writeTransforms();
  tracker_->dispatch();
  checkJointBreaks(dt);
  deliverParticleHits();
}

// -----------------------------------------------------------------------------------------
// Queries

namespace {

bool inMask(const Collider2D* c, int layerMask) {
  int layer = c->gameObject()->layer();
  // Layers outside 0..31 pass whatever the mask. Otherwise bit n admits layer n: a mask of 4
  // admits layer 2.
  return layer < 0 || layer > 31 || ((static_cast<uint32_t>(layerMask) >> layer) & 1u);
}

class PointQuery final : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 p, float radius, int mask, bool triggers, std::vector<Collider2D*>& out)
      : p_(p), radius_(radius), mask_(mask), triggers_(triggers), out_(out) {
    circle_.m_p = p;
    circle_.m_radius = radius;
    circleXf_.SetIdentity();
  }
  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = colliderOf(f);
    if (!c || (!triggers_ && f->IsSensor()) || !inMask(c, mask_)) return true;
    // A cheap skip for a collider with several fixtures reported in a row. Repeats that come apart
    // are removed in collidersAt(). Returning true tells Box2D to continue the query.
    if (!out_.empty() && out_.back() == c) return true;
    if (hits(f)) out_.push_back(c);
    return true;
  }

 private:
  bool hits(b2Fixture* f) const {
    // TestPoint is false for edges and chains, so a query with radius 0 does not find them, while
    // a circle can.
    if (radius_ <= 0) return f->TestPoint(p_);
    const b2Shape* s = f->GetShape();
    const b2Transform& xf = f->GetBody()->GetTransform();
    // A chain has one child per segment; other shapes have one.
    for (int32 i = 0; i < s->GetChildCount(); ++i)
      if (b2TestOverlap(&circle_, 0, s, i, circleXf_, xf)) return true;
    return false;
  }
  b2Vec2 p_;
  float radius_;
  int mask_;
  bool triggers_;
  std::vector<Collider2D*>& out_;
  b2CircleShape circle_;
  b2Transform circleXf_;
};

class ClosestRay final : public b2RayCastCallback {
 public:
  ClosestRay(int mask, bool triggers) : mask_(mask), triggers_(triggers) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    Collider2D* c = colliderOf(f);
    // Returning -1 makes Box2D ignore the fixture and go on with the ray at its current length.
    if (!c || (!triggers_ && f->IsSensor()) || !inMask(c, mask_)) return -1.0f;
    hit = c;
    this->point = point;
    this->normal = normal;
    this->fraction = fraction;
    // Shortens the ray to this hit, so later reports are nearer and the last one stored is the
    // closest. After a hit at 0.8, one at 0.3 replaces it, and a fixture at 0.5 is then out of
    // reach.
    return fraction;
  }
  Collider2D* hit = nullptr;
  b2Vec2 point{0, 0}, normal{0, 0};
  float fraction = 0;

 private:
  int mask_;
  bool triggers_;
};

}  // namespace

void PhysicsWorld::collidersAt(Vec2 point, float radius, int layerMask, bool includeTriggers,
                               std::vector<Collider2D*>& out) {
  out.clear();
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
  radius = std::max(0.0f, radius);
  PointQuery q(toB2(point), radius, layerMask, includeTriggers, out);
  b2AABB box;
  // The small margin gives the box some extent at radius 0. The box is a coarse filter; PointQuery
  // makes the real test.
  float reach = radius + 1e-4f;
  box.lowerBound.Set(point.x - reach, point.y - reach);
  box.upperBound.Set(point.x + reach, point.y + reach);
  world_->QueryAABB(&q, box);
  // Box2D reports in tree order, so sorting by serial makes the result repeatable and brings
  // duplicates together for std::unique.
  std::sort(out.begin(), out.end(),
            [](const Collider2D* a, const Collider2D* b) { return a->serial() < b->serial(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

RaycastHit2D PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                   bool includeTriggers) {
  RaycastHit2D result;
  Vec2 dir = direction.normalized();
  // Written as a negation so that a NaN distance is turned away too.
  if (dir.lengthSquared() == 0 || !(distance > 0)) return result;
  Vec2 end = origin + dir * distance;
  ClosestRay ray(layerMask, includeTriggers);
  world_->RayCast(&ray, toB2(origin), toB2(end));
  if (!ray.hit) return result;
  result.collider = ray.hit;
  result.rigidbody = ray.hit->attachedRigidbody();
  result.point = toVec(ray.point);
  result.normal = toVec(ray.normal);
  result.fraction = ray.fraction;
  // The direction was normalized, so a fraction of 0.4 on a cast of 10 is a distance of 4,
  // whatever length the caller's vector had.
  result.distance = ray.fraction * distance;
  return result;
}

// -----------------------------------------------------------------------------------------
// Particles

void PhysicsWorld::reportParticleCollision(GameObject* particleSystemObject, Collider2D* hit) {
  if (!particleSystemObject || !hit) return;
  // Stores ids instead of pointers, because either object may be destroyed before the hit is
  // delivered.
  ParticleHit h{particleSystemObject->id(), hit->id()};
  for (const ParticleHit& e : particleHits_)
    if (e.system == h.system && e.collider == h.collider) return;
  particleHits_.push_back(h);
}

void PhysicsWorld::deliverParticleHits() {
  if (particleHits_.empty()) return;
  std::vector<ParticleHit> hits;
  // Hits reported by handlers go into the emptied list and wait for the next step.
  hits.swap(particleHits_);
  for (const ParticleHit& h : hits) {
    auto* system = dynamic_cast<GameObject*>(ObjectTable::get(h.system));
    auto* c = dynamic_cast<Collider2D*>(ObjectTable::get(h.collider));
    // Drops the hit when either id no longer leads to an object of the expected type.
    if (!system || !c) continue;
    Rigidbody2D* rb = c->attachedRigidbody();
    forEachListener(c->gameObject(), rb ? rb->gameObject() : nullptr, "onParticleCollision",
                    [system](PhysicsListener& l) { l.onParticleCollision(system); });
  }
}

}  // namespace eng
