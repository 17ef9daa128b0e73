// The home screen offers the daily reward a moment after it opens, while it is due, and shows
// the promoted skin's shortcut while that offer runs.

#include <gtest/gtest.h>

#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "core/time_util.h"
#include "menus/home_controller.h"
#include "menus/menu_fixture.h"
#include "skins/man_style_manager.h"

namespace douse {
namespace {

class HomeDailyOffer : public menu_testing::MenuTest {
 protected:
  HomeDailyOffer() {
    // Two sections: the catalogue outlives the test, and later ones may look at section 1.
    catalogue(
        "{\"name\": \"a\", \"sceneName\": [1]}\n"
        "{\"name\": \"b\", \"sceneName\": [1]}\n");
    assets.write("Scenes/Home.json", R"({"objects": [
      {"name": "Home", "components": {"HomeController": {"enableSound": false, "promoteMan": "Promote"}}},
      {"name": "Promote", "active": false},
      {"template": "T/DialogController"}]})");
    // With a dialog controller of its own, so that an offer outliving the home screen shows.
    assets.write("Scenes/Section.json", R"({"objects": [{"template": "T/DialogController"}]})");
    TimeUtil::setClockForTesting([] { return int64_t(1700000000000); });
  }
};

TEST_F(HomeDailyOffer, ADueRewardIsShownOverWhateverShowsAfterTheDelay) {
  enter("Home");
  DialogController::instance->ShowDialog(DialogType::shop, DialogShow::OVER_CURRENT, "click");
  seconds(0.1);
  ASSERT_NE(topDialog(), nullptr);
  EXPECT_EQ(topDialog()->dialogType, DialogType::shop) << "not before 0.2 s";
  seconds(0.15);
  ASSERT_NE(topDialog(), nullptr);
  EXPECT_EQ(topDialog()->dialogType, DialogType::dailyReward);
  EXPECT_EQ(DialogController::instance->dialogs.size(), 2u) << "over the shop, not in its place";
}

TEST_F(HomeDailyOffer, NothingIsOfferedWhenNotDueOrWhenTheScreenIsLeftFirst) {
  PrefManager::setLastDailyRewardClaim();  // claimed just now
  enter("Home");
  seconds(0.5);
  EXPECT_EQ(topDialog(), nullptr);

  store().deleteKey("LastDailyRewardClaim");  // due again
  enter("Home");
  enter("Section");
  seconds(0.5);
  EXPECT_EQ(topDialog(), nullptr);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "Section");
}

TEST_F(HomeDailyOffer, ADailySpinLeftUnturnedIsOfferedAgainWithoutAnotherClaim) {
  PrefManager::setLastDailyRewardClaim();  // the day is claimed: no daily reward is due
  PrefManager::setDailySpinOwed(true);     // but the game closed before its wheel turned
  enter("Home");
  seconds(0.3);
  ASSERT_NE(topDialog(), nullptr);
  EXPECT_EQ(topDialog()->dialogType, DialogType::lottery);
  EXPECT_EQ(topDialog()->from, "dialyReward") << "the free spin";
}

TEST_F(HomeDailyOffer, ThePromotedSkinShortcutShowsOnlyWhileItsOfferRuns) {
  PrefManager::setLastDailyRewardClaim();  // no daily reward in the way
  const int64_t now = 1700000000;
  struct Case {
    const char* name;
    int shownByWins;   // how often a win dialog has offered the skin
    int64_t stampAgo;  // seconds since the offer began
    bool unlocked;     // the promoted skin already owned
    bool shortcut;
  } cases[] = {
      {"never offered by a win", 0, 0, false, false},
      {"offered, running", 1, 0, false, true},
      {"offered, 1 s left", 1, 259199, false, true},
      {"offered, no time left", 1, 259200, false, false},
      {"offered, expired", 1, 259201, false, false},
      {"offered, already owned", 1, 0, true, false},
  };
  for (const Case& c : cases) {
    store().deleteKey("unlockedMans");
    PrefManager::setManPromoteShowCount(c.shownByWins);
    store().setInt("ManPromoteBeginTime", static_cast<int32_t>(now - c.stampAgo));
    if (c.unlocked) PrefManager::unlockMan(ManStyleManager::instance().getPromoteMan()->manID);
    enter("Home");
    frames(2);
    eng::GameObject* promote = testing_support::sceneObject("Promote");
    ASSERT_NE(promote, nullptr) << c.name;
    EXPECT_EQ(promote->activeSelf(), c.shortcut) << c.name;
  }
  // Bought while the home screen shows: the shortcut goes at once.
  store().deleteKey("unlockedMans");
  store().setInt("ManPromoteBeginTime", static_cast<int32_t>(now));
  enter("Home");
  frames(2);
  ASSERT_TRUE(testing_support::sceneObject("Promote")->activeSelf());
  MessageManager::instance().Publish(MessageManager::Event::MAN_PROMOTE_COIN_UNLOCK);
  EXPECT_FALSE(testing_support::sceneObject("Promote")->activeSelf());
}

}  // namespace
}  // namespace douse
