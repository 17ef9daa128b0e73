// The level's root: it finds the level's parts wherever they stand in the file, and its
// clock drives the HUD, the fuse's tip and the man's mood, and stops at the level's end.

#include "level/level_root.h"

#include <gtest/gtest.h>

#include "level/level_fixture.h"
#include "mechanisms/click_dismiss.h"

namespace douse {
namespace {

using level_testing::LevelTest;

TEST_F(LevelTest, TheRootFindsThePartsWhereverTheyStandAndItsClockDrivesThem) {
  for (bool manFirst : {true, false}) {
    SCOPED_TRACE(manFirst ? "the man before the controller" : "the man after it");
    const std::string theMan = manAt(0, -2);
    level(floorAt(-2) + (manFirst ? "" : "," + theMan), waterAt(3, -5), "fall_1",
          manFirst ? theMan : "");
    LevelRoot* root = controller()->level();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->man.get(), man());
    EXPECT_EQ(root->controller.get(), controller());
    EXPECT_EQ(root->tapHandler.get(), eng::findObjectOfType<ClickDismiss>(true));
    EXPECT_NE(root->hud.get(), nullptr);
    ASSERT_EQ(root->pools.size(), 1u);
    EXPECT_EQ(root->pools[0].get(), water());

    seconds(0.4);
    EXPECT_FALSE(root->clock().lit()) << "the fuse is lit after 0.5 s";
    seconds(0.1 + 25);
    EXPECT_NEAR(root->clock().used(), 25, 0.05f);
    EXPECT_FLOAT_EQ(controller()->timeUsed(), root->clock().used()) << "the HUD follows";
    EXPECT_EQ(GameController::starCount(), 2);
    const eng::Vec3 from = man()->leadOrgPos;
    const eng::Vec3 to = man()->leadEnd->transform().localPosition();
    EXPECT_LT(eng::Vec3::distance(man()->lead->transform().localPosition(),
                                  from + (to - from) * (25.0f / 45)),
              0.02f * eng::Vec3::distance(from, to));
    ManMood* mood = man()->gameObject()->getComponent<ManMood>();
    EXPECT_EQ(mood->mood(), ManMood::Mood::Worried);
    seconds(5.5);  // past two thirds
    EXPECT_EQ(mood->mood(), ManMood::Mood::Panicked);

    controller()->onLevelComplete();
    const float used = root->clock().used();
    seconds(0.5);
    EXPECT_FALSE(root->clock().burning());
    EXPECT_FLOAT_EQ(root->clock().used(), used) << "stopped for good at the win";
  }
}

}  // namespace
}  // namespace douse
