// Removing an object after a delay, in game time (which a pause stops) or in real time
// (which goes on behind a pause dialog).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "mechanisms/destroy_on_time.h"
#include "parts_fixture.h"
#include "platform/render/sprite_renderer.h"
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

// A crumbling part warns for its last second: its picture shakes (no more than kShake) and its
// cracks spread, while its shape keeps still; an effect without a shape just goes.
TEST_F(DestroyOnTimeTest, ASolidPartShakesAndItsCracksSpreadBeforeItCrumbles) {
  assets.write(
      "Art/bar.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><rect width="20" height="20"/></svg>)");
  for (bool solid : {true, false}) {
    SCOPED_TRACE(solid ? "a solid part" : "an effect");
    load(std::string(R"({"name": "Roof", "position": [0, 1], "components": {
        "SpriteRenderer": {"sprite": "Art/bar", "drawMode": "Sliced", "size": [2, 0.4]},
        "DestroyOnTime": {"time": 2, "warnTime": 1})") +
         (solid ? R"(, "BoxCollider2D": {"size": [2, 0.4]})" : "") +
         R"(}, "children": [{"name": "Cracks", "position": [0.5, 0], "scale": [0.5, 0.5]}]})");
    auto* sr = comp<eng::SpriteRenderer>("Roof");
    eng::GameObject* cracks = obj("Roof/Cracks");
    seconds(0.9);
    EXPECT_EQ(sr->offset, eng::Vec2(0, 0)) << "still before the warning";
    EXPECT_FLOAT_EQ(cracks->transform().localScale().x, 0.5f);
    seconds(0.2);
    float moved = 0, most = 0;
    eng::Vec2 last = sr->offset;
    for (int i = 0; i < 40; ++i) {
      frames(1);
      eng::Vec2 o = sr->offset;
      moved += std::fabs(o.x - last.x) + std::fabs(o.y - last.y);
      most = std::max(most, std::sqrt(o.x * o.x + o.y * o.y));
      last = o;
      EXPECT_FLOAT_EQ(obj("Roof")->transform().position().y, 1) << "the shape keeps still";
    }
    EXPECT_EQ(moved > 0.1f, solid) << "the picture shakes";
    EXPECT_LE(most, DestroyOnTime::kShake * 1.2f);
    EXPECT_EQ(cracks->transform().localScale().x > 0.7f, solid) << "the cracks spread";
    seconds(0.3);  // 2.07 s
    EXPECT_EQ(obj("Roof"), nullptr) << "on time either way";
  }
}

}  // namespace
}  // namespace douse
