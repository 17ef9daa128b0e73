// A balloon's string: a line from its own object to the one it is tied to.

#include "mechanisms/linescript.h"

#include <gtest/gtest.h>

#include "contraption_fixture.h"
#include "platform/render/sprite_renderer.h"

namespace douse {
namespace {

using contraption_testing::ContraptionTest;

// Checks that a Linescript keeps a two-point line running from its own object to the one named in
// ConnectedObj. The line is read after the first frame, after both objects have moved, and after
// the connected one is destroyed.
class LinescriptTest : public ContraptionTest {};

TEST_F(LinescriptTest, RunsFromItsObjectToTheConnectedOneUntilThatGoes) {
  load(R"({"name": "Crate", "position": [1, -2]},
          {"name": "Balloon", "position": [1, 0], "components": {
             "LineRenderer": {}, "Linescript": {"ConnectedObj": "Crate"}}})");
  frames(1);
  auto* line = comp<eng::LineRenderer>("Balloon");
  ASSERT_EQ(line->points.size(), 2u);
  EXPECT_FLOAT_EQ(line->points[0].y, 0);
  EXPECT_FLOAT_EQ(line->points[1].y, -2);
  // Both ends move, so the next frame must read both positions again.
  obj("Crate")->transform().setPosition({3, -1, 0});
  obj("Balloon")->transform().setPosition({2, 1, 0});
  frames(1);
  EXPECT_FLOAT_EQ(line->points[0].x, 2);
  EXPECT_FLOAT_EQ(line->points[1].x, 3);
  EXPECT_FLOAT_EQ(line->points[1].y, -1);
  eng::GameObject::destroy(obj("Crate"));
  frames(2);
  // With no far end the line keeps its two points but shrinks to zero length, so nothing is drawn
  // towards the old place.
  EXPECT_FLOAT_EQ(line->points[1].x, line->points[0].x) << "nothing left to tie to";
  EXPECT_FLOAT_EQ(line->points[1].y, line->points[0].y);
}

}  // namespace
}  // namespace douse
