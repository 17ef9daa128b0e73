// Portals: the velocity turned by the difference of the two orientations, loose bodies
// arriving exactly at the exit point, the man carried across whole, and the second in
// which both portals ignore him.

#include <gtest/gtest.h>

#include "level/man.h"
#include "mechanisms/portal.h"
#include "parts_fixture.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/time/time.h"
#include "test_support.h"

namespace douse {
namespace {

std::string portals(float entry, float exit) {
  return R"({"name": "A", "position": [-2, 0], "rotation": )" + std::to_string(entry) +
         R"(, "components": {"BoxCollider2D": {"isTrigger": true, "size": [0.4, 2]},
              "Portal": {"pair": "B", "offset": [0, 2]}}},
            {"name": "B", "position": [2, 0], "rotation": )" +
         std::to_string(exit) +
         R"(, "components": {"BoxCollider2D": {"isTrigger": true, "size": [0.4, 2]},
              "Portal": {"pair": "A", "offset": [0.5, 2.5]}}})";
}

class PortalTest : public parts_testing::PartsTest {
 protected:
  PortalTest() { eng::Physics2D::setGravity({0, 0}); }
};

struct Turn {
  float entry, exit;  // the portals' rotations
  eng::Vec2 in, out;
  eng::Vec2 start;  // outside the entry area, heading into it
};
void PrintTo(const Turn& t, std::ostream* os) {
  *os << t.entry << " -> " << t.exit;
}

class PortalTurn : public PortalTest, public testing::WithParamInterface<Turn> {};

TEST_P(PortalTurn, ABodyComesOutAtTheExitPointWithItsVelocityTurned) {
  const Turn& t = GetParam();
  load(portals(t.entry, t.exit) + R"(, {"name": "Ball", "position": [)" +
       std::to_string(t.start.x) + ", " + std::to_string(t.start.y) +
       R"(], "components": {"Rigidbody2D": {},
         "CircleCollider2D": {"radius": 0.1}}})");
  eng::GameObject* ball = obj("Ball");
  auto* rb = ball->getComponent<eng::Rigidbody2D>();
  rb->setVelocity(t.in);
  for (int i = 0; i < 120 && ball->transform().position().x < 0; ++i) frames(1);
  // At the pair's position plus the pair's offset, whatever point of the area it touched.
  EXPECT_NEAR(ball->transform().position().x, 2.5f, 1e-4f);
  EXPECT_NEAR(ball->transform().position().y, 2.5f, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, t.out.x, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, t.out.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Turns, PortalTurn,
                         testing::Values(Turn{0, 0, {3, 0}, {-3, 0}, {-2.6f, 0.5f}},
                                         Turn{0, 180, {3, 0}, {3, 0}, {-2.6f, -0.7f}},
                                         Turn{0, 90, {1, 0}, {0, -1}, {-2.6f, 0}},
                                         Turn{30, 120, {1, 0}, {0, -1}, {-2.8f, 0.2f}},
                                         // A lying entry portal, entered from below.
                                         Turn{90, 0, {1, 2}, {-2, 1}, {-2.2f, -0.8f}}),
                         testing_support::PrintedName());

TEST(PortalRotation, TurnsClockwiseByTheAngle) {
  eng::Vec2 v = Portal::RotationMatrix({1, 0}, 90);
  EXPECT_NEAR(v.x, 0, 1e-6f);
  EXPECT_NEAR(v.y, -1, 1e-6f);
  v = Portal::RotationMatrix({0, 2}, 45);
  EXPECT_NEAR(v.x, 1.4142135f, 1e-6f);
  EXPECT_NEAR(v.y, 1.4142135f, 1e-6f);
}

class PortalManTest : public PortalTest {
 protected:
  void SetUp() override {
    load(portals(0, 0) + R"(, {"name": "Man", "components": {"Man": {"head": "Man/Head"}},
       "children": [
         {"name": "Torso", "tag": "Man", "position": [-3, 0],
          "components": {"Rigidbody2D": {}, "BoxCollider2D": {"size": [0.3, 0.6]}}},
         {"name": "Head", "tag": "Man", "position": [-3, 0.55],
          "components": {"Rigidbody2D": {}, "CircleCollider2D": {"radius": 0.2}}},
         {"name": "Arm", "tag": "Man", "position": [-2.6, -0.1], "rotation": 40,
          "components": {"Rigidbody2D": {}, "BoxCollider2D": {"size": [0.1, 0.4]}}}]})");
    for (const char* p : {"Man/Torso", "Man/Head", "Man/Arm"}) parts.push_back(obj(p));
    a = comp<Portal>("A");
    b = comp<Portal>("B");
  }
  /// Sends him towards the entry portal from where he started.
  void launch() {
    eng::Vec2 start[] = {{-3, 0}, {-3, 0.55f}, {-2.6f, -0.1f}};
    for (size_t i = 0; i < parts.size(); ++i) {
      parts[i]->transform().setPosition(eng::Vec3(start[i]));
      parts[i]->getComponent<eng::Rigidbody2D>()->setVelocity({3, 0});
    }
  }
  /// Runs until the torso has been carried across; false if it was not within `limit`.
  bool untilCarried(int limit = 30) {
    for (int i = 0; i < limit; ++i) {
      before.clear();
      for (eng::GameObject* p : parts) before.push_back(p->transform().position());
      frames(1);
      if (parts[0]->transform().position().x > 0) return true;
    }
    return false;
  }
  std::vector<eng::GameObject*> parts;
  std::vector<eng::Vec3> before;  // the parts' positions one frame before
  Portal* a = nullptr;
  Portal* b = nullptr;
};

TEST_F(PortalManTest, HeIsCarriedAcrossPartByPartKeepingHisShape) {
  launch();
  ASSERT_TRUE(untilCarried());
  // delta = B - A + B's offset; each part also moved one step of 3 m/s.
  eng::Vec3 delta{4.5f, 2.5f, 0};
  for (size_t i = 0; i < parts.size(); ++i) {
    eng::Vec3 want = before[i] + eng::Vec3(3.0f / 60, 0, 0) + delta;
    EXPECT_NEAR(parts[i]->transform().position().x, want.x, 1e-4f) << parts[i]->name();
    EXPECT_NEAR(parts[i]->transform().position().y, want.y, 1e-4f) << parts[i]->name();
    eng::Vec2 v = parts[i]->getComponent<eng::Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, -3, 1e-4f) << "same orientations reverse the velocity";
    EXPECT_NEAR(v.y, 0, 1e-4f);
  }
  EXPECT_FLOAT_EQ(parts[2]->transform().rotation(), 40) << "the arm keeps its angle";
  EXPECT_TRUE(a->ignoresMan());
  EXPECT_TRUE(b->ignoresMan());
}

TEST_F(PortalManTest, BothPortalsIgnoreHimForOneSecondOfGameTime) {
  launch();
  ASSERT_TRUE(untilCarried());
  // Back at the start at once: he walks through the entry portal untouched.
  launch();
  EXPECT_FALSE(untilCarried(20)) << "a second contact within the second does nothing";
  EXPECT_LT(parts[0]->transform().position().x, -1.5f) << "he went through portal A";

  // The block stands still while the game is paused.
  eng::Time::setTimeScale(0);
  seconds(2);
  EXPECT_TRUE(a->ignoresMan());
  EXPECT_TRUE(b->ignoresMan());
  eng::Time::setTimeScale(1);
  seconds(0.7);  // a little over 1 s of game time since the transfer
  EXPECT_FALSE(a->ignoresMan());
  EXPECT_FALSE(b->ignoresMan());
  launch();
  EXPECT_TRUE(untilCarried());
}

}  // namespace
}  // namespace douse
