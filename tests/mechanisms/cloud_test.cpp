// Background clouds: where they start, how fast they cross, when the second one follows and
// that they are switched off at the far side.

#include "mechanisms/cloud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "contraption_fixture.h"
#include "platform/render/camera.h"

namespace douse {
namespace {

using contraption_testing::ContraptionTest;

class CloudTest : public ContraptionTest {};

TEST_F(CloudTest, EachCloudCrossesTheSkyOnceTheSecondEightToTenSecondsLater) {
  for (bool left : {true, false}) {
    SCOPED_TRACE(left ? "left" : "right");
    load(
        std::string(R"({"name": "Clouds", "position": [1, 0], "components": {"Cloud": {"Left": )") +
        (left ? "true" : "false") + R"(, "cloudObj1": "Clouds/A", "cloudObj2": "Clouds/B"}},
             "children": [{"name": "A", "position": [30, 30]}, {"name": "B", "position": [30, 30]}]})");
    frames(1);
    // Two units beyond the side of the 7.2-unit-wide view.
    float edge = std::fabs(eng::Camera::main()->screenToWorldPoint({1, 1}).x) + 2;
    ASSERT_NEAR(edge, 5.59f, 0.01f);
    float dir = left ? -1.f : 1.f;
    float from = -edge * dir, to = edge * dir;
    float travel = std::fabs(1 - to) * 3;  // from the Clouds object's x to the far end
    EXPECT_NEAR(x("Clouds/A"), from, 0.05f);
    EXPECT_GE(y("Clouds/A"), -1.5f);
    EXPECT_LE(y("Clouds/A"), 8.0f);
    EXPECT_FLOAT_EQ(x("Clouds/B"), 31) << "the second cloud waits where it was put";

    float delay = comp<Cloud>("Clouds")->secondCloudDelay();
    EXPECT_GE(delay, 8);
    EXPECT_LE(delay, 10);
    seconds(delay - 0.1);
    EXPECT_FLOAT_EQ(x("Clouds/B"), 31);
    float share = (delay - 0.1f) / travel;
    EXPECT_NEAR(x("Clouds/A"), from + (to - from) * share, 0.05f) << "at a constant speed";
    seconds(0.2);
    EXPECT_NEAR(x("Clouds/B"), from, 0.1f);

    seconds(travel - delay + 0.1);
    EXPECT_FALSE(obj("Clouds/A")->activeSelf()) << "off once it has crossed";
    EXPECT_NEAR(x("Clouds/A"), to, 1e-3f);
    EXPECT_TRUE(obj("Clouds/B")->activeSelf());
  }
}

}  // namespace
}  // namespace douse
