// Switches and their blocks: what a touch does, with and without blocks, and that a
// shrinking block keeps blocking with what is left of it.

#include "mechanisms/switch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "contraption_fixture.h"
#include "platform/render/sprite_renderer.h"

namespace douse {
namespace {

using contraption_testing::ContraptionTest;

class SwitchTest : public ContraptionTest {
 protected:
  SwitchTest() { assets.write("Templates/Puff.json", R"({"name": "Puff"})"); }
  // A block whose solid part spans x from its position to 2 units right of it.
  static std::string block(const std::string& name, float x, float y) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(], "components": {
               "SpriteRenderer": {"drawMode": "Sliced", "size": [2, 0.4]},
               "BoxCollider2D": {"size": [2, 0.4], "offset": [1, 0]},
               "SwitchBlock": {}}})";
  }
  static std::string ball(const std::string& name, float x, float y) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) +
           R"(], "components": {"Rigidbody2D": {}, "CircleCollider2D": {"radius": 0.1}}})";
  }
};

TEST_F(SwitchTest, ATouchRemovesTheBlocksPlaysShowsItsEffectAndGoes) {
  for (bool withBlocks : {true, false}) {
    SCOPED_TRACE(withBlocks ? "two blocks" : "no blocks");
    int before = plays("Switch");
    std::string blocks = withBlocks ? R"(, "switchObjs": ["B1", "B2"])" : "";
    load(block("B1", -3, 3) + ", " + block("B2", 1, 3) + ", " +
         R"({"name": "Switch", "position": [0, -1], "rotation": 20, "components": {
              "BoxCollider2D": {"isTrigger": true, "size": [1, 0.3]},
              "Switch": {"particles": "Templates/Puff")" +
         blocks + "}}}, " + ball("Ball", 0, 0));
    seconds(1);
    EXPECT_EQ(obj("Switch"), nullptr);
    EXPECT_EQ(plays("Switch") - before, 1);
    eng::GameObject* puff = obj("Puff");
    ASSERT_NE(puff, nullptr);
    EXPECT_FLOAT_EQ(puff->transform().position().y, -1);
    EXPECT_FLOAT_EQ(puff->transform().rotation(), 0);
    EXPECT_EQ(obj("B1") == nullptr, withBlocks);
    EXPECT_EQ(obj("B2") == nullptr, withBlocks);
  }
}

// The dashes of each link lie on the line from the switch to the block's middle and reach it,
// also after the switch has moved (it may ride a moving platform).
TEST_F(SwitchTest, ADashedLinkRunsToEachBlockItWillReleaseWhereverTheSwitchGoes) {
  load(block("B1", -3, 3) + ", " + block("B2", 1, 3) + ", " +
       R"({"name": "Switch", "position": [0, -1], "rotation": 20, "components": {
            "BoxCollider2D": {"isTrigger": true, "size": [1, 0.3]},
            "Switch": {"switchObjs": ["B1", "B2"]}}})");
  frames(2);
  const eng::Vec2 ends[] = {{-3, 3}, {1, 3}};
  auto check = [&](eng::Vec2 from, const char* when) {
    eng::GameObject* links = obj("Switch/Links");
    ASSERT_NE(links, nullptr) << when;
    float reach[2] = {0, 0};
    int dashes = 0;
    for (eng::GameObject* d : links->children()) {
      if (!d->activeSelf()) continue;  // an old dash on its way out
      auto* line = d->getComponent<eng::LineRenderer>();
      ASSERT_NE(line, nullptr);
      ASSERT_EQ(line->points.size(), 2u);
      ++dashes;
      for (eng::Vec3 p : line->points) {
        eng::Vec3 w = d->transform().transformPoint(p);
        // On which link: the one whose line it is on.
        bool on = false;
        for (int i = 0; i < 2; ++i) {
          eng::Vec2 a = from, b = ends[i], ab = b - a, ap{w.x - a.x, w.y - a.y};
          float len = std::sqrt(ab.x * ab.x + ab.y * ab.y);
          float across = std::fabs(ab.x * ap.y - ab.y * ap.x) / len;
          float along = (ab.x * ap.x + ab.y * ap.y) / len;
          if (across < 1e-3f && along > -1e-3f && along < len + 1e-3f) {
            on = true;
            reach[i] = std::max(reach[i], along / len);
          }
        }
        EXPECT_TRUE(on) << when << ": a dash point at " << w.x << ", " << w.y << " off both links";
      }
    }
    EXPECT_GT(dashes, 20) << when << ": two links of about 4.5 units";
    EXPECT_GT(reach[0], 0.95f) << when;
    EXPECT_GT(reach[1], 0.95f) << when;
  };
  check({0, -1}, "at the start");
  obj("Switch")->transform().setPosition({2, -2, 0});
  frames(1);
  check({2, -2}, "moved");
  frames(2);
  for (eng::GameObject* d : obj("Switch/Links")->children())
    EXPECT_TRUE(d->activeSelf()) << "the dashes drawn before the move are gone";
}

TEST_F(SwitchTest, AShrinkingBlockStillHoldsWhatRestsOnItsRemainingWidth) {
  // Balls resting near the block's left end and near its right end.
  load(block("B", 0, 0) + ", " + ball("Near", 0.3f, 0.31f) + ", " + ball("Far", 1.9f, 0.31f));
  seconds(0.5);
  comp<SwitchBlock>("B")->dismiss();
  seconds(0.15);  // half way: the default ease has taken 3/4 of the width
  auto* sprite = comp<eng::SpriteRenderer>("B");
  auto* box = comp<eng::BoxCollider2D>("B");
  float w = sprite->size.x;
  EXPECT_GT(w, 0.35f);
  EXPECT_LT(w, 0.75f);
  EXPECT_FLOAT_EQ(sprite->size.y, 0.4f);
  EXPECT_FLOAT_EQ(box->size().x, w);
  EXPECT_FLOAT_EQ(box->offset().x, w / 2) << "the shape keeps its left edge";
  EXPECT_NEAR(y("Near"), 0.3f, 0.02f) << "still held by what is left";
  EXPECT_LT(y("Far"), 0.27f) << "falling past the part that is gone";
  seconds(0.2);
  EXPECT_EQ(obj("B"), nullptr);
  seconds(0.3);
  EXPECT_LT(y("Near"), 0.0f);
}

}  // namespace
}  // namespace douse
