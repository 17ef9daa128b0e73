// A fixed block released by what enters its trigger area: a shape tagged
// "trigger_dynamic" (with or without a trigger list), or an object on the list.

#include <gtest/gtest.h>

#include "mechanisms/set_dynamic.h"
#include "parts_fixture.h"
#include "platform/physics/rigidbody2d.h"
#include "test_support.h"

namespace douse {
namespace {

struct Entry {
  const char* what;
  const char* ballTag;
  bool listed;   // the ball is on the block's trigger list
  bool hasList;  // the block has a trigger list at all
  bool releases;
};

void PrintTo(const Entry& e, std::ostream* os) {
  *os << e.what;
}

class SetDynamicTest : public parts_testing::PartsTest,
                       public testing::WithParamInterface<Entry> {};

TEST_P(SetDynamicTest, ReleasesTheBodyOnlyForATaggedOrListedShape) {
  const Entry& e = GetParam();
  std::string list;
  if (e.hasList)
    list =
        std::string(R"(, "trigger": [)") + (e.listed ? R"("Ball", "Other")" : R"("Other")") + "]";
  load(R"({"name": "Block", "components": {"Rigidbody2D": {"bodyType": "Static"},
             "BoxCollider2D": {"size": [1, 0.5]},
             "BoxCollider2D#2": {"isTrigger": true, "size": [2, 2], "offset": [0, 1]},
             "SetDynamic": {"rb": "Block")" +
       list + R"(}}},
          {"name": "Other"},
          {"name": "Ball", "tag": ")" +
       e.ballTag + R"(", "position": [0, 3],
             "components": {"Rigidbody2D": {}, "CircleCollider2D": {"radius": 0.2}}})");
  auto* block = comp<eng::Rigidbody2D>("Block");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->bodyType(), eng::RigidbodyType2D::Static);
  seconds(1);  // the ball falls into the area and onto the block
  EXPECT_EQ(block->bodyType() == eng::RigidbodyType2D::Dynamic, e.releases) << e.what;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, SetDynamicTest,
    testing::Values(Entry{"tagged, no list", "trigger_dynamic", false, false, true},
                    Entry{"tagged, not listed", "trigger_dynamic", false, true, true},
                    Entry{"listed, untagged", "Untagged", true, true, true},
                    Entry{"neither", "Untagged", false, true, false},
                    Entry{"neither, no list", "Untagged", false, false, false}),
    testing_support::PrintedName());

}  // namespace
}  // namespace douse
