// Constant spinners: the rate and its sign, and which of them keep turning while a dialog
// holds the game.

#include "mechanisms/crotate.h"

#include <gtest/gtest.h>

#include <string>

#include "contraption_fixture.h"
#include "platform/time/time.h"

namespace douse {
namespace {

using contraption_testing::ContraptionTest;

class CRotateTest : public ContraptionTest {};

TEST_F(CRotateTest, TurnsAtItsRateAndOnlyRealTimeOnesTurnBehindAPause) {
  struct Case {
    float speed;
    bool unscaled;
    float afterPlay, afterPause;  // degrees turned in 1 s of play, then 1 s paused
  };
  for (const Case& c : {Case{90, false, 90, 0}, Case{-45, false, -45, 0}, Case{90, true, 90, 90}}) {
    SCOPED_TRACE(std::to_string(c.speed) + (c.unscaled ? " real time" : " game time"));
    load(R"({"name": "S", "components": {"CRotate": {"speed": )" + std::to_string(c.speed) +
         R"(, "useUnscaledTime": )" + (c.unscaled ? "true" : "false") + "}}}");
    float start = obj("S")->transform().rotation();
    seconds(1);
    float played = obj("S")->transform().rotation() - start;
    EXPECT_NEAR(played, c.afterPlay, 1.6f);
    eng::Time::setTimeScale(0);  // what a pause dialog does
    seconds(1);
    EXPECT_NEAR(obj("S")->transform().rotation() - start - played, c.afterPause, 0.01f);
    eng::Time::setTimeScale(1);
  }
}

TEST_F(CRotateTest, ADisabledSpinnerStandsStill) {
  load(R"({"name": "S", "components": {"CRotate": {"speed": 90}}})");
  comp<CRotate>("S")->setEnabled(false);
  seconds(1);
  EXPECT_FLOAT_EQ(obj("S")->transform().rotation(), 0);
}

}  // namespace
}  // namespace douse
