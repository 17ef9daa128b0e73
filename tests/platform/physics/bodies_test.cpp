// Bodies: stepping and the transform sync both ways, time scale, body types, mass, shapes
// that follow scale and hierarchy, and bodies that outlive a move to another parent.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace eng;

namespace {

constexpr float kG = 9.81f;
// The expected values below take one frame as one fixed step of this length. The first test
// confirms it: 30 frames give a step count of exactly 30.
constexpr float kDt = 1.0f / 60.0f;

class PhysicsBodies : public physics_test::PhysicsTest {};

TEST_F(PhysicsBodies, AFallIsStepExactAndComesToRestOnTheGround) {
  ground();
  GameObject* b = box("Crate", {2, 10});
  b->transform().setPosition({2, 10, 4});  // z is the object's own and stays
  auto* rb = b->getComponent<Rigidbody2D>();
  frames(30);
  // Box2D integrates velocity first: after n steps y0 - g dt^2 n(n+1)/2.
  float fall = kG * kDt * kDt * 30 * 31 / 2;
  // With g dt² = 0.002725 and 30 * 31 / 2 = 465 the fall is 1.267 m, so y is about 8.733. The
  // plain g t² / 2 would give 1.226 m and miss the tolerance.
  EXPECT_NEAR(rb->position().y, 10 - fall, 1e-4);
  EXPECT_NEAR(rb->velocity().y, -kG * kDt * 30, 1e-4);
  // Compared exactly, because the transform is meant to carry the body's own numbers, with z = 4
  // left from setPosition.
  EXPECT_EQ(b->transform().position(), Vec3(rb->position(), 4));
  EXPECT_EQ(physics().stepCount(), 30u);

  // Four more seconds cover the rest of the drop, the settling and the still time Box2D wants
  // before it lets a body sleep. The expected height is the half size 0.5 plus the 0.015 skin.
  frames(240);
  // Box2D keeps polygons a skin apart: 2 x 0.01 m less its 0.005 m slop.
  EXPECT_NEAR(b->transform().position().y, 0.515f, 0.002f);
  EXPECT_NEAR(b->transform().position().x, 2, 1e-3);
  EXPECT_NEAR(b->transform().rotation(), 0, 0.1f);
  EXPECT_FALSE(rb->isAwake()) << "at rest it falls asleep";
}

TEST_F(PhysicsBodies, TimeScaleZeroFreezesPhysics) {
  GameObject* b = box("Crate", {0, 10});
  auto* rb = b->getComponent<Rigidbody2D>();
  frames(10);
  Vec2 p = rb->position(), v = rb->velocity();
  uint64_t steps = physics().stepCount();
  // Position, velocity and step count are saved first and compared exactly afterwards: at scale 0
  // no step may run at all, not merely a very short one.
  Time::setTimeScale(0);
  frames(30);
  EXPECT_EQ(rb->position(), p);
  EXPECT_EQ(rb->velocity(), v);
  EXPECT_EQ(physics().stepCount(), steps);
  Time::setTimeScale(1);
  frames(1);
  // Motion resumes from the kept velocity, so a single frame is enough to see the body lower.
  EXPECT_LT(rb->position().y, p.y);
}

TEST_F(PhysicsBodies, BodyTypesSwitchAtRunTime) {
  GameObject* b = box("Crate", {0, 5});
  auto* rb = b->getComponent<Rigidbody2D>();
  rb->setBodyType(RigidbodyType2D::Static);
  frames(20);
  EXPECT_EQ(b->transform().position().y, 5) << "static: gravity does nothing";

  rb->setBodyType(RigidbodyType2D::Dynamic);
  frames(20);
  // Twenty steps from rest fall 0.002725 * 210 = 0.572 m, which puts the box near 4.43. A fall
  // that had secretly built up speed while static would go lower still, but this bound does not
  // tell the two apart.
  EXPECT_LT(b->transform().position().y, 4.5f);

  rb->setBodyType(RigidbodyType2D::Kinematic);
  // Replaces the downward velocity gained in the fall. A kinematic body ignores gravity but moves
  // by its velocity, so a leftover y part would spoil the check on y.
  rb->setVelocity({1, 0});
  float y = b->transform().position().y;
  float x = b->transform().position().x;
  frames(60);
  EXPECT_NEAR(b->transform().position().x, x + 1, 1e-3) << "kinematic: only its velocity";
  EXPECT_NEAR(b->transform().position().y, y, 1e-4);

  rb->setBodyType(RigidbodyType2D::Static);
  // Read before any frame runs: the switch to static must itself clear the velocity of (1, 0).
  EXPECT_EQ(rb->velocity(), Vec2(0, 0));
  Vec3 at = b->transform().position();
  frames(10);
  EXPECT_EQ(b->transform().position(), at);
}

TEST_F(PhysicsBodies, MovedObjectsAreTeleportedAndMovePositionSweeps) {
  GameObject* b = box("Crate", {0, 0});
  auto* rb = b->getComponent<Rigidbody2D>();
  // Without gravity the velocity stays at (0, 2), so any change of position comes from the
  // teleport or from that velocity.
  rb->setGravityScale(0);
  rb->setVelocity({0, 2});
  frames(1);
  // The transform is written between steps, and the next step has to start from it: y becomes 5 +
  // 2/60 = 5.033. The turn by 90 degrees does not turn the velocity, which is in world space.
  b->transform().setPositionAndRotation({5, 5, 0}, 90);
  frames(1);
  EXPECT_NEAR(rb->position().x, 5, 1e-5);
  EXPECT_NEAR(rb->position().y, 5 + 2 * kDt, 1e-4) << "teleported, then it kept its velocity";
  EXPECT_NEAR(rb->rotation(), 90, 1e-3);

  GameObject* lift = box("Lift", {0, -5});
  auto* k = lift->getComponent<Rigidbody2D>();
  k->setBodyType(RigidbodyType2D::Kinematic);
  // The target is (1, 1) away and must be reached within one step. The velocity needed for that
  // must not remain afterwards, or the lift would sail on in the next step.
  k->movePosition({1, -4});
  frames(1);
  EXPECT_NEAR(k->position().x, 1, 1e-4);
  EXPECT_NEAR(k->position().y, -4, 1e-4);
  EXPECT_EQ(k->velocity(), Vec2(0, 0)) << "the move lasts one step";
}

TEST_F(PhysicsBodies, MassIsSetOrComesFromDensity) {
  GameObject* b = box("Slab", {0, 0}, {2, 1});
  auto* rb = b->getComponent<Rigidbody2D>();
  auto* shape = b->getComponent<BoxCollider2D>();
  EXPECT_FLOAT_EQ(rb->mass(), 1) << "the default is a set mass of 1";
  shape->setDensity(3);
  EXPECT_FLOAT_EQ(rb->mass(), 1);
  // Auto mass takes over from the set mass: density 3 times the 2 x 1 area is 6. The density given
  // earlier was kept, though it had no effect on the mass until now.
  rb->setUseAutoMass(true);
  EXPECT_FLOAT_EQ(rb->mass(), 6);
  EXPECT_NEAR(rb->inertia(), 6 * (4 + 1) / 12.0f, 1e-4);
  // Setting a mass turns auto mass off again. The inertia must scale with it: m (w² + h²) / 12
  // goes from 2.5 at 6 kg to 1.25 at 3 kg.
  rb->setMass(3);
  EXPECT_FALSE(rb->useAutoMass());
  EXPECT_FLOAT_EQ(rb->mass(), 3);
  EXPECT_NEAR(rb->inertia(), 3 * (4 + 1) / 12.0f, 1e-4) << "the same shape, half the mass";
  // Box2D gives a kinematic body no mass, so the set value has to be put back when the body turns
  // dynamic.
  rb->setBodyType(RigidbodyType2D::Kinematic);
  rb->setBodyType(RigidbodyType2D::Dynamic);
  EXPECT_FLOAT_EQ(rb->mass(), 3) << "kept across a type switch";
  // Box2D recomputes mass data when a fixture is added, so the set mass must be applied again. The
  // shapes' densities still weight the centre: 3 * 0.785 / 6.785 = 0.347.
  b->addComponent<CircleCollider2D>()->setOffset({3, 0});
  EXPECT_FLOAT_EQ(rb->mass(), 3) << "and when shapes are added";
  // 6 kg of slab at 0 and pi/4 kg of disc at 3 m, scaled alike: the centre moves with them.
  EXPECT_NEAR(rb->worldCenterOfMass().x, 3 * (kPi / 4) / (6 + kPi / 4), 1e-4);
}

TEST_F(PhysicsBodies, ShapesFollowScaleAndColliderBelongsToTheNearestBody) {
  GameObject* o = GameObject::create("Block");
  auto* shape = o->addComponent<BoxCollider2D>();
  EXPECT_EQ(shape->attachedRigidbody(), nullptr) << "an implicit static body";
  EXPECT_FALSE(shape->overlapPoint({0.9f, 0}));
  o->transform().setLocalScale({2, 1, 1});
  // Carries the new scale into the shape without a step. The half width grows from 0.5 to 1 and
  // now covers x = 0.9, while the half height stays 0.5 and leaves y = 0.9 outside.
  Physics2D::syncTransforms();
  EXPECT_TRUE(shape->overlapPoint({0.9f, 0}));
  EXPECT_FALSE(shape->overlapPoint({0, 0.9f}));

  // A body added above takes the collider over, with its child offset.
  GameObject* parent = GameObject::create("Cart");
  parent->transform().setPosition({0, 10});
  GameObject* wheel = GameObject::create("Wheel", parent);
  wheel->transform().setLocalPosition({1, 0, 0});
  auto* disc = wheel->addComponent<CircleCollider2D>();
  EXPECT_EQ(disc->attachedRigidbody(), nullptr);
  auto* rb = parent->addComponent<Rigidbody2D>();
  // No frame has run since the body was added: the collider changes hands at once.
  EXPECT_EQ(disc->attachedRigidbody(), rb);
  EXPECT_THAT(rb->attachedColliders(), testing::ElementsAre(disc));
  frames(10);
  EXPECT_LT(wheel->transform().position().y, 10) << "the wheel falls with the cart";
  EXPECT_TRUE(disc->overlapPoint(wheel->transform().position().xy()));
  // Moving the child within the body moves its shape.
  wheel->transform().setLocalPosition({-1, 0, 0});
  // The child has no body of its own, so its new local offset must reach the parent's body as a
  // moved shape.
  Physics2D::syncTransforms();
  EXPECT_TRUE(disc->overlapPoint(parent->transform().position().xy() + Vec2(-1, 0)));

  // With the body gone the collider falls back to a static body of its own.
  Component::destroy(rb);
  // Destruction takes effect within this frame. The collider has to survive the loss of its body
  // and be attached again.
  frames(1);
  EXPECT_TRUE(disc->isAttached());
  EXPECT_EQ(disc->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsBodies, ALimbTornOffKeepsItsBodyAndMotion) {
  GameObject* man = GameObject::create("Man");
  man->transform().setPosition({3, 5});
  GameObject* torso = GameObject::create("Torso", man);
  GameObject* arm = GameObject::create("Arm", torso);
  arm->transform().setLocalPosition({1, 0, 0});
  // The arm's body is made first: poses are still written parents first.
  auto* rb = arm->addComponent<Rigidbody2D>();
  rb->setGravityScale(0);
  arm->addComponent<BoxCollider2D>()->setSize({0.5f, 0.5f});
  torso->addComponent<Rigidbody2D>()->setGravityScale(0);
  torso->addComponent<BoxCollider2D>();
  auto* hinge = arm->addComponent<HingeJoint2D>();
  hinge->setConnectedBody(torso->getComponent<Rigidbody2D>());
  hinge->setBreakForce(10);
  torso->getComponent<Rigidbody2D>()->setVelocity({2, 0});
  rb->setVelocity({2, 0});
  // The arm starts at world x = 3 + 1 = 4 and moves 2 * 10/60 = 0.333 m. If its local position
  // were worked out from a torso pose not yet updated, the torso's motion would be counted on top.
  frames(10);
  EXPECT_NEAR(arm->transform().position().x, 3 + 1 + 2 * 10 * kDt, 1e-3)
      << "a child body's world pose is written through its moving parent";

  // On a body of mass 1 this asks for a jump of 200 m/s. Holding that back within a step takes far
  // more than the break force of 10.
  rb->addForce({200, 0}, ForceMode2D::Impulse);  // tears the arm off
  frames(1);
  // Accepts both outcomes: the component is already gone, or it is still there but inactive.
  ASSERT_FALSE(arm->getComponent<HingeJoint2D>() && arm->getComponent<HingeJoint2D>()->isActive());
  Vec2 before = rb->position();
  Vec2 v = rb->velocity();
  // The raw Box2D pointer is kept so that a body rebuilt during the move to another parent would
  // show, even with the same pose and velocity.
  b2Body* body = rb->body();
  arm->setParent(nullptr);
  frames(1);
  EXPECT_EQ(rb->body(), body) << "the same body";
  EXPECT_NEAR(rb->position().x, before.x + v.x * kDt, 1e-3) << "and the same motion";
  EXPECT_NEAR(arm->transform().position().x, rb->position().x, 1e-4);
}

TEST_F(PhysicsBodies, AChildBodyStaysWherePhysicsHasItWhenItsParentBodyMoves) {
  GameObject* cart = box("Cart", {0, 0});
  auto* cartBody = cart->getComponent<Rigidbody2D>();
  cartBody->setGravityScale(0);
  cartBody->setVelocity({3, 0});
  GameObject* rider = GameObject::create("Rider", cart);
  rider->transform().setLocalPosition({0, 2, 0});
  auto* riderBody = rider->addComponent<Rigidbody2D>();
  // Kinematic with no velocity set, so physics never moves the rider. The cart ends at x = 0.5,
  // and the rider's local x has to become -0.5 for its world x to stay 0.
  riderBody->setBodyType(RigidbodyType2D::Kinematic);
  frames(10);
  EXPECT_NEAR(cart->transform().position().x, 3 * 10 * kDt, 1e-4);
  EXPECT_NEAR(rider->transform().position().x, 0, 1e-4) << "not dragged along by the hierarchy";
  EXPECT_NEAR(riderBody->position().x, 0, 1e-4);
}

TEST_F(PhysicsBodies, DestroyingRemovesBodiesAndTheirHandlesGoNull) {
  ground();
  // The half height is 0.5 and the floor's top is at 0, so the crate touches from the start and
  // five frames suffice for a contact.
  GameObject* b = box("Crate", {0, 0.5f});
  Ref<Rigidbody2D> rb(b->getComponent<Rigidbody2D>());
  Ref<Collider2D> shape(b->getComponent<Collider2D>());
  frames(5);
  // Counted while the crate exists; the later checks are relative to this number.
  int bodies = physics().bodyCount();
  EXPECT_GT(physics().contactCount(), 0);
  GameObject::destroy(b);
  frames(1);
  EXPECT_FALSE(rb);
  EXPECT_FALSE(shape);
  EXPECT_EQ(physics().bodyCount(), bodies - 1);
  EXPECT_EQ(physics().contactCount(), 0);
  EXPECT_THAT(Physics2D::overlapPointAll({0, 0.5f}), testing::IsEmpty());

  // A collider-only object's implicit body goes with its last collider.
  GameObject* wall = GameObject::create("Wall");
  auto* first = wall->addComponent<BoxCollider2D>();
  auto* second = wall->addComponent<CircleCollider2D>();
  // The crate's loss took one body away and the wall adds one, so the count is back at its old
  // value. Two colliders on one object share a single implicit body.
  EXPECT_EQ(physics().bodyCount(), bodies);
  Component::destroy(first);
  frames(1);
  EXPECT_EQ(physics().bodyCount(), bodies);
  // Disabling the last collider drops the implicit body at once, with no frame in between.
  second->setEnabled(false);
  EXPECT_EQ(physics().bodyCount(), bodies - 1);
}

}  // namespace
