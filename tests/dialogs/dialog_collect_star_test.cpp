// The star collection dialog between a finish with fewer than three stars and the win
// dialog: declining (or the back key) keeps the stars earned, a watched video makes them
// three.

#include "dialogs/dialog_collect_star.h"

#include "ads/ads_manager.h"
#include "core/pref_manager.h"
#include "level/game_controller.h"
#include "level_dialogs_fixture.h"

namespace douse {
namespace {

class CollectStar : public level_dialog_testing::LevelDialogTest {
 protected:
  // starCount() gives a reference to shared state. It is set before a test opens the dialog and
  // put back to 0 afterwards, so the next test does not inherit it.
  CollectStar() { GameController::starCount() = 1; }
  ~CollectStar() override { GameController::starCount() = 0; }
  // Counts through the controller's whole list, skipping empty entries. Looking at the top dialog
  // alone would miss a second win dialog beneath it.
  int wins() const {
    int n = 0;
    for (const auto& d : controller->dialogs)
      if (d && d->dialogType == DialogType::win) ++n;
    return n;
  }
  // Gives the on state of the stars from left to right, so one earned star reads as true, false,
  // false.
  std::vector<bool> starsShown(Dialog* d) const {
    std::vector<bool> on;
    for (const char* s : {"Panel/Star1/On", "Panel/Star2/On", "Panel/Star3/On"})
      on.push_back(part(d, s)->activeSelf());
    return on;
  }
};

TEST_F(CollectStar, RevealsTheHeadlineAndStarsBeforeTheVideoOffer) {
  eng::Ref<Dialog> d = open(DialogType::collectStar);
  EXPECT_FALSE(part(d.get(), "Panel/Video")->activeSelf());
  // Long enough for the headline and the earned star, yet too short for the video offer.
  seconds(0.3);
  EXPECT_TRUE(part(d.get(), "Panel/Headline")->activeSelf());
  EXPECT_EQ(textOf(d.get(), "Panel/Headline"), "Saved!");
  EXPECT_EQ(starsShown(d.get()), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(part(d.get(), "Panel/Video")->activeSelf()) << "the offer comes after the stars";
  EXPECT_TRUE(part(d.get(), "Panel/Keep")->activeSelf()) << "going on without asks nothing";
  seconds(DialogCollectStar::kRevealSeconds + 0.1);
  EXPECT_TRUE(part(d.get(), "Panel/Video")->activeSelf());
}

TEST_F(CollectStar, DecliningOpensOneWinDialogWithTheStarsEarned) {
  eng::Ref<Dialog> d = open(DialogType::collectStar);
  seconds(DialogCollectStar::kRevealSeconds + 0.1);
  EXPECT_EQ(starsShown(d.get()), (std::vector<bool>{true, false, false}));
  auto* keep = part(d.get(), "Panel/Keep")->getComponent<eng::Button>();
  keep->click();
  // No frame runs between the two clicks, so the dialog is still there to receive the second one
  // and has to ignore it by itself.
  keep->click();  // a second press in the same frame
  EXPECT_EQ(wins(), 0) << "the win dialog follows a moment later";
  seconds(0.1);
  EXPECT_EQ(wins(), 1);
  EXPECT_EQ(topKind(), kind(DialogType::win));
  EXPECT_EQ(GameController::starCount(), 1);
  // Declining leaves this at 0, whereas a watched video sets it to 3.
  EXPECT_EQ(PrefManager::getCollectStarShowCount(), 0);
}

TEST_F(CollectStar, AWatchedVideoMakesThreeStarsOnceAndOpensTheWinDialog) {
  eng::Ref<Dialog> d = open(DialogType::collectStar);
  seconds(DialogCollectStar::kRevealSeconds + 0.1);
  press(d.get(), "Panel/Video");
  // The ad must be asked for under this event, as completing it is what brings the reward to the
  // dialog.
  ASSERT_EQ(AdsManager::adCallType(), MessageManager::Event::ADS_COLLECT_STARS);
  ads.complete();
  // The stars are already three here, before time passes and the win dialog opens.
  EXPECT_EQ(GameController::starCount(), 3);
  EXPECT_EQ(PrefManager::getCollectStarShowCount(), 3);
  // Sends the reward event again without another ad; there must still be just one win dialog.
  MessageManager::instance().Publish(MessageManager::Event::ADS_COLLECT_STARS);  // a second video
  seconds(0.1);
  EXPECT_EQ(wins(), 1);
  EXPECT_EQ(topKind(), kind(DialogType::win));
}

TEST_F(CollectStar, AVideoWatchedAfterDecliningOrClosingPaysNothing) {
  eng::Ref<Dialog> d = open(DialogType::collectStar);
  seconds(DialogCollectStar::kRevealSeconds + 0.1);
  press(d.get(), "Panel/Video");
  // The decline comes first and settles the result, so the ad that completes afterwards leaves the
  // single star as it is.
  press(d.get(), "Panel/Keep");  // declined while the video plays
  ads.complete();
  EXPECT_EQ(GameController::starCount(), 1);
  EXPECT_EQ(PrefManager::getCollectStarShowCount(), 0);
  // Waits well past the usual opening delay, so a second win dialog would have had time to appear.
  seconds(0.5);
  EXPECT_EQ(wins(), 1);
}

TEST_F(CollectStar, TheBackKeyDeclinesLikeTheKeepButton) {
  eng::Ref<Dialog> d = open(DialogType::collectStar);
  eng::Input::injectBack();
  frames(1);
  // This second press must neither open another win dialog nor close the one that follows, which
  // the checks on the count and on the top dialog cover.
  eng::Input::injectBack();  // pressed again while it closes
  frames(1);
  seconds(0.5);
  // The reference turns false once the dialog it points to is gone.
  EXPECT_FALSE(d);
  EXPECT_EQ(wins(), 1) << "the win dialog, which stores the result, follows";
  EXPECT_EQ(topKind(), kind(DialogType::win));
  EXPECT_EQ(GameController::starCount(), 1);
}

}  // namespace
}  // namespace douse
