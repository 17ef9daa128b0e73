// Parts that turn through a list of angles: the circle and the out-and-back cycles, the
// shortest way round, and settings that keep them still.

#include "mechanisms/rotate_segment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "contraption_fixture.h"
#include "platform/time/time.h"

namespace douse {
namespace {

using contraption_testing::ContraptionTest;
using contraption_testing::heading;

class RotateSegmentTest : public ContraptionTest {
 protected:
  void part(const std::string& fields, float rotation = 0) {
    load(R"({"name": "R", "rotation": )" + std::to_string(rotation) +
         R"(, "components": {"RotateSegment": {)" + fields + "}}}");
    frames(1);  // starts
  }
  static float angle() { return heading(obj("R")->transform().rotation()); }
  // Runs to `t` seconds after the start and checks the heading there.
  void expectAt(double t, float degrees) {
    frames(static_cast<int>(std::lround(t * 60)) - elapsed_);
    elapsed_ = static_cast<int>(std::lround(t * 60));
    EXPECT_NEAR(heading(angle() - degrees), 0, 3) << "at " << t << " s";
  }
  int elapsed_ = 0;
};

TEST_F(RotateSegmentTest, SettingsThatDoNotPairUpKeepItStill) {
  for (const char* fields : {R"("angles": [90, 180], "times": [1])", R"("angles": [], "times": [])",
                             R"("angles": [90], "times": [])", R"("times": [1])"}) {
    SCOPED_TRACE(fields);
    part(fields, 20);
    seconds(3);
    EXPECT_FLOAT_EQ(angle(), 20);
  }
}

TEST_F(RotateSegmentTest, CircleModeTurnsRoundAndStartsAgain) {
  part(R"("angles": [90, 180], "times": [1, 2], "isCircle": true, "lastCircleTime": 3)");
  expectAt(1, 90);
  expectAt(3, 180);
  expectAt(6, 0);
  expectAt(7, 90);
  expectAt(9, 180);
}

TEST_F(RotateSegmentTest, OtherwiseItTurnsBackTheWayItCameEachLegTakingItsOwnTime) {
  part(R"("angles": [30, 60], "times": [1, 2])");
  expectAt(1, 30);
  expectAt(3, 60);
  expectAt(5, 30);
  expectAt(6, 0);
  expectAt(7, 30);
}

TEST_F(RotateSegmentTest, ASingleAngleSwingsBackInTheTimeOfTheTurnOut) {
  part(R"("angles": [90], "times": [1])");
  expectAt(1, 90);
  expectAt(2, 0);
  expectAt(3, 90);
}

TEST_F(RotateSegmentTest, WaitsItsBeginTimeInGameTimeAndTurnsTheShortWay) {
  part(R"("angles": [-10], "times": [1], "beginTime": 0.5)", 10);
  eng::Time::setTimeScale(0);  // a dialog holds the game
  seconds(2);
  EXPECT_FLOAT_EQ(angle(), 10);
  eng::Time::setTimeScale(1);
  seconds(0.5);
  EXPECT_FLOAT_EQ(angle(), 10) << "still waiting out beginTime";
  seconds(0.5);
  EXPECT_GT(std::cos(angle() * 3.14159265f / 180), 0.98f) << "through 0, not round by 180";
  seconds(0.47);  // the turn ends, before it swings back
  EXPECT_NEAR(angle(), -10, 0.5f);
}

}  // namespace
}  // namespace douse
