// Hiding an object for a while: the delay runs in game time, reaches the object while it
// is hidden, and is dropped with the component.

#include <gtest/gtest.h>

#include "mechanisms/time_dismiss_appear.h"
#include "parts_fixture.h"
#include "platform/time/time.h"

namespace douse {
namespace {

class TimeDismissAppearTest : public parts_testing::PartsTest {
 protected:
  void SetUp() override {
    load(R"({"name": "Sign", "components": {"TimeDismissAppear": {}}})");
    sign = obj("Sign");
    tda = sign->getComponent<TimeDismissAppear>();
    ASSERT_NE(tda, nullptr);
  }
  eng::GameObject* sign = nullptr;
  TimeDismissAppear* tda = nullptr;
};

TEST_F(TimeDismissAppearTest, TwoClicksWithinTheDelayShowItWhenTheFirstEnds) {
  EXPECT_FLOAT_EQ(tda->disAppearTime, 2) << "the default";
  ASSERT_TRUE(sign->sendMessage("onClick")) << "levels reach it by name";
  EXPECT_FALSE(sign->activeSelf());
  seconds(1);
  tda->onClick();
  EXPECT_FALSE(sign->activeSelf());
  seconds(0.9);
  EXPECT_FALSE(sign->activeSelf());
  seconds(0.2);  // 2.1 s after the first click
  EXPECT_TRUE(sign->activeSelf());
  seconds(1);  // the second delay ends: it stays shown
  EXPECT_TRUE(sign->activeSelf());
}

TEST_F(TimeDismissAppearTest, TheDelayStandsStillWhileThePauseLasts) {
  tda->onClick();
  seconds(1);
  eng::Time::setTimeScale(0);
  seconds(3);
  EXPECT_FALSE(sign->activeSelf());
  eng::Time::setTimeScale(1);
  seconds(0.9);
  EXPECT_FALSE(sign->activeSelf());
  seconds(0.2);
  EXPECT_TRUE(sign->activeSelf());
}

TEST_F(TimeDismissAppearTest, ADestroyedComponentNoLongerShowsItsObject) {
  tda->onClick();
  eng::Component::destroy(tda);
  seconds(3);
  EXPECT_FALSE(sign->activeSelf());
}

}  // namespace
}  // namespace douse
