// The level grid: header figures, locks, best stars, pictures, centring on the first level
// not yet passed, and what a press on an open or a locked level does.

#include <gtest/gtest.h>

#include "core/pref_manager.h"
#include "menus/level_controller.h"
#include "menus/menu_fixture.h"
#include "platform/base/log.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace douse {
namespace {

using LM = LevelManager;

// Opens the level grid of one section at a chosen progress and reads back what it built: header
// texts, locks, stars, pictures and scroll position. The constructor writes the assets, openGrid()
// stores the progress and enters the scene, and the static helpers look things up in the active
// scene, so they work only while the grid is open. Items are addressed by their place in the
// section from 1, while preferences and LevelManager count levels from 0. Expected scroll offsets
// follow from the cell and list heights: ten items in rows of three make four rows, 1200 high.
class LevelGrid : public menu_testing::MenuTest {
 protected:
  // Section 1 ("fall") has ten levels whose scenes are numbered 11 to 20; cells are 300 high
  // in rows of three, in a 400 high list.
  LevelGrid() {
    // The intro section shifts the game-wide figures: its two levels make the third level of the
    // game the first of "fall", and bring the star total to 12 levels of 3, or 36.
    assets.write("LevelConfig/sectionConfig.txt",
                 "{\"name\": \"intro\", \"sceneName\": [1, 2]}\n"
                 "{\"name\": \"fall\", \"sceneName\": [11, 12, 13, 14, 15, 16, 17, 18, 19, 20]}\n");
    // The lock starts hidden and the star images start without a sprite, so a shown lock or a star
    // picture can only come from the item's own code.
    assets.write("T/Item.json", R"({"name": "Item", "components": {
        "RectTransform": {"sizeDelta": [200, 300]}, "Image": {}, "Button": {},
        "LevelItem": {"txt": "Label", "lockObj": "Lock", "shortCut": "Picture",
                      "starOff": "T/off", "starOn": "T/on", "starItems": ["S0", "S1", "S2"]}},
      "children": [
        {"name": "Label", "components": {"RectTransform": {}, "Text": {}}},
        {"name": "Picture", "components": {"RectTransform": {}, "Image": {"sprite": "T/own"}}},
        {"name": "S0", "components": {"RectTransform": {}, "Image": {}}},
        {"name": "S1", "components": {"RectTransform": {}, "Image": {}}},
        {"name": "S2", "components": {"RectTransform": {}, "Image": {}}},
        {"name": "Lock", "active": false}]})");
    // Of the level pictures just the one for scene 12 is written, which leaves the other levels to
    // show the fallback.
    for (const char* sprite : {"T/on", "T/off", "T/own", "LevelConfig/LevelImg/fall/12"})
      assets.write(std::string(sprite) + ".svg",
                   R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)");
    // The content hangs from the top of the list with its pivot at its top edge, so its anchored y
    // is the distance scrolled. Its height starts at 0 and comes from the grid layout through the
    // size fitter.
    assets.write("Scenes/Level.json", R"({"objects": [
      {"name": "Grid", "components": {"LevelController": {"enableSound": false, "levelItemTemplate": "T/Item",
        "scrollView": "Canvas/List", "stars": "Canvas/Stars", "progressTxt": "Canvas/Progress", "progressImg": "Canvas/Bar",
        "title": "Canvas/Title", "levelProgressTxt": "Canvas/Levels"}}},
      {"template": "T/DialogController"},
      {"name": "Canvas", "components": {"Canvas": {}}, "children": [
        {"name": "Stars", "components": {"RectTransform": {}, "Text": {}}},
        {"name": "Progress", "components": {"RectTransform": {}, "Text": {}}},
        {"name": "Levels", "components": {"RectTransform": {}, "Text": {}}},
        {"name": "Title", "components": {"RectTransform": {}, "Text": {}}},
        {"name": "Bar", "components": {"RectTransform": {}, "Image": {"type": "Filled", "fillMethod": "Horizontal"}}},
        {"name": "List", "components": {"RectTransform": {"sizeDelta": [600, 400]}, "RectMask": {},
                                        "ScrollRect": {"content": "Canvas/List/Content"}},
         "children": [{"name": "Content", "components": {
           "RectTransform": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
           "GridLayoutGroup": {"cellSize": [200, 300], "columns": 3}, "ContentSizeFitter": {"verticalFit": "PreferredSize"}}}]}]}]})");
    emptyScene("fall_13");
  }
  // Progress is stored before the reload and the section is chosen before the scene is entered,
  // since the grid is built from both as it starts. Stars a test needs must be stored before this
  // call too.
  void openGrid(int passed) {
    PrefManager::setUnlockLevel(1, passed);
    LM::reload();
    LM::sectionIndex() = 1;
    enter("Level");
    frames(2);  // the items' start steps, then the frame the build routine waits for
  }
  static std::string text(const char* path) { return find(path)->getComponent<eng::Text>()->text; }
  static float offset() {
    return eng::RectTransform::on(find("Canvas/List/Content")).anchoredPosition().y;
  }
  static LevelItem* item(int levelNumber) {
    return find("Canvas/List/Content/Level" + std::to_string(levelNumber))
        ->getComponent<LevelItem>();
  }
  // Reads the lock objects the player sees, not the unlocked flag, which is checked separately.
  static std::vector<bool> locks() {
    std::vector<bool> out;
    for (int i = 1; i <= 10; ++i)
      out.push_back(item(i)->gameObject()->findChild("Lock")->activeSelf());
    return out;
  }
  static float fill() { return find("Canvas/Bar")->getComponent<eng::Image>()->fillAmount(); }
};

TEST_F(LevelGrid, AFreshSectionOpensOnlyItsFirstLevelAndStartsAtTheTop) {
  openGrid(0);
  EXPECT_EQ(text("Canvas/Title"), "Free Fall");
  EXPECT_EQ(text("Canvas/Levels"), "0/10");
  // Ten levels of 3 stars each make 30 for the section, against 36 for the whole game.
  EXPECT_EQ(text("Canvas/Progress"), "0/30");
  EXPECT_EQ(text("Canvas/Stars"), "0/36");
  EXPECT_FLOAT_EQ(fill(), 0);
  EXPECT_EQ(locks(),
            (std::vector<bool>{false, true, true, true, true, true, true, true, true, true}));
  EXPECT_TRUE(item(1)->unlocked);
  EXPECT_FALSE(item(2)->unlocked);
  EXPECT_FLOAT_EQ(offset(), 0);
  // Two intro levels come before it, so 2 + 1 = 3.
  EXPECT_EQ(text("Canvas/List/Content/Level1/Label"), "Level 3") << "numbered across the game";
  EXPECT_EQ(ads.banners, 1);
}

TEST_F(LevelGrid, HalfwayTheFirstUnpassedLevelIsCentred) {
  openGrid(4);
  // With four passed, the fifth is open as the next one to play, and the locks begin at the sixth.
  EXPECT_EQ(locks(),
            (std::vector<bool>{false, false, false, false, false, true, true, true, true, true}));
  // The bar follows levels passed, 4 of 10; no stars are stored here, so a bar driven by stars
  // would read 0.
  EXPECT_FLOAT_EQ(fill(), 0.4f);
  // Row two spans 300 to 600, so its centre is at 450; less half the 400 high list, that gives
  // 250.
  EXPECT_FLOAT_EQ(offset(), 250) << "level 5 is in the second row, centred at 450 from the top";
}

TEST_F(LevelGrid, AFinishedSectionOpensEverythingAndCentresItsLastLevel) {
  openGrid(10);
  EXPECT_EQ(locks(), std::vector<bool>(10, false));
  EXPECT_EQ(text("Canvas/Levels"), "10/10");
  EXPECT_FLOAT_EQ(fill(), 1);
  // Level 10 sits in the fourth row, centred at 1050, which would ask for 850; the content ends at
  // 1200, so the offset stops at 1200 - 400 = 800.
  EXPECT_FLOAT_EQ(offset(), 800) << "the last row is at the end of the content";
}

TEST_F(LevelGrid, StarsAndPicturesOfALevel) {
  // Section and level count from 0 here, so this gives two stars to the item named Level2.
  PrefManager::setStar(1, 1, 2);
  // The capture must exist before the grid is built, because the warning about the missing picture
  // is logged during the build.
  eng::LogCapture logs;
  openGrid(3);
  std::vector<std::string> stars;
  for (const char* s : {"S0", "S1", "S2"})
    stars.push_back(item(2)->gameObject()->findChild(s)->getComponent<eng::Image>()->sprite.path());
  EXPECT_EQ(stars, (std::vector<std::string>{"T/on", "T/on", "T/off"}));
  EXPECT_EQ(text("Canvas/Progress"), "2/30");
  // Pictures are named by scene number: level 2 of the section is scene 12.
  auto picture = [](int n) {
    return item(n)->gameObject()->findChild("Picture")->getComponent<eng::Image>()->sprite.path();
  };
  EXPECT_EQ(picture(2), "LevelConfig/LevelImg/fall/12");
  EXPECT_EQ(picture(1), "T/own") << "a missing picture leaves the item's own";
  EXPECT_TRUE(logs.contains("LevelConfig/LevelImg/fall/11", eng::LogLevel::Warning)) << logs.all();
}

TEST_F(LevelGrid, ALockedLevelExplainsItselfAndAnOpenOneStarts) {
  openGrid(2);
  // A known value, so that a locked press that changed the current level would be noticed below.
  LM::levelIndex() = 0;
  // Two levels are passed, so levels 1 to 3 are open and level 5 is locked.
  item(5)->onClick();
  frames(1);
  ASSERT_NE(topDialog(), nullptr);
  EXPECT_EQ(topDialog()->dialogType, DialogType::levelUnlockTip);
  EXPECT_EQ(LM::levelIndex(), 0);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "Level");

  topDialog()->Close();
  item(3)->onClick();
  frames(1);
  // Item 3 is index 2, and the third scene number of the section is 13.
  EXPECT_EQ(LM::levelIndex(), 2);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "fall_13");
}

}  // namespace
}  // namespace douse
