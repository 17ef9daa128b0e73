// The pool (the shipped template): the man falling in wins once, splashing by his speed, and
// bobs at its surface after; an exploded man wins nothing, arrows splash, the surface bobs.

#include "mechanisms/water.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "level/level_fixture.h"
#include "platform/scene/scene.h"

namespace douse {
namespace {

class WaterTest : public level_testing::LevelTest {
 protected:
  static int roots(const std::string& name) {
    int n = 0;
    for (eng::GameObject* r : eng::SceneManager::activeScene().roots())
      if (r->name() == name && !r->isDestroying()) ++n;
    return n;
  }
  /// Runs frames until `done` holds, at most `limit` seconds; whether it did.
  bool runUntil(const std::function<bool()>& done, double limit) {
    for (int f = 0; f < limit * 60 && !done(); ++f) frames(1);
    return done();
  }
};

TEST_F(WaterTest, TheManFallingInWinsOnceThoughManyOfHisPartsEnter) {
  // He drops from above into a pool deep enough to take all of him.
  level(manAt(0, 1) + "," + waterAt(0, -2) + "," + floorAt(-3.9f));
  frames(1);
  ASSERT_TRUE(runUntil([] { return man()->saved(); }, 3));
  const eng::Vec3 tip = man()->lead->transform().position();
  frames(1);
  int mostIn = 0;  // of his ten parts, below the surface at once
  for (int f = 0; f < 30; ++f, frames(1)) {
    int in = 0;
    for (eng::GameObject* p : man()->gameObject()->children())
      in += p->transform().position().y < water()->transform().position().y;
    mostIn = std::max(mostIn, in);
  }
  EXPECT_GE(mostIn, 6) << "most of him went in";
  EXPECT_TRUE(water()->finished());
  EXPECT_EQ(plays("jumpinwater"), 1);
  EXPECT_EQ(roots("Splash"), 1);
  EXPECT_EQ(roots("SmokePuff"), 1) << "the fuse was put out";
  const eng::GameObject* steam = eng::SceneManager::activeScene().find("SmokePuff");
  ASSERT_NE(steam, nullptr);
  EXPECT_LT(eng::Vec3::distance(steam->transform().position(), tip), 0.05f) << "where the fuse was";
  seconds(1);
  EXPECT_EQ(topKind(), kind(DialogType::win));
}

TEST_F(WaterTest, SavedHeBobsAtTheSurfaceCheeringInsteadOfSinking) {
  level(manAt(0, 1) + "," + waterAt(0, -2) + "," + floorAt(-3.9f));
  frames(1);
  ASSERT_TRUE(runUntil([] { return man()->saved(); }, 3));
  seconds(1.5);
  // The pool bobs by 0.2 and he with it: watch him over one of its swings.
  float headLow = 1e9f, torsoLow = 1e9f, torsoHigh = -1e9f;
  for (int f = 0; f < 60; ++f, frames(1)) {
    const float surface = water()->transform().position().y;
    headLow = std::min(headLow, part("Head")->transform().position().y - surface);
    const float torso = part("Torso")->transform().position().y - surface;
    torsoLow = std::min(torsoLow, torso);
    torsoHigh = std::max(torsoHigh, torso);
    const float lean = std::remainder(part("Torso")->transform().rotation(), 360.0f);
    EXPECT_LT(std::fabs(lean), 35.0f) << "upright";
  }
  EXPECT_GT(headLow, 0.15f) << "his head stays out of the water";
  EXPECT_GT(torsoLow, -0.5f) << "not on the pool's floor, 1.9 down";
  EXPECT_LT(torsoHigh, 0.3f) << "but in the water";
  for (const char* hand : {"ArmLowerL", "ArmLowerR"})
    EXPECT_GT(part(hand)->transform().position().y, part("Torso")->transform().position().y)
        << hand << " raised";
}

TEST(Splash, GrowsWithTheSpeedOfTheFallIn) {
  EXPECT_FLOAT_EQ(Water::splashScale(Water::kSplashSpeed), 1);
  EXPECT_LT(Water::splashScale(2), Water::splashScale(5));
  EXPECT_LT(Water::splashScale(7), Water::splashScale(10));
  EXPECT_FLOAT_EQ(Water::splashScale(0), 0.5f) << "a drop still splashes";
  EXPECT_FLOAT_EQ(Water::splashScale(100), 1.8f) << "a plunge stays on screen";
}

TEST_F(WaterTest, AfterTheExplosionTheWaterNoLongerWins) {
  level(
      manAt(0, -1.5f) + "," +
      R"({"name": "Plank", "position": [0, -1.6], "components": {"BoxCollider2D": {"size": [1.2, 0.2]}}},)" +
      waterAt(0, -2) + "," + floorAt(-3.9f));
  frames(1);
  seconds(1);
  man()->explode();
  EXPECT_TRUE(water()->failed());
  eng::SceneManager::activeScene().find("sprites/Plank")->setActive(false);
  // What is left of him falls in before the lose dialog holds the game.
  ASSERT_TRUE(runUntil([] { return part("Torso")->transform().position().y < -2.3f; }, 0.95));
  EXPECT_FALSE(water()->finished());
  EXPECT_FALSE(man()->saved());
  EXPECT_EQ(plays("jumpinwater"), 0);
  EXPECT_EQ(roots("Splash"), 0);
  seconds(1);
  EXPECT_EQ(topKind(), kind(DialogType::lose));
}

TEST_F(WaterTest, ArrowsSplashSmallWhetherOrNotTheLevelIsOver) {
  level(waterAt(0, -2) + "," +
        R"({"name": "Arrow", "tag": "arrow", "position": [0, -1], "components": {
          "Rigidbody2D": {}, "BoxCollider2D": {"size": [0.5, 0.1]}}})");
  frames(1);
  water()->onFail();
  ASSERT_TRUE(runUntil([] { return plays("jumpinwater") > 0; }, 1));
  EXPECT_EQ(roots("Splash"), 1);
  EXPECT_FLOAT_EQ(eng::SceneManager::activeScene().find("Splash")->transform().localScale().x,
                  0.2f);
  EXPECT_FALSE(water()->finished()) << "an arrow is not the man";
}

TEST_F(WaterTest, TheSurfaceBobsByAFifthOfAUnitAfterItsDelay) {
  level(R"({"template": "Templates/Level/Water", "name": "Water", "position": [0, -2],
            "components": {"Water": {"delay": 0.5}}})");
  frames(1);
  auto at = [] { return water()->transform().position().y; };
  seconds(0.45);
  EXPECT_FLOAT_EQ(at(), -2);
  seconds(0.45);  // 0.4 s into the bob
  EXPECT_NEAR(at(), -1.9f, 0.01f);
  seconds(0.4);
  EXPECT_NEAR(at(), -1.8f, 0.01f);
  seconds(0.8);
  EXPECT_NEAR(at(), -2.0f, 0.01f);
}

}  // namespace
}  // namespace douse
