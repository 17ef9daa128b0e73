// The level catalogue: reading the section list, star totals, and which level play,
// continue and next load.

#include "level/level_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "level/game_fixture.h"
#include "menus/section_controller.h"
#include "platform/base/log.h"

namespace douse {
namespace {

using game_testing::GameTest;
using LM = LevelManager;

// Passing the section count, one past the last index, makes the sum cover the whole catalogue:
// with sections of 3 and 2 levels, index 1 gives 3 and index 2 gives 5.
int getLevelCountAll() {
  return LM::getLevelCountBeforeSection(LM::getSectionCount());
}

// Shared steps for the catalogue tests. A test calls catalogue() first, because both levelScenes()
// and passAll() read the section list that it loads.
class LevelCatalogue : public GameTest {
 protected:
  // Scenes for every level of the catalogue, so that loads can be observed.
  void levelScenes() {
    // File names come from sceneNameOf, the same mapping the tests check loads against, so a
    // section "a" with numbers [1, 2] gets a_1 and a_2. Run this before anything that plays a
    // level.
    for (int s = 0; s < LM::getSectionCount(); ++s)
      for (size_t l = 0; l < LM::getSection(s).sceneName.size(); ++l)
        emptyScene(LM::sceneNameOf(s, static_cast<int>(l)));
    // The section map is where playNext ends up when it enters no further level, so it needs a
    // scene as well.
    emptyScene("Section");
  }
  // Passes every level of a section with `stars` each, as the win dialog stores it.
  static void passAll(int section, int stars) {
    // The order matters: stars and the unlock mark go into the store first, and the message comes
    // last because the totals are recounted only when it arrives. Four levels at 3 stars each then
    // add 12 to the total held.
    int n = static_cast<int>(LM::getSection(section).sceneName.size());
    for (int l = 0; l < n; ++l) PrefManager::setStar(section, l, stars);
    // The mark equals the number of levels, which stands for a section with nothing left to pass;
    // a smaller value means it is partly played.
    PrefManager::setUnlockLevel(section, n);
    MessageManager::instance().Publish(MessageManager::Event::STARS_UPDATE, section);
  }
  // Runs the frame in which a direct load (no cover in these tests) swaps the scene in.
  std::string loaded() {
    // A load takes effect during the next frame, so reading the active scene name without this
    // frame would still give the scene before it.
    frames(1);
    return eng::SceneManager::activeSceneName();
  }
};

TEST_F(LevelCatalogue, BlankLinesAndWindowsLineEndingsMakeNoEmptySections) {
  catalogue(
      "\r\n{\"unlockStarCount\": 0, \"name\": \"fall\", \"sceneName\": [1, 2, 3]}\r\n\r\n"
      "   \n"
      "{\"unlockStarCount\": 5, \"name\": \"fan\", \"sceneName\": [7, 4], \"extra\": 1, "
      "\"totalStars\": 99, \"starGeted\": 42}\r\n\n");
  // Only the two lines with an object count; the empty, CRLF-only and spaces-only lines between
  // them take up no index.
  ASSERT_EQ(LM::getSectionCount(), 2);
  EXPECT_EQ(LM::getSection(0).name, "fall");
  EXPECT_EQ(LM::getSection(0).sceneName, (std::vector<int>{1, 2, 3}));
  const LM::Section& fan = LM::getSection(1);
  EXPECT_EQ(fan.unlockStarCount, 5);
  EXPECT_EQ(fan.totalStars, 6) << "computed, not read";
  EXPECT_EQ(fan.starGeted, 0);
  // Three stars for each of the 3 + 2 levels.
  EXPECT_EQ(LM::totalStars(), 15);
  // The suffix is the number listed at that position, not the position itself, and the list keeps
  // its file order: 7 comes before 4.
  EXPECT_EQ(LM::sceneNameOf(1, 0), "fan_7");
  EXPECT_EQ(LM::sceneNameOf(1, 1), "fan_4");
}

TEST_F(LevelCatalogue, ABrokenLineEndsTheCatalogueSoLaterSectionsKeepTheirProgressKeys) {
  // Stars are keyed by section index, not by name. If "c" slid up to index 1, it would claim these
  // 3 stars and the total below would be 3 instead of 0.
  PrefManager::setStar(1, 0, 3);  // progress of the section that the broken line would be
  // The capture has to exist before the catalogue is read, since the messages are logged during
  // that read.
  eng::LogCapture logs;
  catalogue(
      "{\"name\": \"a\", \"sceneName\": [1]}\r\n"
      "{\"name\": \"b\"}\r\n"
      "{\"name\": \"c\", \"sceneName\": [1]}\n");
  EXPECT_EQ(LM::getSectionCount(), 1) << "\"c\" must not move onto section 1's stars";
  EXPECT_EQ(LM::totalStarGeted(), 0);
  EXPECT_TRUE(logs.contains("LevelConfig/sectionConfig line 2", eng::LogLevel::Error))
      << logs.all();
  EXPECT_TRUE(logs.contains("sceneName", eng::LogLevel::Error)) << logs.all();
}

TEST_F(LevelCatalogue, ACatalogueThatCannotBePlayedFromGivesWayToTheShippedOne) {
  // Counts the sections straight from the shipped file, one object to a line, so the expectation
  // follows that file when sections are added.
  const int shipped = [] {
    std::ifstream in(std::string(DOUSE_SOURCE_ASSETS) + "/LevelConfig/sectionConfig.txt");
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find('{') != std::string::npos;
    return n;
  }();
  // With a single shipped section, the last case could not tell the fallback from keeping its one
  // good line.
  ASSERT_GT(shipped, 1);
  // Unlike a broken line after a good one, which just cuts the list short, each of these discards
  // the whole catalogue. The last case shows it: section "a" is valid, yet an empty level list in
  // "b" rejects both.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "LevelConfig/sectionConfig: no sections"},
      {"\r\n  \n", "LevelConfig/sectionConfig: no sections"},
      {"{\"name\": \"a\"}\n", "LevelConfig/sectionConfig line 1:1:1: missing key \"sceneName\""},
      {"{\"name\": \"a\", \"sceneName\": [1]}\n{\"name\": \"b\", \"sceneName\": []}\n",
       "LevelConfig/sectionConfig line 2: section \"b\" has no levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    eng::LogCapture logs;
    catalogue(c.text);
    EXPECT_EQ(LM::getSectionCount(), shipped);
    EXPECT_EQ(LM::getSection(0).name, "fall");
    EXPECT_EQ(LM::totalStars(), 3 * getLevelCountAll());
    EXPECT_TRUE(logs.contains(std::string(c.message), eng::LogLevel::Warning)) << logs.all();
    EXPECT_EQ(logs.count("shipped with is used instead"), 1) << logs.all();
    // The reason and the fallback must not be logged as two lines that each name the catalogue;
    // that would make this count 2.
    EXPECT_EQ(logs.count("sectionConfig"), 1) << "one message: " << logs.all();
  }
}

TEST_F(LevelCatalogue, AMissingCatalogueIsLoggedAndLeavesNoSections) {
  std::filesystem::remove(assets.dir() / "LevelConfig" / "sectionConfig.txt");
  eng::LogCapture logs;
  // Calls reload() directly because catalogue() would write the file again. A file that is absent
  // gets no fallback, in contrast to one with unusable content.
  LM::reload();
  EXPECT_EQ(LM::getSectionCount(), 0);
  EXPECT_TRUE(logs.contains("LevelConfig/sectionConfig", eng::LogLevel::Error));
}

TEST_F(LevelCatalogue, StarTotalsComeFromTheStoreAndFollowStarUpdates) {
  // Written before the catalogue is loaded, so the totals have to be picked up from the store on
  // load: 3 + 2 + 0 + 1 = 6 for section 1, and 8 with the 2 of section 0.
  for (int l = 0; l < 4; ++l) PrefManager::setStar(1, l, std::vector<int>{3, 2, 0, 1}[l]);
  PrefManager::setStar(0, 0, 2);
  catalogue(
      "{\"name\": \"a\", \"sceneName\": [1, 2]}\n"
      "{\"name\": \"b\", \"sceneName\": [1, 2, 3, 4]}\n");
  EXPECT_EQ(LM::getSection(1).totalStars, 12);
  EXPECT_EQ(LM::getSection(1).starGeted, 6);
  EXPECT_EQ(LM::totalStarGeted(), 8);
  EXPECT_EQ(LM::totalStars(), 18);

  // The win dialog stores 3 stars for the level that had 1, then publishes.
  PrefManager::setStar(1, 3, 3);
  EXPECT_EQ(LM::totalStarGeted(), 8) << "totals move only with STARS_UPDATE";
  MessageManager::instance().Publish(MessageManager::Event::STARS_UPDATE, 1);
  // The section is recounted, not added to: 3 + 2 + 0 + 3 = 8, whereas adding the new 3 to the old
  // 6 would give 9.
  EXPECT_EQ(LM::getSection(1).starGeted, 8);
  EXPECT_EQ(LM::totalStarGeted(), 10);
  EXPECT_THROW(LM::onStarUpdate(2), std::out_of_range);
}

TEST_F(LevelCatalogue, SectionLookupsAndLevelNumbers) {
  catalogue(
      "{\"name\": \"a\", \"sceneName\": [1, 2, 3]}\n"
      "{\"name\": \"b\", \"sceneName\": [5, 6]}\n");
  // An index equal to the section count yields the first section instead of failing.
  EXPECT_EQ(LM::getSection(LM::getSectionCount()).name, "a");
  EXPECT_EQ(LM::getSection(1).name, "b");
  EXPECT_EQ(LM::getLevelCountBeforeSection(0), 0);
  EXPECT_EQ(LM::getLevelCountBeforeSection(1), 3);
  LM::sectionIndex() = 1;
  LM::levelIndex() = 1;
  // Level names run on across sections: 3 levels before section 1, plus index 1, plus 1 gives 5.
  // The scene number at that position is 6, so the two can't be confused here.
  EXPECT_EQ(LM::getLevelName(), "5");
  LM::sectionIndex() = 2;
  // The current section is strict where getSection is lenient: the same index 2 returned "a"
  // above.
  EXPECT_THROW(LM::getCurrentSection(), std::out_of_range);
}

TEST_F(LevelCatalogue, PlayCountsRepeatsOfTheSameLevelAndClampsPastTheEnd) {
  catalogue(
      "{\"name\": \"a\", \"sceneName\": [1, 2, 3]}\n"
      "{\"name\": \"b\", \"sceneName\": [1]}\n");
  levelScenes();
  LM::sectionIndex() = 0;
  LM::levelIndex() = 1;
  std::vector<int> counts;
  for (int i = 0; i < 3; ++i) {
    LM::playGame();
    // Read right after playGame, so the first play of a level counts as 0 and only repeats raise
    // it.
    counts.push_back(LM::sameLevelCount());
    EXPECT_EQ(loaded(), "a_2");
  }
  EXPECT_EQ(counts, (std::vector<int>{0, 1, 2}));
  LM::levelIndex() = 0;
  LM::playGame();
  EXPECT_EQ(LM::sameLevelCount(), 0);
  EXPECT_EQ(loaded(), "a_1");

  LM::levelIndex() = 7;
  LM::playGame();
  // The clamped value is written back to the shared index, so later steps start from the real last
  // level, not from 7.
  EXPECT_EQ(LM::levelIndex(), 2);
  EXPECT_EQ(loaded(), "a_3");
}

// One starting state and the level that continuing must choose. The star count has an effect only
// when passSection0 is set.
struct ContinueCase {
  const char* name;
  int starsPerLevelOfSection0;  // section 0 fully passed with this many stars a level
  bool passSection0;
  int wantSection;
  int wantLevel;
  const char* wantScene;
};

class LevelContinue : public LevelCatalogue, public testing::WithParamInterface<ContinueCase> {};

TEST_P(LevelContinue, PicksTheSectionAndItsFirstUnpassedLevel) {
  const ContinueCase& c = GetParam();
  // Section 0 has 4 levels; section 1 needs 10 stars.
  catalogue(
      "{\"unlockStarCount\": 0, \"name\": \"a\", \"sceneName\": [1, 2, 3, 4]}\n"
      "{\"unlockStarCount\": 10, \"name\": \"b\", \"sceneName\": [1, 2, 3]}\n"
      "{\"unlockStarCount\": 50, \"name\": \"c\", \"sceneName\": [1, 2]}\n");
  levelScenes();
  // passAll also publishes the star update; without it the held total would stay at 0 and section
  // 1, which needs 10, would look locked.
  if (c.passSection0) passAll(0, c.starsPerLevelOfSection0);
  LM::continueGamePlay();
  EXPECT_EQ(LM::sectionIndex(), c.wantSection);
  EXPECT_EQ(LM::levelIndex(), c.wantLevel);
  EXPECT_EQ(loaded(), c.wantScene);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelContinue,
    testing::Values(ContinueCase{"FreshStore", 0, false, 0, 0, "a_1"},
                    // 12 stars held, section 0 done, section 1 untouched: on into section 1.
                    ContinueCase{"TwelveStars", 3, true, 1, 0, "b_1"},
                    // 8 stars: section 1 stays shut, and the passed section replays its last level.
                    ContinueCase{"EightStars", 2, true, 0, 3, "a_4"}),
    [](const testing::TestParamInfo<ContinueCase>& i) { return std::string(i.param.name); });

TEST_F(LevelCatalogue, ContinueStaysInASectionThatHasPassedLevels) {
  catalogue(
      "{\"unlockStarCount\": 0, \"name\": \"a\", \"sceneName\": [1, 2]}\n"
      "{\"unlockStarCount\": 0, \"name\": \"b\", \"sceneName\": [1, 2, 3]}\n");
  // Two of three levels are passed in section 1 and none in section 0, so a search that stopped at
  // the first unfinished section would wrongly give 0.
  PrefManager::setUnlockLevel(1, 2);  // played into section 1 (let in earlier)
  EXPECT_EQ(LM::getContinueSectionIndex(), 1);
  EXPECT_EQ(LM::sectionIndex(), 1) << "the choice is stored";
}

TEST_F(LevelCatalogue, NextPlaysOnWithinASection) {
  catalogue("{\"name\": \"a\", \"sceneName\": [1, 2, 3]}\n");
  levelScenes();
  LM::levelIndex() = 1;
  LM::playNext();
  EXPECT_EQ(LM::levelIndex(), 2);
  EXPECT_EQ(loaded(), "a_3");
}

TEST_F(LevelCatalogue, NextAfterTheLastLevelOfTheLastSectionGoesToTheSectionMap) {
  catalogue(
      "{\"name\": \"a\", \"sceneName\": [1]}\n"
      "{\"name\": \"b\", \"sceneName\": [1, 2]}\n");
  levelScenes();
  LM::sectionIndex() = 1;
  LM::levelIndex() = 1;
  LM::playNext();
  EXPECT_EQ(loaded(), "Section");
  // No section follows, so there is nothing to unlock and the map opens without the tip.
  EXPECT_FALSE(SectionController::showStarUnlockTip());
}

TEST_F(LevelCatalogue, NextIntoASectionOpenedByStars) {
  catalogue(
      "{\"unlockStarCount\": 0, \"name\": \"a\", \"sceneName\": [1, 2]}\n"
      "{\"unlockStarCount\": 3, \"name\": \"b\", \"sceneName\": [1]}\n"
      "{\"unlockStarCount\": 6, \"name\": \"c\", \"sceneName\": [1]}\n");
  levelScenes();
  // Two levels at 2 stars: enough for "b", which needs 3, but not for "c", which needs 6.
  passAll(0, 2);  // 4 stars
  PrefManager::setLastSectionUnlocked(0);
  LM::sectionIndex() = 0;
  LM::levelIndex() = 1;
  LM::playNext();
  EXPECT_EQ(LM::sectionIndex(), 1);
  EXPECT_EQ(LM::levelIndex(), 0);
  // Entering the next section moves the record along with it, from 0 to 1.
  EXPECT_EQ(PrefManager::getLastSectionUnlocked(), 1);
  EXPECT_EQ(loaded(), "b_1");
}

TEST_F(LevelCatalogue, NextIntoALockedSectionEntersItOnlyFromTheLastSectionEntered) {
  catalogue(
      "{\"unlockStarCount\": 0, \"name\": \"a\", \"sceneName\": [1]}\n"
      "{\"unlockStarCount\": 0, \"name\": \"b\", \"sceneName\": [1]}\n"
      "{\"unlockStarCount\": 90, \"name\": \"c\", \"sceneName\": [1]}\n");
  levelScenes();

  // Section 1 was entered in sequence: finishing it enters section 2 without the stars.
  PrefManager::setLastSectionUnlocked(1);
  // No stars are held against the 90 that "c" asks for, so what lets the player in is that the
  // section being left equals the recorded one.
  LM::sectionIndex() = 1;
  LM::levelIndex() = 0;
  LM::playNext();
  EXPECT_EQ(loaded(), "c_1");
  EXPECT_EQ(PrefManager::getLastSectionUnlocked(), 2);
  EXPECT_FALSE(SectionController::showStarUnlockTip());

  // Replaying section 1 after the record moved back to section 0 (the tip's video can
  // lower it): the section map opens with the unlock tip, pointed at section 2.
  PrefManager::setLastSectionUnlocked(0);
  // Both indices are set again because the first playNext moved them to section 2.
  LM::sectionIndex() = 1;
  LM::levelIndex() = 0;
  LM::playNext();
  EXPECT_EQ(loaded(), "Section");
  EXPECT_TRUE(SectionController::showStarUnlockTip());
  EXPECT_EQ(LM::sectionIndex(), 2);
  EXPECT_EQ(LM::levelIndex(), 0);
  // Being shown the tip is not entering: the index points at section 2, but the record stays where
  // it was.
  EXPECT_EQ(PrefManager::getLastSectionUnlocked(), 0);
}

}  // namespace
}  // namespace douse
