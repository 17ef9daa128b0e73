// Collision and trigger reports: their order, what they carry, and the exits that come when
// a collider or body goes away.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/base/log.h"

using namespace eng;
using physics_test::ContactLog;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class PhysicsReports : public physics_test::PhysicsTest {
 protected:
  // Steps until `prefix` hears anything (at most 2 s); returns whether it did.
  bool runUntilHeard(const std::string& prefix) {
    for (int i = 0; i < 120 && linesOf(prefix).empty(); ++i) frames(1);
    return !linesOf(prefix).empty();
  }
};

TEST_F(PhysicsReports, EnterOnceThenOneStayPerStepThenExit) {
  GameObject* g = ground();
  g->addComponent<ContactLog>();
  GameObject* b = ball("Ball", {0, 1.5f});
  auto* log = b->addComponent<ContactLog>();
  ASSERT_TRUE(runUntilHeard("Ball"));
  EXPECT_THAT(ContactLog::lines(), ElementsAre("Ground enter Ball", "Ball enter Ground"));

  // What the ball hears: the ground as the other side, pushing it up.
  const Collision2D& c = log->enters.at(0);
  EXPECT_EQ(c.gameObject, g);
  EXPECT_EQ(c.collider, g->getComponent<BoxCollider2D>());
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.otherCollider, b->getComponent<CircleCollider2D>());
  EXPECT_EQ(c.otherRigidbody, b->getComponent<Rigidbody2D>());
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_NEAR(c.contacts[0].normal.x, 0, 1e-4);
  EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-4);
  EXPECT_NEAR(c.contacts[0].point.y, 0, 0.02);
  // The ground did not move: the relative velocity is the ball's fall, reversed.
  float impact = c.relativeVelocity.y;
  EXPECT_GT(impact, 3.0f);
  // A ball of 1 kg that stops dead took an impulse of about its momentum.
  float impulse = 0;
  for (const ContactPoint2D& p : c.contacts) impulse += p.normalImpulse;
  EXPECT_NEAR(impulse, impact, 0.25f * impact);
  // The ground hears the mirror image.
  const Collision2D& mirror = g->getComponent<ContactLog>()->enters.at(0);
  EXPECT_EQ(mirror.gameObject, b);
  EXPECT_NEAR(mirror.contacts.at(0).normal.y, -1, 1e-4);

  ContactLog::lines().clear();
  frames(3);
  engine.step(2.0 / 60.0);  // a long frame runs two steps: two stays
  EXPECT_EQ(linesOf("Ball").size(), 5u);
  EXPECT_THAT(linesOf("Ball"), Each(std::string("Ball stay Ground")));
  EXPECT_THAT(linesOf("Ground"), Each(std::string("Ground stay Ball")));

  // Once the ball sleeps on the ground the pair goes quiet, without an exit.
  frames(60);
  ASSERT_FALSE(b->getComponent<Rigidbody2D>()->isAwake());
  ContactLog::lines().clear();
  frames(5);
  EXPECT_THAT(ContactLog::lines(), IsEmpty());
  b->getComponent<Rigidbody2D>()->wakeUp();
  frames(1);
  EXPECT_THAT(linesOf("Ball"), ElementsAre("Ball stay Ground"));

  ContactLog::lines().clear();
  b->transform().setPosition({0, 5});  // moved away by code
  frames(1);
  EXPECT_THAT(ContactLog::lines(), ElementsAre("Ground exit Ball", "Ball exit Ground"));
  EXPECT_TRUE(log->last.contacts.empty());
  frames(2);
  EXPECT_EQ(ContactLog::lines().size(), 2u) << "nothing after the exit";
}

TEST_F(PhysicsReports, ExitWhenAColliderOrBodyGoesAway) {
  struct Case {
    const char* name;
    std::function<void(GameObject*)> remove;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"collider disabled",
       [](GameObject* b) { b->getComponent<Collider2D>()->setEnabled(false); },
       {"Ground exit Ball", "Ball exit Ground"}},
      {"body disabled",
       [](GameObject* b) { b->getComponent<Rigidbody2D>()->setEnabled(false); },
       {"Ground exit Ball", "Ball exit Ground"}},
      // Destruction waits for the frame's end: the step before it still touches.
      {"collider destroyed",
       [](GameObject* b) { Component::destroy(b->getComponent<Collider2D>()); },
       {"Ground stay Ball", "Ball stay Ground", "Ground exit Ball", "Ball exit Ground"}},
      // A side whose destruction is asked hears nothing more; the other learns it is gone.
      {"object destroyed",
       [](GameObject* b) { GameObject::destroy(b); },
       {"Ground stay Ball", "Ground exit null"}},
  };
  for (const Case& k : cases) {
    for (bool concave : {false, true}) {
      SCOPED_TRACE(std::string(k.name) + (concave ? ", two-piece shape" : ""));
      GameObject* g = ground();
      g->addComponent<ContactLog>();
      GameObject* b = GameObject::create("Ball");
      b->transform().setPosition({0, concave ? 0.01f : 0.5f});
      b->addComponent<Rigidbody2D>();
      if (concave) {
        // An L lying on its long side: one collider made of two convex pieces.
        b->addComponent<PolygonCollider2D>()->setPoints(
            {{-1, 0}, {1, 0}, {1, 0.5f}, {0, 0.5f}, {0, 1}, {-1, 1}});
      } else {
        b->addComponent<CircleCollider2D>();
      }
      b->addComponent<ContactLog>();
      frames(10);
      ASSERT_THAT(linesOf("Ball"), testing::Contains("Ball stay Ground"));
      ContactLog::lines().clear();
      k.remove(b);
      frames(3);
      EXPECT_EQ(ContactLog::lines(), k.expected);
      GameObject::destroy(g);
      if (GameObject::find("Ball")) GameObject::destroy(b);
      frames(1);
      ContactLog::lines().clear();
    }
  }
}

TEST_F(PhysicsReports, TriggersReportOverlapOnBothSidesAndNoCollision) {
  GameObject* zone = GameObject::create("Zone");
  zone->transform().setPosition({0, 2});
  auto* box = zone->addComponent<BoxCollider2D>();
  box->setSize({4, 1});
  box->setIsTrigger(true);
  zone->addComponent<ContactLog>();
  GameObject* b = ball("Ball", {0, 3.2f}, 0.25f);
  b->addComponent<ContactLog>();
  frames(90);  // falls through the zone and on below it
  std::vector<std::string> heard = linesOf("Ball");
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard.front(), "Ball trigger-enter Zone");
  EXPECT_EQ(heard.back(), "Ball trigger-exit Zone");
  for (size_t i = 1; i + 1 < heard.size(); ++i) EXPECT_EQ(heard[i], "Ball trigger-stay Zone");
  EXPECT_EQ(linesOf("Zone").size(), heard.size());
  EXPECT_LT(b->transform().position().y, 1.0f) << "a trigger does not hold the ball up";
  EXPECT_FALSE(box->isTouching(b->getComponent<Collider2D>()));
}

TEST_F(PhysicsReports, AChildColliderReportsToItsBodyObjectToo) {
  GameObject* g = ground();
  g->addComponent<ContactLog>();
  GameObject* crate = GameObject::create("Crate");
  crate->transform().setPosition({0, 1});
  crate->addComponent<Rigidbody2D>();
  crate->addComponent<ContactLog>();
  GameObject* lid = GameObject::create("Lid", crate);
  lid->addComponent<BoxCollider2D>();
  lid->addComponent<ContactLog>();
  ASSERT_TRUE(runUntilHeard("Crate"));
  EXPECT_THAT(linesOf("Lid"), ElementsAre("Lid enter Ground"));
  EXPECT_THAT(linesOf("Crate"), ElementsAre("Crate enter Ground"));
  const Collision2D& fromGround = g->getComponent<ContactLog>()->enters.at(0);
  EXPECT_EQ(fromGround.gameObject, crate) << "the other side is named by its body's object";
  EXPECT_EQ(fromGround.collider->gameObject(), lid);
}

TEST_F(PhysicsReports, ReshapingATouchingColliderDoesNotPartThePair) {
  GameObject* g = ground();
  g->addComponent<ContactLog>();
  GameObject* b = ball("Ball", {0, 0.5f});
  b->addComponent<ContactLog>();
  frames(5);
  ContactLog::lines().clear();
  g->getComponent<BoxCollider2D>()->setSize({30, 1});
  frames(2);
  g->transform().setLocalScale({1.5f, 1, 1});  // rebuilt from the new scale before the step
  frames(2);
  EXPECT_THAT(linesOf("Ball"), Each(std::string("Ball stay Ground")));
  EXPECT_EQ(linesOf("Ball").size(), 4u);

  // Turning it into a trigger changes what the pair is: it parts and meets again.
  ContactLog::lines().clear();
  g->getComponent<BoxCollider2D>()->setIsTrigger(true);
  frames(1);
  EXPECT_THAT(linesOf("Ball"), ElementsAre("Ball exit Ground", "Ball trigger-enter Ground"));
}

TEST_F(PhysicsReports, HandlersMayDestroyAndCreateAndTheirFailuresAreContained) {
  // On first touch the ground throws one ball away and drops another.
  class Swapper : public Component, public PhysicsListener {
   public:
    int swaps = 0;
    void onCollisionEnter2D(const Collision2D& c) override {
      if (swaps++) return;
      GameObject::destroy(c.gameObject);
      GameObject* next = GameObject::create("Second");
      next->transform().setPosition({3, 1});
      next->addComponent<Rigidbody2D>();
      next->addComponent<CircleCollider2D>();
      static_cast<BoxCollider2D*>(c.otherCollider)->setSize({50, 1});  // and reshapes itself
    }
  };
  GameObject* g = GameObject::create("Ground");
  g->transform().setPosition({0, -0.5f});
  g->addComponent<BoxCollider2D>()->setSize({40, 1});
  auto* failing = g->addComponent<ContactLog>();
  failing->throwOnEnter = true;
  auto* swapper = g->addComponent<Swapper>();
  g->addComponent<ContactLog>();
  ball("First", {0, 1});
  LogCapture capture;
  frames(90);
  EXPECT_TRUE(capture.contains("listener failure", LogLevel::Error));
  EXPECT_EQ(swapper->swaps, 2) << "both balls were reported to the handler after the failure";
  EXPECT_EQ(GameObject::find("First"), nullptr);
  GameObject* second = GameObject::find("Second");
  ASSERT_NE(second, nullptr);
  EXPECT_NEAR(second->transform().position().y, 0.5f, 0.02f) << "the new ball landed";
  // Both listeners after the thrower heard both enters.
  EXPECT_EQ(
      std::count(ContactLog::lines().begin(), ContactLog::lines().end(), "Ground enter First"), 2);
}

}  // namespace
