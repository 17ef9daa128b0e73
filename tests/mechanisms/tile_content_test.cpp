// An inset fill inside its parent's sprite.

#include "mechanisms/tile_content.h"

#include <gtest/gtest.h>

#include "contraption_fixture.h"
#include "platform/render/sprite_renderer.h"

namespace douse {
namespace {

using contraption_testing::ContraptionTest;

// A small tiled sprite is loaded as the child of a larger sliced one, and after a frame its size
// and sorting order are compared with the parent's.
class TileContentTest : public ContraptionTest {};

TEST_F(TileContentTest, DrawsItsSpriteInsetJustInFrontOfItsParents) {
  load(R"({"name": "Frame", "components": {
             "SpriteRenderer": {"drawMode": "Sliced", "size": [3, 1.5], "sortingOrder": 4}},
           "children": [{"name": "Fill", "components": {
             "SpriteRenderer": {"drawMode": "Tiled", "size": [1, 1]}, "TileContent": {}}}]})");
  frames(1);
  auto* fill = comp<eng::SpriteRenderer>("Frame/Fill");
  // The loaded size of 1 by 1 is replaced: 3 - 0.2 = 2.8 wide and 1.5 - 0.2 = 1.3 high.
  EXPECT_FLOAT_EQ(fill->size.x, 2.8f);
  EXPECT_FLOAT_EQ(fill->size.y, 1.3f);
  EXPECT_EQ(fill->sortingOrder, 5);
}

}  // namespace
}  // namespace douse
