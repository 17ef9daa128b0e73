// The home screen offers the daily reward a moment after it opens, while it is due.

#include <gtest/gtest.h>

#include "core/pref_manager.h"
#include "core/time_util.h"
#include "menus/home_controller.h"
#include "menus/menu_fixture.h"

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
      {"name": "Home", "components": {"HomeController": {"enableSound": false}}},
      {"template": "T/DialogController"}]})");
    // With a dialog controller of its own, so that an offer outliving the home screen shows.
    assets.write("Scenes/Section.json", R"({"objects": [{"template": "T/DialogController"}]})");
    TimeUtil::setClockForTesting([] { return int64_t(1700000000000); });
  }
  ~HomeDailyOffer() override { TimeUtil::setClockForTesting(nullptr); }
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

}  // namespace
}  // namespace douse
