// The pool (the shipped template): the man falling in wins once, an exploded man wins
// nothing, arrows splash, and the surface bobs.

#include "mechanisms/water.h"

#include <gtest/gtest.h>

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
  frames(30);
  EXPECT_LT(part("Head")->transform().position().y, -2) << "all of him is in";
  EXPECT_TRUE(water()->finished());
  EXPECT_EQ(plays("jumpinwater"), 1);
  EXPECT_EQ(roots("Splash"), 1);
  EXPECT_EQ(roots("SmokePuff"), 1) << "the fuse was put out";
  seconds(1);
  EXPECT_EQ(topKind(), kind(DialogType::win));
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
