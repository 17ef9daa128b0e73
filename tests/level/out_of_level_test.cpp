// The rule every level keeps: the man gone from the playfield for good loses the level,
// with the lose dialog within a second; a man who is only briefly out, or coming back, or
// thrown over the top, plays on.

#include "level/out_of_level.h"

#include <gtest/gtest.h>

#include "level/level_fixture.h"
#include "level/level_root.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"

namespace douse {
namespace {

using level_testing::LevelTest;

constexpr eng::Rect kView{-3.6f, -6.4f, 7.2f, 12.8f};
constexpr float kGravity = -9.81f;

/// A body of 1 x 2 at `at` moving with `v` (and falling under gravity when `ballistic`).
struct Flight {
  const char* what;
  eng::Vec2 at;
  eng::Vec2 v;
  bool ballistic;
  bool gone;  // out for good within half a second
};

TEST(OutOfLevelRule, TellsGoneForGoodFromOutForAMoment) {
  const Flight cases[] = {
      {"inside", {0, 0}, {0, 0}, true, false},
      {"across the right edge, still", {3.9f, -3}, {0, 0}, false, false},
      {"beyond the right edge, flying on", {4.5f, 0}, {3, 1}, true, true},
      {"beyond the right edge, still", {4.5f, -3}, {0, 0}, false, true},
      {"beyond the right edge, heading back", {4.5f, 0}, {-2, 0}, false, false},
      {"beyond the left edge, flying on", {-4.5f, 0}, {-3, 0}, true, true},
      {"beyond the left edge, heading back", {-4.5f, 0}, {2, 0}, false, false},
      {"below the bottom, falling", {0, -8}, {0, -4}, true, true},
      {"below the bottom, pushed back up", {0, -8}, {0, 6}, false, false},
      {"over the top, thrown", {0, 7.5f}, {0, 3}, true, false},
      {"over the top, carried off", {0, 7.5f}, {0, 2}, false, true},
      {"over a top corner, flying sideways", {4.5f, 7.5f}, {3, 2}, true, true},
  };
  for (const Flight& c : cases) {
    OutOfLevel rule;
    eng::Vec2 at = c.at, v = c.v;
    const float dt = 1.0f / 60;
    float goneAt = -1;
    for (int f = 1; f <= 30 && goneAt < 0; ++f) {
      if (c.ballistic) v.y += kGravity * dt;
      at = at + v * dt;
      const eng::Rect body{at.x - 0.5f, at.y - 1, 1, 2};
      if (rule.update(kView, body, v, kGravity, dt)) goneAt = f * dt;
    }
    EXPECT_EQ(goneAt >= 0, c.gone) << c.what;
    if (c.gone) {
      EXPECT_NEAR(goneAt, OutOfLevel::kConfirmSeconds, 0.02f) << c.what;
    }
  }
}

class OutOfLevelTest : public LevelTest {
 protected:
  /// Sets every part of him moving at `v`.
  static void throwHim(eng::Vec2 v) {
    for (eng::GameObject* p : man()->gameObject()->children())
      if (auto* rb = p->getComponent<eng::Rigidbody2D>()) rb->setVelocity(v);
  }
  /// True while some part of him overlaps the camera's view.
  static bool inView() {
    const eng::Camera* cam = eng::Camera::main();
    const eng::Vec3 lo = cam->viewportToWorldPoint({0, 0}), hi = cam->viewportToWorldPoint({1, 1});
    for (eng::GameObject* p : man()->gameObject()->children())
      for (eng::Collider2D* c : p->getComponents<eng::Collider2D>()) {
        eng::Rect b = c->bounds();
        if (b.xMax() >= lo.x && b.x <= hi.x && b.yMax() >= lo.y && b.y <= hi.y) return true;
      }
    return false;
  }
};

TEST_F(OutOfLevelTest, ThrownOverTheRightEdgeHeLosesTheLevelWithinASecond) {
  level(floorAt(-2) + "," + manAt(2, -2));
  seconds(1);
  ASSERT_TRUE(controller()->level()->clock().burning());
  throwHim({14, 4});
  int frame = 0, leftAt = -1, dialogAt = -1;
  while (frame < 180 && dialogAt < 0) {
    frames(1);
    ++frame;
    if (leftAt < 0 && !inView()) leftAt = frame;
    if (topKind() == kind(DialogType::lose)) dialogAt = frame;
  }
  ASSERT_GE(leftAt, 0) << "he left the view";
  ASSERT_GE(dialogAt, 0) << "the lose dialog came";
  EXPECT_LE(dialogAt - leftAt, 60) << "within a second of his leaving";
  EXPECT_TRUE(controller()->ended());
  EXPECT_EQ(Session::get().lossReason, LossReason::FellOut);
  EXPECT_FALSE(controller()->level()->clock().burning()) << "the fuse stopped: no blast later";
  seconds(40);
  EXPECT_EQ(plays("boom"), 0);
  EXPECT_FALSE(man()->exploded());
}

TEST_F(OutOfLevelTest, ThrownOverTheTopHeFallsBackAndPlaysOn) {
  level(floorAt(-2) + "," + manAt(0, -2));
  seconds(1);
  throwHim({0, 16});  // about 13 units up: well over the top of the view, and back
  bool wentOut = false;
  for (int f = 0; f < 240; ++f) {
    frames(1);
    wentOut = wentOut || !inView();
  }
  ASSERT_TRUE(wentOut);
  EXPECT_TRUE(inView()) << "back on the floor";
  EXPECT_FALSE(controller()->ended());
  EXPECT_EQ(topKind(), -1);
}

}  // namespace
}  // namespace douse
