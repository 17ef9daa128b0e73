// Moving platforms: the path they travel, how they turn at its points, and that they never
// run on past one.

#include "mechanisms/move.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "contraption_fixture.h"

namespace douse {
namespace {

using contraption_testing::ContraptionTest;

class MoveTest : public ContraptionTest {
 protected:
  // A platform with a Move of `path` (a JSON list of points) and no body of its own.
  void platform(const std::string& path, float speed, bool circle) {
    load(R"({"name": "P", "position": [5, 5], "components": {"BoxCollider2D": {"size": [1, 0.2]},
            "Move": {"pos": )" +
         path + R"(, "speed": )" + std::to_string(speed) + R"(, "isCircle": )" +
         (circle ? "true" : "false") + "}}}");
  }
  eng::Rigidbody2D* body() { return comp<eng::Rigidbody2D>("P"); }
};

TEST_F(MoveTest, OnePointStaysWhereItIs) {
  platform("[[1, 1]]", 3, false);
  seconds(2);
  EXPECT_FLOAT_EQ(x("P"), 5);
  EXPECT_FLOAT_EQ(y("P"), 5);
}

TEST_F(MoveTest, TwoPointsShuttleInEitherMode) {
  for (bool circle : {false, true}) {
    SCOPED_TRACE(circle ? "circle" : "retrace");
    platform("[[0, 0], [2, 0]]", 2, circle);
    frames(1);
    ASSERT_NE(body(), nullptr) << "a kinematic body is added when there is none";
    EXPECT_EQ(body()->bodyType(), eng::RigidbodyType2D::Kinematic);
    EXPECT_NEAR(x("P"), 0, 0.05f) << "it starts on the first point";
    float lo = 1, hi = 1;
    int turns = 0;
    float last = x("P"), lastDir = 1;
    for (int i = 0; i < 6 * 60; ++i) {
      frames(1);
      float now = x("P");
      float dir = now > last ? 1.f : now < last ? -1.f : lastDir;
      if (dir != lastDir) ++turns;
      lastDir = dir;
      last = now;
      lo = std::min(lo, now);
      hi = std::max(hi, now);
      EXPECT_NEAR(y("P"), 0, 1e-4f);
    }
    // 6 s at 2 units/s over a 2-unit path: out and back three times.
    EXPECT_GE(turns, 5);
    EXPECT_NEAR(hi, 2, 0.1f);
    EXPECT_NEAR(lo, 0, 0.1f);
  }
}

TEST_F(MoveTest, AfterTheLastPointCircleGoesStraightToTheFirstAndRetraceGoesBack) {
  struct Case {
    bool circle;
    eng::Vec2 heading;  // direction of travel after the last point
  };
  for (const Case& c : {Case{true, {-0.7071f, -0.7071f}}, Case{false, {0, -1}}}) {
    SCOPED_TRACE(c.circle ? "circle" : "retrace");
    platform("[[0, 0], [2, 0], [2, 2]]", 4, c.circle);
    frames(1);
    // 4 units at 4 units/s: by 1.25 s it has turned at (2, 2).
    seconds(1.25);
    eng::Vec2 v = body()->velocity() * 0.25f;
    EXPECT_NEAR(v.x, c.heading.x, 1e-3f);
    EXPECT_NEAR(v.y, c.heading.y, 1e-3f);
    EXPECT_NEAR(body()->velocity().length(), 4, 1e-4f) << "the speed stays the platform's";
  }
}

TEST_F(MoveTest, AFastPlatformTurnsInTheFrameItPassesAPoint) {
  // 0.5 units per frame: at 1.0 it is still short of 1.2, at 1.5 it has passed it.
  platform("[[0, 0], [1.2, 0]]", 30, false);
  frames(1);
  float hi = 0;
  for (int i = 0; i < 40; ++i) {
    frames(1);
    hi = std::max(hi, x("P"));
  }
  EXPECT_NEAR(hi, 1.5f, 0.01f) << "it turned at the first frame past the point";
}

}  // namespace
}  // namespace douse
