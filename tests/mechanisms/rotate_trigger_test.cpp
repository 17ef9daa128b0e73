// A spinner that starts when the part it watches is tapped away.

#include "mechanisms/rotate_trigger.h"

#include <gtest/gtest.h>

#include "contraption_fixture.h"
#include "mechanisms/click_dismiss.h"
#include "mechanisms/crotate.h"

namespace douse {
namespace {

using contraption_testing::ContraptionTest;

// Taps away two clickable parts in turn through ClickDismiss, and checks that the bar's CRotate
// stays off after the unwatched one and runs after the watched one.
class RotateTriggerTest : public ContraptionTest {};

TEST_F(RotateTriggerTest, OnlyRemovingItsTriggerStartsTheSpinner) {
  load(R"({"name": "Level", "components": {"ClickDismiss": {}, "LevelRoot": {}}},
          {"name": "Pin", "tag": "clickable", "components": {"CircleCollider2D": {"isTrigger": true}}},
          {"name": "Other", "tag": "clickable", "position": [2, 0],
           "components": {"CircleCollider2D": {"isTrigger": true}}},
          {"name": "Bar", "components": {
             "CRotate": {"speed": 90},
             "RotateTrigger": {"trigger": "Pin", "rotate": "Bar"}}})");
  frames(1);
  auto* taps = comp<ClickDismiss>("Level");
  // Must succeed, or the bar staying still would prove nothing about unrelated parts.
  ASSERT_TRUE(taps->dismiss(obj("Other")));
  seconds(0.5);
  // A running spinner would have turned 45 degrees in this half second.
  EXPECT_FALSE(comp<CRotate>("Bar")->enabled());
  EXPECT_FLOAT_EQ(obj("Bar")->transform().rotation(), 0);
  ASSERT_TRUE(taps->dismiss(obj("Pin")));
  // No frame runs after the dismissal, so the spinner has to be enabled within that call.
  EXPECT_TRUE(comp<CRotate>("Bar")->enabled());
  seconds(1);
  // One second at 90 degrees per second; the tolerance is just over the 1.5 degrees of one 1/60 s
  // frame.
  EXPECT_NEAR(obj("Bar")->transform().rotation(), 90, 1.6f);
}

}  // namespace
}  // namespace douse
