/*
 * Wraps one Box2D body: settings live in fields, while pose and motion live in the body once it
 * exists. Calls that move, push, wake or put to sleep go through body(), which asks the world for
 * a link if there is none; getters use bodyIfAny() and fall back to the transform, the fields or
 * zero. Setters for settings store the value and forward it only when link_ is set. Angles are
 * degrees here and radians in Box2D. Non-finite motion input is dropped silently.
 */
#include "platform/physics/rigidbody2d.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"

namespace eng {

ENG_COMPONENT(Rigidbody2D, "Rigidbody2D");

void Rigidbody2D::reflect(TypeBuilder<Rigidbody2D>& t) {
  t.field("bodyType", &Rigidbody2D::bodyType_)
      .field("useAutoMass", &Rigidbody2D::useAutoMass_)
      .field("mass", &Rigidbody2D::mass_)
      .field("linearDrag", &Rigidbody2D::linearDrag_)
      .field("angularDrag", &Rigidbody2D::angularDrag_)
      .field("gravityScale", &Rigidbody2D::gravityScale_)
      .field("fixedRotation", &Rigidbody2D::fixedRotation_)
      .field("collisionDetection", &Rigidbody2D::collisionDetection_)
      .field("sleepMode", &Rigidbody2D::sleepMode_)
      .field("sharedMaterial", &Rigidbody2D::sharedMaterial_);
}

namespace {

bool finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

// Passes false because the component is being freed, so colliders are not moved to another body;
// release() passes true for an ordinary destroy.
Rigidbody2D::~Rigidbody2D() {
  if (world_ && link_) world_->destroyBody(this, false);
}

// Lifecycle -------------------------------------------------------------------------------

void Rigidbody2D::awake() {
  body();
}

void Rigidbody2D::onEnable() {
  b2Body* b = body();
  if (b && !b->IsEnabled()) b->SetEnabled(true);
}

void Rigidbody2D::onDisable() {
  // Leaving the simulation ends its contacts (exit reports) but keeps its state.
  if (link_ && link_->body->IsEnabled()) link_->body->SetEnabled(false);
}

void Rigidbody2D::onDestroy() {
  release();
}

void Rigidbody2D::release() {
  if (world_ && link_) world_->destroyBody(this, true);
}

b2Body* Rigidbody2D::body() {
  // A body being destroyed that already let go stays without one.
  if (!link_ && !isDestroying()) PhysicsWorld::get().linkFor(this);
  return link_ ? link_->body : nullptr;
}

b2Body* Rigidbody2D::bodyIfAny() const {
  return link_ ? link_->body : nullptr;
}

// Pose and motion -------------------------------------------------------------------------

Vec2 Rigidbody2D::position() const {
  if (const b2Body* b = bodyIfAny()) return toVec(b->GetPosition());
  return transform().position().xy();
}

float Rigidbody2D::rotation() const {
  if (const b2Body* b = bodyIfAny()) return b->GetAngle() * kRadToDeg;
  return transform().rotation();
}

// Jumps without sweeping, so nothing in between is hit. A NaN or infinite target is ignored before
// a body would be made for it.
void Rigidbody2D::setPosition(Vec2 p) {
  b2Body* b = finite(p) ? body() : nullptr;
  if (!b) return;
  b->SetTransform(toB2(p), b->GetAngle());
  // SetTransform does not wake a sleeping body, which would otherwise stay at rest in its new
  // place, even in mid-air.
  if (b->GetType() != b2_staticBody) b->SetAwake(true);
  // Records the new pose as agreed at once, so the object does not lag behind until the sync out
  // of the next step.
  world_->writeBack(*link_);
}

void Rigidbody2D::setRotation(float degrees) {
  b2Body* b = std::isfinite(degrees) ? body() : nullptr;
  if (!b) return;
  b->SetTransform(b->GetPosition(), degrees * kDegToRad);
  if (b->GetType() != b2_staticBody) b->SetAwake(true);
  world_->writeBack(*link_);
}

// Only stores the target; the world turns it into a velocity at the next step. A second call
// before then replaces the target, and a pending moveRotation is kept apart by its own flag.
void Rigidbody2D::movePosition(Vec2 p) {
  if (!finite(p) || !body()) return;
  moving_ = true;
  moveTarget_ = p;
  world_->requestMove(this);
}

void Rigidbody2D::moveRotation(float degrees) {
  if (!std::isfinite(degrees) || !body()) return;
  turning_ = true;
  turnTarget_ = degrees;
  world_->requestMove(this);
}

Vec2 Rigidbody2D::velocity() const {
  const b2Body* b = bodyIfAny();
  return b ? toVec(b->GetLinearVelocity()) : Vec2{};
}

// Box2D ignores this on a static body, and a velocity other than zero wakes a sleeping one.
void Rigidbody2D::setVelocity(Vec2 v) {
  b2Body* b = finite(v) ? body() : nullptr;
  if (b) b->SetLinearVelocity(toB2(v));
}

float Rigidbody2D::angularVelocity() const {
  const b2Body* b = bodyIfAny();
  return b ? b->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  b2Body* b = std::isfinite(degreesPerSecond) ? body() : nullptr;
  if (b) b->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vec2 Rigidbody2D::pointVelocity(Vec2 worldPoint) const {
  const b2Body* b = bodyIfAny();
  return b ? toVec(b->GetLinearVelocityFromWorldPoint(toB2(worldPoint))) : Vec2{};
}

// Body settings ---------------------------------------------------------------------------

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (!link_) return;
  // Box2D drops the body's contacts when its type changes; those that touch again at the
  // next step carry on without an exit and enter.
  world_->tracker_->setRebuilding(link_->body);
  link_->body->SetType(toB2(type));
  world_->tracker_->setRebuilding(nullptr);
  // Changing the type makes Box2D recompute the mass from the densities, so a mass set by hand has
  // to be put back.
  applyMass();
}

void Rigidbody2D::setUseAutoMass(bool automatic) {
  useAutoMass_ = automatic;
  // applyMass() returns early under auto mass, so the override is cleared here; when switching to
  // manual, applyMass() puts the stored mass_ in force.
  if (link_ && automatic) link_->body->ResetMassData();
  applyMass();
}

// Box2D gives static and kinematic bodies mass 0, so for those this differs from mass_ while a
// body exists.
float Rigidbody2D::mass() const {
  if (const b2Body* b = bodyIfAny()) return b->GetMass();
  return useAutoMass_ ? 0.0f : mass_;
}

void Rigidbody2D::setMass(float kg) {
  // Written as !(kg > 0) so that NaN fails too. A refused value leaves both the old mass and the
  // auto setting as they were.
  if (!(kg > 0) || !std::isfinite(kg)) {
    Log::error("Rigidbody2D on \"", gameObject()->path(), "\": mass must be above 0 (got ", kg,
               ")");
    return;
  }
  mass_ = kg;
  useAutoMass_ = false;
  applyMass();
}

void Rigidbody2D::applyMass() {
  if (!link_ || useAutoMass_) return;  // Box2D keeps the density mass up to date itself
  b2Body* b = link_->body;
  if (b->GetType() != b2_dynamicBody) return;
  // Goes back to the density figures first; otherwise the scaling below would start from an
  // earlier override instead of the shapes.
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  // Scaling every density by one factor keeps the centre and scales the inertia alike.
  bool fromShapes = false;
  for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
    if (f->GetDensity() > 0) fromShapes = true;
  // For example, shapes adding up to 4 kg with inertia 2 and mass_ 1 give k = 0.25 and inertia
  // 0.5.
  float k = fromShapes && md.mass > 0 ? mass_ / md.mass : 0.0f;
  md.mass = mass_;
  md.I = fromShapes ? md.I * k : 0.0f;
  // Without any density there is nothing to spread the mass over: it sits at the body's origin
  // with inertia 0, and Box2D then lets no torque turn the body.
  if (!fromShapes) md.center.SetZero();
  b->SetMassData(&md);
}

float Rigidbody2D::inertia() const {
  const b2Body* b = bodyIfAny();
  if (!b) return 0;
  b2Vec2 c = b->GetLocalCenter();
  // Box2D reports inertia about the body's origin, so the parallel axis term is taken off: mass 2
  // with its centre 1 m away and inertia 5 gives 3.
  return b->GetInertia() - b->GetMass() * b2Dot(c, c);
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
  const b2Body* b = bodyIfAny();
  return b ? toVec(b->GetWorldCenter()) : position();
}

void Rigidbody2D::setLinearDrag(float d) {
  linearDrag_ = d;
  if (link_) link_->body->SetLinearDamping(d);
}

void Rigidbody2D::setAngularDrag(float d) {
  angularDrag_ = d;
  if (link_) link_->body->SetAngularDamping(d);
}

void Rigidbody2D::setGravityScale(float s) {
  gravityScale_ = s;
  if (link_) {
    link_->body->SetGravityScale(s);
    // A sleeping body is not integrated, so it would hang where it is until something else woke
    // it.
    link_->body->SetAwake(true);
  }
}

void Rigidbody2D::setFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (!link_) return;
  link_->body->SetFixedRotation(fixed);
  // SetFixedRotation also resets the mass data to the density figures, so a manual mass is applied
  // again.
  applyMass();
}

void Rigidbody2D::setCollisionDetection(CollisionDetectionMode2D mode) {
  collisionDetection_ = mode;
  // The bullet flag adds continuous checks against other moving bodies; Box2D by default already
  // makes them for dynamic bodies against static ones.
  if (link_) link_->body->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::setSleepMode(RigidbodySleepMode2D mode) {
  sleepMode_ = mode;
  // Every mode but NeverSleep only permits sleep; changing the mode here does not put an awake
  // body to sleep.
  if (link_) link_->body->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

void Rigidbody2D::setSharedMaterial(const PhysicsMaterial2D& m) {
  sharedMaterial_ = m;
  applyMaterialToColliders();
}

void Rigidbody2D::resetSharedMaterial() {
  sharedMaterial_.reset();
  applyMaterialToColliders();
}

void Rigidbody2D::applyMaterialToColliders() {
  if (!link_) return;
  for (Collider2D* c : link_->colliders) c->applyMaterial();
}

// Forces ----------------------------------------------------------------------------------

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
  b2Body* b = finite(force) ? body() : nullptr;
  if (!b) return;
  // An impulse changes the velocity at once, a force acts over the next step: on 2 kg, an impulse
  // of 6 adds 3 m/s, while a force of 6 over 1/60 s adds 0.05 m/s. The true argument wakes the
  // body.
  if (mode == ForceMode2D::Impulse)
    b->ApplyLinearImpulseToCenter(toB2(force), true);
  else
    b->ApplyForceToCenter(toB2(force), true);
}

// A line of action that misses the centre of mass adds spin as well as linear motion.
void Rigidbody2D::addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  b2Body* b = finite(force) && finite(worldPoint) ? body() : nullptr;
  if (!b) return;
  if (mode == ForceMode2D::Impulse)
    b->ApplyLinearImpulse(toB2(force), toB2(worldPoint), true);
  else
    b->ApplyForce(toB2(force), toB2(worldPoint), true);
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
  b2Body* b = std::isfinite(torque) ? body() : nullptr;
  if (!b) return;
  if (mode == ForceMode2D::Impulse)
    b->ApplyAngularImpulse(torque, true);
  else
    b->ApplyTorque(torque, true);
}

// Sleep -----------------------------------------------------------------------------------

bool Rigidbody2D::isAwake() const {
  const b2Body* b = bodyIfAny();
  return b && b->IsAwake();
}

void Rigidbody2D::wakeUp() {
  if (b2Body* b = body()) b->SetAwake(true);
}

void Rigidbody2D::sleep() {
  if (b2Body* b = body()) b->SetAwake(false);
}

bool Rigidbody2D::isSimulated() const {
  const b2Body* b = bodyIfAny();
  return b && b->IsEnabled();
}

std::vector<Collider2D*> Rigidbody2D::attachedColliders() const {
  // Returns a copy, so a caller may attach or detach colliders while walking the list.
  return link_ ? link_->colliders : std::vector<Collider2D*>{};
}

}  // namespace eng
