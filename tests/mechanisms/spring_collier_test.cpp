// The spring's coil stretches to its far end.

#include "mechanisms/spring_collier.h"

#include <gtest/gtest.h>

#include "contraption_fixture.h"

namespace douse {
namespace {

using contraption_testing::ContraptionTest;

// A coil at the origin is pointed at an anchor a known distance away, and its local scale is read
// after a frame. Moving the anchor then shows that the stretch is worked out again, not set once.
class SpringCollierTest : public ContraptionTest {};

TEST_F(SpringCollierTest, XScaleFollowsTheDistanceToTheAnchor) {
  load(R"({"name": "Anchor", "position": [3, 4]},
          {"name": "Coil", "scale": [1, 0.5, 2], "components": {"SpringCollier": {"anchor": "Anchor"}}})");
  frames(1);
  eng::Vec3 s = obj("Coil")->transform().localScale();
  // The anchor is at (3, 4), so the distance is sqrt(9 + 16) = 5.
  EXPECT_FLOAT_EQ(s.x, 5);
  EXPECT_FLOAT_EQ(s.y, 0.5f);
  EXPECT_FLOAT_EQ(s.z, 2);
  obj("Anchor")->transform().setPosition({0, -2, 0});
  frames(1);
  EXPECT_FLOAT_EQ(obj("Coil")->transform().localScale().x, 2);
}

}  // namespace
}  // namespace douse
