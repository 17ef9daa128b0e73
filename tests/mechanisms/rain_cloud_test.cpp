// The rain cloud (the shipped template over the shipped man): it rains only once switched
// on, its drops on his head win the level, a roof keeps them off him, and a shower ends.

#include "mechanisms/rain_cloud.h"

#include <gtest/gtest.h>

#include "level/level_fixture.h"
#include "mechanisms/click_dismiss.h"
#include "platform/particles/particle_system.h"

namespace douse {
namespace {

using level_testing::LevelTest;

class RainCloudTest : public LevelTest {
 protected:
  RainCloudTest() {
    shipped("Templates/Mechanisms/RainCloud.json");
    shippedTree("Mechanisms/Rain");
    shipped("Mechanisms/HairDryer/button.svg");
  }
  /// The man standing on a floor at y = -2 (his head's top near -0.4), the cloud at
  /// y = 2 over him with these RainCloud fields, and `more` sprites.
  void under(const std::string& fields = "{}", const std::string& more = "") {
    level(floorAt(-2) + "," + manAt(0, -2) +
          R"(, {"template": "Templates/Mechanisms/RainCloud", "name": "Cloud", "position": [0, 2],
               "components": {"RainCloud": )" +
          fields + "}}" + (more.empty() ? "" : "," + more));
    frames(1);
  }
  static eng::GameObject* cloudPart(const std::string& path) {
    return eng::SceneManager::activeScene().find("sprites/Cloud/" + path);
  }
  static eng::ParticleSystem* drops() {
    eng::GameObject* d = cloudPart("Drops");
    return d ? d->getComponent<eng::ParticleSystem>() : nullptr;
  }
  static bool tapSwitch() {
    return eng::findObjectOfType<ClickDismiss>()->dismiss(cloudPart("Switch"));
  }
};

TEST_F(RainCloudTest, ItRainsOnceItsSwitchIsTappedAwayAndRainOnHisHeadWins) {
  under();
  seconds(2);
  ASSERT_NE(drops(), nullptr);
  EXPECT_FALSE(cloudPart("Drops")->activeSelf()) << "dry until switched on";
  EXPECT_EQ(plays("rain"), 0);
  EXPECT_FALSE(man()->saved());

  ASSERT_TRUE(tapSwitch());
  seconds(0.3);
  EXPECT_GT(drops()->particleCount(), 5);
  EXPECT_TRUE(eng::findObjectOfType<RainCloud>()->isRaining());
  seconds(1.2);
  EXPECT_TRUE(man()->saved()) << "the drops reached his head";
  EXPECT_GE(plays("rain"), 2) << "the rain patters, and his head is hit";
  seconds(1);
  EXPECT_EQ(topKind(), kind(DialogType::win));
}

TEST_F(RainCloudTest, ARoofBetweenKeepsHimDry) {
  under(R"({"raining": true})", R"({"name": "Roof", "position": [0, 0.6],
          "components": {"BoxCollider2D": {"size": [4, 0.3]}}})");
  seconds(3);
  EXPECT_TRUE(drops()->isEmitting()) << "it rains from the start";
  EXPECT_GT(drops()->particleCount(), 3);
  EXPECT_FALSE(man()->saved());
  for (const auto& p : drops()->particles()) EXPECT_GT(p.position.y, 0.7f) << "below the roof";
}

TEST_F(RainCloudTest, AShowerEndsAfterItsSecondsAndTheFallingDropsFallOn) {
  // Far to the side of him: only the shower is watched.
  level(floorAt(-2) + "," + manAt(-4, -2) +
        R"(, {"template": "Templates/Mechanisms/RainCloud", "name": "Cloud", "position": [3, 2],
             "components": {"RainCloud": {"seconds": 1}}})");
  frames(1);
  ASSERT_TRUE(tapSwitch());
  seconds(0.9);
  RainCloud* cloud = eng::findObjectOfType<RainCloud>();
  EXPECT_TRUE(drops()->isEmitting());
  seconds(0.2);
  EXPECT_FALSE(cloud->isRaining());
  EXPECT_FALSE(drops()->isEmitting());
  EXPECT_GT(drops()->particleCount(), 0) << "the last drops still fall";
  const int patters = plays("rain");
  seconds(3);
  EXPECT_EQ(drops()->particleCount(), 0);
  EXPECT_EQ(plays("rain"), patters) << "no patter once it stopped";
}

}  // namespace
}  // namespace douse
