// The section map: centring on the continue section, the open, locked and cleared states of
// its items, their presses, the section let in by video, and the star-unlock tip.

#include <gtest/gtest.h>

#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "menus/menu_fixture.h"
#include "menus/menu_scroll.h"
#include "menus/section_controller.h"
#include "platform/scene/type_builder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace douse {

// Stands in for the section-unlock tip: records the section it is handed by name.
class TipWitness : public eng::Component {
 public:
  static inline int section = -1;
  void setSectionIndex(int s) { section = s; }
  static void reflect(eng::TypeBuilder<TipWitness>& t) {
    t.method("setSectionIndex", &TipWitness::setSectionIndex);
  }
};
ENG_COMPONENT(TipWitness, "SectionMapTestTipWitness");

namespace {

using LM = LevelManager;

TEST(CentredScrollOffset, StaysWithinTheContent) {
  struct Case {
    float y, h, H, want;
  } cases[] = {
      {-150, 400, 2700, 0},      // near the top: no scroll
      {-1050, 400, 2700, 850},   // the item's centre moved to the list's middle
      {-2550, 400, 2700, 2300},  // near the bottom: stops at the end of the content
      {-150, 1000, 600, 0},      // content shorter than the list stays at the top
      {-450, 1000, 600, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(centredScrollOffset(c.y, c.h, c.H), c.want) << c.y << " " << c.h << " " << c.H;
}

class SectionMap : public menu_testing::MenuTest {
 protected:
  // Eight sections of two levels; section i needs 5 * i stars (by default). Items are 300 high in a
  // 400 high list, and the end card is one more item.
  SectionMap() {
    eightSections(5);
    assets.write("T/Item.json", R"({"name": "Item", "components": {
        "RectTransform": {"sizeDelta": [600, 300]}, "Image": {}, "Button": {},
        "SectionItem": {"title": "Title", "levelIndex": "Range", "progress": "Progress", "sectionImg": "Picture",
                        "cleared": "Cleared", "lockObj": "Lock", "needStars": "Need"}},
      "children": [
        {"name": "Title", "components": {"RectTransform": {}, "Text": {}}},
        {"name": "Range", "components": {"RectTransform": {}, "Text": {}}},
        {"name": "Progress", "components": {"RectTransform": {}, "Text": {}}},
        {"name": "Need", "components": {"RectTransform": {}, "Text": {}}},
        {"name": "Picture", "components": {"RectTransform": {}, "Image": {}}},
        {"name": "Cleared", "active": false}, {"name": "Lock", "active": false}]})");
    assets.write("T/End.json",
                 R"({"name": "End", "components": {"RectTransform": {"sizeDelta": [600, 300]}}})");
    assets.write("Scenes/Section.json", R"({"objects": [
      {"name": "Map", "components": {"SectionController": {"enableSound": false, "stars": "Canvas/Stars",
        "sectionItemTemplate": "T/Item", "endItemTemplate": "T/End", "scrollView": "Canvas/List"}}},
      {"template": "T/DialogController"},
      {"name": "Canvas", "components": {"Canvas": {}}, "children": [
        {"name": "Stars", "components": {"RectTransform": {}, "Text": {}}},
        {"name": "List", "components": {"RectTransform": {"sizeDelta": [600, 400]}, "RectMask": {},
                                        "ScrollRect": {"content": "Canvas/List/Content"}},
         "children": [{"name": "Content", "components": {
           "RectTransform": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
           "VerticalLayoutGroup": {}, "ContentSizeFitter": {"verticalFit": "PreferredSize"}}}]}]}]})");
    emptyScene("Level");
    // The star-unlock tip (kind 5) records which section it was opened for.
    assets.write(
        "T/Tip.json",
        R"({"name": "Tip", "components": {"Canvas": {}, "Dialog": {}, "SectionMapTestTipWitness": {}}})");
    std::string list;
    for (int i = 0; i < kDialogTypeCount; ++i)
      list += std::string(i ? ", " : "") + "\"" + dialogTypeName(static_cast<DialogType>(i)) +
              "\": " + (i == 5 ? "\"T/Tip\"" : "\"T/Dialog\"");
    assets.write(
        "T/DialogController.json",
        R"({"name": "DialogController", "components": {"DialogController": {"baseDialogs": {)" +
            list + "}}}}");
    TipWitness::section = -1;
  }
  void eightSections(int starsPerSection) {
    std::string text;
    for (int i = 0; i < 8; ++i)
      text += "{\"unlockStarCount\": " + std::to_string(starsPerSection * i) + ", \"name\": \"s" +
              std::to_string(i) + "\", \"sceneName\": [1, 2]}\n";
    assets.write("LevelConfig/sectionConfig.txt", text);
  }
  // Reads the catalogue (after the test has set up progress) and opens the map.
  void openMap() {
    LM::reload();
    enter("Section");
    frames(2);  // the items' start steps, then the frame the build routine waits for
  }
  static float offset() {
    return eng::RectTransform::on(find("Canvas/List/Content")).anchoredPosition().y;
  }
  static SectionItem* item(int i) {
    return find("Canvas/List/Content/Section_s" + std::to_string(i))->getComponent<SectionItem>();
  }
  static std::string text(SectionItem* it, const char* child) {
    return it->gameObject()->findChild(child)->getComponent<eng::Text>()->text;
  }
  static bool shown(SectionItem* it, const char* child) {
    return it->gameObject()->findChild(child)->activeSelf();
  }
  // Gives the player `stars` stars in section 0 (3 + 3 at most).
  static void holdStars(int stars) {
    PrefManager::setStar(0, 0, std::min(stars, 3));
    PrefManager::setStar(0, 1, std::max(0, stars - 3));
  }
};

struct CentreCase {
  const char* name;
  int passedIn;  // a section with one level passed (-1: none), the continue section
  bool passAll;  // every level of every section passed
  float wantOffset;
};

class SectionMapCentring : public SectionMap, public testing::WithParamInterface<CentreCase> {};

TEST_P(SectionMapCentring, PutsTheContinueSectionInTheMiddle) {
  const CentreCase& c = GetParam();
  eightSections(0);  // every section open, so any can be the continue section
  if (c.passedIn >= 0) PrefManager::setUnlockLevel(c.passedIn, 1);
  if (c.passAll) {
    for (int s = 0; s < 8; ++s) PrefManager::setUnlockLevel(s, 2);
    PrefManager::setLastSectionUnlocked(7);
  }
  openMap();
  EXPECT_FLOAT_EQ(offset(), c.wantOffset);
  EXPECT_EQ(find("Canvas/List/Content")->childCount(), 9u) << "eight sections and the end card";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SectionMapCentring,
    testing::Values(
        CentreCase{"FreshStoreAtTheTop", -1, false, 0}, CentreCase{"SectionThree", 3, false, 850},
        CentreCase{"LastSection", 7, false, 2050},
        // Everything passed: one past the last section, the end card, clamped to the end.
        CentreCase{"EverythingPassed", -1, true, 2300}),
    [](const testing::TestParamInfo<CentreCase>& i) { return std::string(i.param.name); });

struct StateCase {
  const char* name;
  int stars;         // held, against section 2's 10
  int passedInTwo;   // levels of section 2 passed
  int lastUnlocked;  // "LastSectionUnlocked"
  bool open, cleared;
};

class SectionMapStates : public SectionMap, public testing::WithParamInterface<StateCase> {};

TEST_P(SectionMapStates, OpenLockedOrCleared) {
  const StateCase& c = GetParam();
  assets.write("LevelConfig/sectionConfig.txt",
               "{\"unlockStarCount\": 0, \"name\": \"s0\", \"sceneName\": [1, 2]}\n"
               "{\"unlockStarCount\": 0, \"name\": \"s1\", \"sceneName\": [1, 2, 3]}\n"
               "{\"unlockStarCount\": 5, \"name\": \"s2\", \"sceneName\": [4, 7]}\n");
  holdStars(c.stars);
  PrefManager::setUnlockLevel(2, c.passedInTwo);
  PrefManager::setLastSectionUnlocked(c.lastUnlocked);
  openMap();
  SectionItem* it = item(2);
  EXPECT_EQ(it->unlocked, c.open);
  EXPECT_EQ(shown(it, "Lock"), !c.open);
  EXPECT_EQ(shown(it, "Cleared"), c.cleared);
  EXPECT_EQ(text(it, "Range"), "6-7") << "game-wide numbers after the 5 levels before it";
  EXPECT_EQ(text(it, "Need"), "5");
  EXPECT_EQ(text(it, "Progress"), "0/6");
  EXPECT_EQ(find("Canvas/Stars")->getComponent<eng::Text>()->text, std::to_string(c.stars) + "/21");
}

INSTANTIATE_TEST_SUITE_P(Cases, SectionMapStates,
                         testing::Values(StateCase{"EnoughStars", 5, 0, 0, true, false},
                                         StateCase{"EnoughStarsAndFinished", 6, 2, 0, true, true},
                                         StateCase{"LetInWithoutTheStars", 2, 0, 2, true, true},
                                         StateCase{"LetInFurtherOn", 2, 0, 3, true, true},
                                         StateCase{"Locked", 4, 0, 1, false, false}),
                         [](const testing::TestParamInfo<StateCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(SectionMap, AnOpenItemEntersItsLevelGrid) {
  holdStars(6);
  openMap();
  EXPECT_EQ(ads.banners, 1);
  LM::sectionIndex() = 0;
  item(1)->onItemClick();
  frames(1);
  EXPECT_EQ(LM::sectionIndex(), 1);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "Level");
}

TEST_F(SectionMap, ALockedItemOffersItsUnlockTipAndOpensInPlaceAfterTheVideo) {
  openMap();
  LM::sectionIndex() = 0;
  item(3)->onItemClick();
  frames(1);
  ASSERT_NE(topDialog(), nullptr);
  EXPECT_EQ(topDialog()->dialogType, DialogType::starUnlockTip);
  EXPECT_EQ(TipWitness::section, 3) << "the tip offers exactly the pressed section";
  EXPECT_EQ(LM::sectionIndex(), 0) << "a locked press changes nothing else";
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "Section");

  // The tip's video stores the section and announces it; only that item opens.
  PrefManager::setLastSectionUnlocked(3);
  MessageManager::instance().Publish(MessageManager::Event::ADS_UNLOCK_SECTION);
  EXPECT_TRUE(item(3)->unlocked);
  EXPECT_TRUE(shown(item(3), "Cleared"));
  EXPECT_FALSE(shown(item(3), "Lock"));
  EXPECT_FALSE(item(4)->unlocked);
  EXPECT_TRUE(shown(item(4), "Lock"));
}

TEST_F(SectionMap, TheStarUnlockTipOpensAFractionOfASecondAfterTheList) {
  SectionController::showStarUnlockTip() = true;
  openMap();
  EXPECT_FALSE(SectionController::showStarUnlockTip()) << "consumed";
  seconds(0.2);
  EXPECT_EQ(topDialog(), nullptr);
  seconds(0.15);
  ASSERT_NE(topDialog(), nullptr);
  EXPECT_EQ(topDialog()->dialogType, DialogType::starUnlockTip);

  // The next visit builds the map without it.
  enter("Section");
  seconds(1);
  EXPECT_EQ(topDialog(), nullptr);
}

}  // namespace
}  // namespace douse
