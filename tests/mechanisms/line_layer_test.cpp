// A line's drawing order set from the scene.

#include "mechanisms/line_layer.h"

#include <gtest/gtest.h>

#include "contraption_fixture.h"
#include "platform/render/sprite_renderer.h"

namespace douse {
namespace {

using contraption_testing::ContraptionTest;

// Checks that a LineLayer puts its own sortingOrder on the LineRenderer of the same object,
// replacing the one the scene gave the renderer.
class LineLayerTest : public ContraptionTest {};

TEST_F(LineLayerTest, GivesItsLineTheOrderWhenTheSceneStarts) {
  load(R"({"name": "Line", "components": {"LineRenderer": {"sortingOrder": 2},
                                          "LineLayer": {"sortingOrder": -7}}})");
  // Loading alone leaves the renderer's own 2 in place; the -7 arrives with the first frame.
  EXPECT_EQ(comp<eng::LineRenderer>("Line")->sortingOrder, 2);
  frames(1);
  EXPECT_EQ(comp<eng::LineRenderer>("Line")->sortingOrder, -7);
}

}  // namespace
}  // namespace douse
