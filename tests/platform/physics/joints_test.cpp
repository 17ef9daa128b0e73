// Joints: breaking at the force or torque limit and not below it, limits read at run time,
// a lost connected body, and what each kind of joint holds.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

using namespace eng;
using physics_test::ContactLog;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr float kG = 9.81f;

class PhysicsJoints : public physics_test::PhysicsTest {
 protected:
  // A 2 kg box hanging from a world pin at its top edge, at rest.
  HingeJoint2D* hanging(GameObject*& weight) {
    weight = box("Weight", {0, 0});
    weight->getComponent<Rigidbody2D>()->setMass(2);
    weight->addComponent<ContactLog>();
    auto* hinge = weight->addComponent<HingeJoint2D>();
    // The anchor is in the box's own space. No connected body is set, so the joint holds to the
    // world and carries nothing but this box.
    hinge->setAnchor({0, 0.5f});
    return hinge;
  }
  // A 2 kg beam 2 m long held level at its left end by a weld to the world.
  FixedJoint2D* cantilever(GameObject*& beam) {
    // Centred at x = 1 and 2 m long, so the weld's anchor at local x = -1 lies at the world
    // origin, 1 m from the centre of mass.
    beam = box("Beam", {1, 0}, {2, 0.2f});
    beam->getComponent<Rigidbody2D>()->setMass(2);
    beam->addComponent<ContactLog>();
    auto* weld = beam->addComponent<FixedJoint2D>();
    weld->setAnchor({-1, 0});
    return weld;
  }
};

TEST_F(PhysicsJoints, BreaksAboveItsLimitAndHoldsBelow) {
  // Both loads come to 19.62, in N for the hinge and in N m for the weld. The limits are 3% to
  // either side, about 20.21 and 19.03, so a reaction wrong by more than that breaks the wrong
  // case.
  const float weight = 2 * kG;      // the hinge carries the weight
  const float moment = 2 * kG * 1;  // the weld carries the beam's weight 1 m out
  struct Case {
    const char* name;
    bool hinge;
    float limit;
    bool breaks;
  };
  const Case cases[] = {
      {"force just above the load", true, 1.03f * weight, false},
      {"force just below the load", true, 0.97f * weight, true},
      {"torque just above the load", false, 1.03f * moment, false},
      {"torque just below the load", false, 0.97f * moment, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The log is shared by every listener, so lines from the case before would fail the exact
    // comparison below.
    ContactLog::lines().clear();
    GameObject* o = nullptr;
    Joint2D* j = nullptr;
    if (k.hinge) {
      j = hanging(o);
      j->setBreakForce(k.limit);
    } else {
      j = cantilever(o);
      j->setBreakTorque(k.limit);
    }
    // Goes null when the joint is destroyed. The raw pointer may be used only in the branch that
    // has first asserted this reference.
    Ref<Joint2D> ref(j);
    frames(60);
    if (k.breaks) {
      EXPECT_FALSE(ref) << "a broken joint is destroyed";
      EXPECT_THAT(ContactLog::lines(),
                  ElementsAre(o->name() + " break " + (k.hinge ? "HingeJoint2D" : "FixedJoint2D")));
      // Reaching 5 m/s takes about 0.51 s of free fall, so of the 60 steps roughly the first half
      // at most may pass before the joint breaks.
      EXPECT_LT(o->getComponent<Rigidbody2D>()->velocity().y, -5) << "and lets go";
    } else {
      ASSERT_TRUE(ref);
      EXPECT_THAT(ContactLog::lines(), IsEmpty());
      if (k.hinge)
        EXPECT_NEAR(j->reactionForce().length(), weight, 0.01f * weight);
      else
        EXPECT_NEAR(std::fabs(j->reactionTorque()), moment, 0.01f * moment);
      EXPECT_NEAR(o->getComponent<Rigidbody2D>()->velocity().y, 0, 1e-3);
    }
    // The object leaves during the following frame, so the next case starts without it and its
    // name is free again.
    GameObject::destroy(o);
    frames(1);
  }
}

TEST_F(PhysicsJoints, TheBreakIsHeardWhileTheJointStillHoldsAndLimitsAreReadEachStep) {
  // Reads the joint from inside the callback, since the joint is destroyed after the break and its
  // state could not be read later.
  class Witness : public Component, public PhysicsListener {
   public:
    std::vector<std::pair<bool, float>> seen;  // joint active, reaction force
    void onJointBreak2D(Joint2D* j) override {
      seen.emplace_back(j->isActive(), j->reactionForce().length());
    }
  };
  GameObject* o = nullptr;
  HingeJoint2D* hinge = hanging(o);
  auto* witness = o->addComponent<Witness>();
  hinge->setBreakForce(0.5f * 2 * kG);
  // The lower limit of 9.81 N is already under the 19.62 N load. It must not act, because no step
  // has run while it was set.
  hinge->setBreakForce(1e6f);  // raised before any step: a ragdoll made unbreakable
  frames(30);
  EXPECT_TRUE(hinge->isActive());
  EXPECT_THAT(witness->seen, IsEmpty());

  Ref<HingeJoint2D> ref(hinge);
  // Now the limit drops below a load the joint is already carrying, and the very next step must
  // notice it.
  hinge->setBreakForce(0.5f * 2 * kG);
  frames(1);
  ASSERT_EQ(witness->seen.size(), 1u);
  EXPECT_TRUE(witness->seen[0].first);
  // The reaction force must still be readable in the callback and lie above the limit that it
  // broke.
  EXPECT_GT(witness->seen[0].second, 0.5f * 2 * kG);
  EXPECT_FALSE(ref);
  frames(5);
  EXPECT_EQ(witness->seen.size(), 1u) << "heard once";
}

TEST_F(PhysicsJoints, ALostConnectedBodyLeavesTheJointInactiveNotPinned) {
  GameObject* hook = box("Hook", {0, 2});
  hook->getComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Static);
  GameObject* lamp = box("Lamp", {0, 0});
  auto* hinge = lamp->addComponent<HingeJoint2D>();
  // In world space the anchor is at (0, 1.5). Seen from the hook at (0, 2) that is -0.5, the value
  // expected for the connected anchor.
  hinge->setAnchor({0, 1.5f});
  hinge->setConnectedBody(hook->getComponent<Rigidbody2D>());
  frames(20);
  ASSERT_TRUE(hinge->isActive());
  EXPECT_NEAR(hinge->connectedAnchor().y, -0.5f, 1e-5) << "auto-configured on the hook";
  EXPECT_NEAR(lamp->transform().position().y, 0, 0.01);

  GameObject::destroy(hook);
  // Even if the first of these frames still has the hook, 29 steps of free fall give 0.002725 *
  // 435 = 1.185 m, past the bound of 1 m.
  frames(30);
  EXPECT_FALSE(hinge->isActive());
  EXPECT_LT(lamp->transform().position().y, -1) << "falls instead of hanging from the world";
}

TEST_F(PhysicsJoints, HingeMotorTurnsUntilTheLimit) {
  struct Case {
    bool limited;
    float expected;
  };
  for (const Case& k : {Case{false, 90}, Case{true, 45}}) {
    SCOPED_TRACE(k.limited ? "limited" : "free");
    GameObject* wheel = box("Wheel", {0, 0});
    auto* rb = wheel->getComponent<Rigidbody2D>();
    rb->setGravityScale(0);
    // Drag would work against the motor, and the expected angle assumes its full speed.
    rb->setAngularDrag(0);
    auto* hinge = wheel->addComponent<HingeJoint2D>();  // pinned to the world at its centre
    // Degrees per second, then the largest torque. One second at 90 gives 90 degrees when free;
    // with limits on, the wheel stops at 45.
    hinge->setMotor(90, 1000);
    hinge->setUseMotor(true);
    hinge->setLimits(45, 0);  // reversed: swapped
    hinge->setUseLimits(k.limited);
    frames(60);
    // The tolerance of 1.5 degrees is what the wheel turns in one step.
    EXPECT_NEAR(rb->rotation(), k.expected, 1.5f);
    EXPECT_NEAR(wheel->transform().rotation(), rb->rotation(), 1e-3);
    EXPECT_NEAR(hinge->jointAngle(), rb->rotation(), 1e-3);
    GameObject::destroy(wheel);
    frames(1);
  }
}

TEST_F(PhysicsJoints, DistanceRopeAndSpringHoldTheirLengths) {
  // Rod: the auto distance from the world anchor (0, 5) stays while the body swings.
  GameObject* rod = box("Rod", {1, 3}, {0.2f, 0.2f});
  // No distance is set here, so it is taken from the pose: from (1, 3) to (0, 5) is sqrt(1 + 4) =
  // 2.236, also after the connected anchor is changed.
  auto* d = rod->addComponent<DistanceJoint2D>();
  d->setConnectedAnchor({0, 5});
  frames(90);
  float expected = std::sqrt(1.0f + 4.0f);
  EXPECT_NEAR(d->distance(), expected, 1e-5);
  EXPECT_NEAR(Vec2::distance(rod->transform().position().xy(), {0, 5}), expected, 0.01f);

  // Rope: slack until it is taut, then holds the longest distance.
  GameObject* rope = box("Rope", {4, 4.5f}, {0.2f, 0.2f});
  auto* r = rope->addComponent<DistanceJoint2D>();
  r->setConnectedAnchor({4, 5});
  // Longer than the 0.5 m between box and anchor, so the rope starts slack. It becomes taut at y =
  // 5 - 2 = 3.
  r->setDistance(2);
  r->setMaxDistanceOnly(true);
  // Five steps of free fall are just 0.041 m, but a rigid joint would not allow even that downward
  // move from here.
  frames(5);
  EXPECT_LT(rope->transform().position().y, 4.5f) << "slack: it falls";
  frames(120);
  EXPECT_NEAR(rope->transform().position().y, 3, 0.02f);

  // Spring of 2 Hz, critically damped: rests where k x = m g.
  GameObject* bob = box("Bob", {8, 4}, {0.2f, 0.2f});
  // With a mass of 1 the stiffness is simply the squared angular frequency, (2 pi * 2)² = 157.9.
  // The sag is then 9.81 / 157.9 = 0.062 m, for a rest height near 3.94.
  bob->getComponent<Rigidbody2D>()->setMass(1);
  auto* s = bob->addComponent<SpringJoint2D>();
  s->setConnectedAnchor({8, 5});
  s->setDistance(1);
  s->setFrequency(2);
  s->setDampingRatio(1);
  frames(180);
  float k = std::pow(2 * kPi * 2, 2.0f);
  EXPECT_NEAR(bob->transform().position().y, 4 - kG / k, 0.01f);
}

TEST_F(PhysicsJoints, FixedJointKeepsTheRelativePose) {
  ground();
  GameObject* a = box("A", {0, 3});
  GameObject* b = box("B", {1.2f, 3.4f});
  // Turned before the weld is added, so 30 degrees is part of the relative pose that the joint has
  // to keep.
  b->transform().setRotation(30);
  auto* weld = b->addComponent<FixedJoint2D>();
  weld->setConnectedBody(a->getComponent<Rigidbody2D>());
  // The spin and the landing both pull at the weld, so the pose is tested under load and not just
  // in free fall.
  a->getComponent<Rigidbody2D>()->setAngularVelocity(200);
  frames(120);
  // The pair turns as a whole, so the offset is compared by its length, 1.265 m, and the angle by
  // the difference between the two rotations.
  Vec2 rel = b->transform().position().xy() - a->transform().position().xy();
  EXPECT_NEAR(rel.length(), std::sqrt(1.2f * 1.2f + 0.4f * 0.4f), 0.01f);
  EXPECT_NEAR(deltaAngle(a->transform().rotation(), b->transform().rotation()), 30, 0.5f);
  EXPECT_LT(a->transform().position().y, 2) << "the pair fell onto the ground together";
}

}  // namespace
