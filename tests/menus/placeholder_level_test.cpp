// Stand-in level scenes: a win stores the result as the win dialog does and leads on.

#include "menus/placeholder_level.h"

#include <gtest/gtest.h>

#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "level/level_result.h"
#include "menus/menu_fixture.h"
#include "platform/ui/text.h"

namespace douse {
namespace {

using LM = LevelManager;
using Event = MessageManager::Event;

class StandInLevel : public menu_testing::MenuTest {
 protected:
  StandInLevel() {
    catalogue(
        "{\"name\": \"fall\", \"sceneName\": [1, 2]}\n"
        "{\"name\": \"b\", \"sceneName\": [7]}\n");
    for (const char* s : {"fall_1", "fall_2", "b_7"}) {
      assets.write(std::string("Scenes/") + s + ".json", R"({"objects": [
        {"name": "Level", "components": {"PlaceholderLevel": {"enableSound": false,
          "sectionTitle": "Canvas/Section", "levelTitle": "Canvas/Level", "sceneLabel": "Canvas/Scene"}}},
        {"name": "Canvas", "components": {"Canvas": {}}, "children": [
          {"name": "Section", "components": {"RectTransform": {}, "Text": {}}},
          {"name": "Level", "components": {"RectTransform": {}, "Text": {}}},
          {"name": "Scene", "components": {"RectTransform": {}, "Text": {}}}]}]})");
    }
    // The message manager is a singleton that outlives each test, so the destructor takes both
    // handlers off again; otherwise each later fixture would log messages twice or more.
    MessageManager::instance().Subscribe(Event::NEW_LEVEL_PASSED, funsig(&StandInLevel::onPassed));
    MessageManager::instance().Subscribe(Event::STARS_UPDATE, funsig(&StandInLevel::onStars));
    // The list is static and still holds what the previous test logged.
    events().clear();
  }
  ~StandInLevel() override {
    MessageManager::instance().Unsubscribe(Event::NEW_LEVEL_PASSED,
                                           funsig(&StandInLevel::onPassed));
    MessageManager::instance().Unsubscribe(Event::STARS_UPDATE, funsig(&StandInLevel::onStars));
  }
  // A function-local static, because the handlers are static and have no fixture to write to.
  static std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
  }
  static void onPassed() { events().push_back("passed"); }
  static void onStars(int section) { events().push_back("stars " + std::to_string(section)); }
  static std::string text(const char* path) { return find(path)->getComponent<eng::Text>()->text; }
  PlaceholderLevel* level() { return find("Level")->getComponent<PlaceholderLevel>(); }
};

TEST_F(StandInLevel, AFirstWinUnlocksCountsAndStoresTheStars) {
  LM::sectionIndex() = 0;
  LM::levelIndex() = 1;
  LevelResult::commitWin(3);
  // The unlock value is the level's index plus one, 1 + 1 = 2, while the passed count below rises
  // by one for this win, although level 0 was never won.
  EXPECT_EQ(PrefManager::getUnlockLevel(0), 2);
  EXPECT_EQ(PrefManager::getLevelPassed(), 1);
  EXPECT_EQ(PrefManager::getStar(0, 1), 3);
  EXPECT_EQ(LM::totalStarGeted(), 3);
  EXPECT_EQ(events(), (std::vector<std::string>{"passed", "stars 0"}));

  // The same level again: nothing new to store or tell.
  events().clear();
  LevelResult::commitWin(3);
  EXPECT_EQ(PrefManager::getUnlockLevel(0), 2);
  EXPECT_EQ(PrefManager::getLevelPassed(), 1);
  EXPECT_TRUE(events().empty());
}

TEST_F(StandInLevel, AReplayWithMoreStarsStoresOnlyTheStars) {
  PrefManager::setUnlockLevel(0, 2);
  PrefManager::setStar(0, 0, 1);
  PrefManager::setLevelPassed(2);
  // Reloading after the stores lets LevelManager start from the progress set up above.
  LM::reload();
  LM::sectionIndex() = 0;
  LM::levelIndex() = 0;
  LevelResult::commitWin(3);
  EXPECT_EQ(PrefManager::getUnlockLevel(0), 2);
  EXPECT_EQ(PrefManager::getLevelPassed(), 2);
  EXPECT_EQ(PrefManager::getStar(0, 0), 3);
  // The level was already passed, so only the star message goes out: 1 star rose to 3.
  EXPECT_EQ(events(), (std::vector<std::string>{"stars 0"}));
}

TEST_F(StandInLevel, WinLeadsToTheNextLevelOnceHoweverOftenItIsPressed) {
  LM::sectionIndex() = 0;
  LM::levelIndex() = 0;
  enter("fall_1");
  frames(1);
  EXPECT_EQ(text("Canvas/Section"), "Free Fall");
  EXPECT_EQ(text("Canvas/Level"), "Level 1");
  EXPECT_EQ(ads.bannersHidden, 1);
  level()->onWin();
  // Pressed again before a frame has run, while the old scene is still active. Had it counted, the
  // win would have been stored for level index 1 as well, and the unlock value would be 2.
  level()->onWin();
  frames(1);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "fall_2");
  EXPECT_EQ(LM::levelIndex(), 1);
  EXPECT_EQ(PrefManager::getUnlockLevel(0), 1);
}

TEST_F(StandInLevel, StartedOnItsOwnItBecomesTheCurrentLevel) {
  // The current level is deliberately set to another one, so the scene has to find its own place
  // from its name.
  LM::sectionIndex() = 0;
  LM::levelIndex() = 0;
  enter("b_7");
  frames(1);
  EXPECT_EQ(LM::sectionIndex(), 1);
  EXPECT_EQ(LM::levelIndex(), 0);
  // Section "b" follows the two levels of "fall", so its first level is number 2 + 1 = 3.
  EXPECT_EQ(text("Canvas/Level"), "Level 3");
  EXPECT_EQ(text("Canvas/Scene"), "b_7");
}

}  // namespace
}  // namespace douse
