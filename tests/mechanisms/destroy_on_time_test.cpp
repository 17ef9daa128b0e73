// Removing an object after a delay, in game time (which a pause stops) or in real time
// (which goes on behind a pause dialog).

#include <gtest/gtest.h>

#include "mechanisms/destroy_on_time.h"
#include "parts_fixture.h"
#include "platform/time/time.h"

namespace douse {
namespace {

class DestroyOnTimeTest : public parts_testing::PartsTest,
                          public testing::WithParamInterface<bool> {};

TEST_P(DestroyOnTimeTest, APauseStopsOnlyTheGameTimeWait) {
  bool real = GetParam();
  load(std::string(R"({"name": "Puff", "components": {"DestroyOnTime": {"time": 1.5,
                   "inDependenceTimeScale": )") +
       (real ? "true" : "false") + "}}}");
  seconds(1);
  ASSERT_NE(obj("Puff"), nullptr);
  eng::Time::setTimeScale(0);  // a dialog pauses the game
  seconds(1);
  EXPECT_EQ(obj("Puff") == nullptr, real);
  eng::Time::setTimeScale(1);
  seconds(0.4);
  EXPECT_EQ(obj("Puff") == nullptr, real);
  seconds(0.2);  // 1.5 s of game time have passed
  EXPECT_EQ(obj("Puff"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Clocks, DestroyOnTimeTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) {
                           return i.param ? "RealTime" : "GameTime";
                         });

}  // namespace
}  // namespace douse
