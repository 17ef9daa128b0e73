// The daily reward: when it is due, how the days are drawn, and that each claim pays once.

#include <gtest/gtest.h>

#include <string>

#include "ads/ads_manager.h"
#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "rewards/dialog_daily_reward.h"
#include "rewards/dialog_lottery.h"
#include "rewards/rewards_fixture.h"
#include "skins/dialog_man_unlock.h"

namespace douse {
namespace {

// Opens the daily reward dialog at a chosen place in its round of 16 days, presses its buttons and
// checks what was paid and what was saved. The saved claim count is the place in the round: 0
// means day 1 is next, and a claim at 15 leads back to 0. Coin days pay at once or triple after a
// video, whose end arrives as a message; a lottery day hands over to the wheel, and a skin day
// unlocks a skin. The tests set the clock and the count first, then open the dialog.
class DailyReward : public rewards_testing::RewardsTest {
 protected:
  DialogDailyReward* openDaily() {
    // Null when what opened is not the daily dialog.
    return dynamic_cast<DialogDailyReward*>(open(DialogType::dailyReward));
  }
  static std::vector<DailyRewardItem*> days(DialogDailyReward* d) {
    return d->group->getComponentsInChildren<DailyRewardItem>(true);
  }
};

TEST_F(DailyReward, IsDueFromTwentyFourHoursAfterTheLastClaim) {
  EXPECT_TRUE(DialogDailyReward::isShouldShow()) << "a fresh store is due at once";
  setHours(1000);
  // Stamps the claim with the current clock, so the clock has to be set first.
  PrefManager::setLastDailyRewardClaim();
  struct Case {
    double later;
    bool due;
  };
  for (Case c : {Case{0, false}, Case{23.9, false}, Case{24.0, true}, Case{100, true}}) {
    // Counted from the claim and not from the case before. Exactly 24 hours is already due.
    setHours(1000 + c.later);
    EXPECT_EQ(DialogDailyReward::isShouldShow(), c.due) << c.later << " hours later";
  }
}

TEST_F(DailyReward, AFreshStoreClaimsDayOneAndTheDialogClosesAfterItsDelay) {
  DialogDailyReward* d = openDaily();
  ASSERT_NE(d, nullptr);
  std::vector<DailyRewardItem*> items = days(d);
  ASSERT_EQ(items.size(), 16u);
  for (DailyRewardItem* item : items) {
    const std::string want =
        item->index == 0 ? "Dialogs/Art/DailyToday" : "Dialogs/Art/DailyFuture";
    EXPECT_EQ(item->bg->sprite.path(), want) << "day " << item->index + 1;
    EXPECT_EQ(item->day->text, "Day " + std::to_string(item->index + 1));
  }
  EXPECT_EQ(items[15]->valueObj->getComponent<eng::Text>()->text, "10000");
  // A coin day offers a plain and a video claim under Btn1; Btn2 is the single claim of lottery
  // and skin days.
  EXPECT_TRUE(shown(d, "Panel/Btn1/Video"));
  EXPECT_FALSE(shown(d, "Panel/Btn2"));

  // Moved while the dialog is open, so the time saved below proves to be that of the claim and not
  // of the opening.
  setHours(600000.5);
  EXPECT_FALSE(items[0]->tick->activeSelf());
  tap(child(d, "Panel/Btn1/Claim"));
  EXPECT_EQ(PrefManager::getCoin(), 100);
  // Day one is ticked off and coins fly from it towards the coin display.
  EXPECT_TRUE(items[0]->tick->activeSelf());
  EXPECT_EQ(items[0]->bg->sprite.path(), "Dialogs/Art/DailyClaimed");
  auto flying = [&] {
    int n = 0;
    for (eng::GameObject* c : d->gameObject()->children()) n += c->name() == "FlyingCoin";
    return n;
  };
  EXPECT_GT(flying(), 3);
  EXPECT_EQ(PrefManager::getDailyRewardClaimCount(), 1);
  EXPECT_DOUBLE_EQ(PrefManager::getLastDailyRewardClaim(), 600000.5);
  EXPECT_FALSE(DialogDailyReward::isShouldShow());
  EXPECT_FALSE(d->claim1->interactable);
  EXPECT_FALSE(d->video->interactable);

  // Pressed again and a video finishing late: nothing more.
  d->onClaim();
  // The direct call and this message both bypass the disabled buttons, so the dialog itself has to
  // refuse a second payment.
  MessageManager::instance().Publish(MessageManager::Event::ADS_DAILY_REWARD);
  EXPECT_EQ(PrefManager::getCoin(), 100);
  EXPECT_EQ(PrefManager::getDailyRewardClaimCount(), 1);

  // The two waits add up to 0.7 and 0.9 s, on either side of the 0.8 s delay.
  seconds(0.7);
  EXPECT_EQ(flying(), 0) << "they have landed before the dialog closes";
  EXPECT_FALSE(d->isClosing()) << "closes 0.8 s (real time) after the claim";
  seconds(0.2);
  EXPECT_TRUE(d->isClosing());
  seconds(0.5);
  EXPECT_FALSE(controller->IsDialogShowing());
  MessageManager::instance().Publish(MessageManager::Event::ADS_DAILY_REWARD);
  EXPECT_EQ(PrefManager::getCoin(), 100) << "a video after the dialog is gone pays nothing";
}

TEST_F(DailyReward, CoinDaysPayTheirAmountOrTripleThroughTheVideo) {
  struct Case {
    int position;
    bool video;
    int coins;
    int next;
  };
  // Video amounts are three times the plain ones: day 1 gives 100 or 300, day 16 gives 10000 or
  // 30000. Position 15 is the last, so its next is 0.
  for (Case c : {Case{0, true, 300, 1}, Case{2, false, 300, 3}, Case{14, true, 15000, 15},
                 Case{15, false, 10000, 0}, Case{15, true, 30000, 0}}) {
    // Coins carry over from case to case unless they are cleared.
    PrefManager::setCoin(0);
    PrefManager::setDailyRewardClaimCount(c.position);
    DialogDailyReward* d = openDaily();
    ASSERT_NE(d, nullptr);
    if (c.video) {
      tap(child(d, "Panel/Btn1/Video"));
      // The ad must be running for this reward before it completes, or its message would belong to
      // something else.
      ASSERT_EQ(AdsManager::adCallType(), MessageManager::Event::ADS_DAILY_REWARD);
      ads.complete();
    } else {
      tap(child(d, "Panel/Btn1/Claim"));
    }
    EXPECT_EQ(PrefManager::getCoin(), c.coins) << "position " << c.position;
    EXPECT_EQ(PrefManager::getDailyRewardClaimCount(), c.next) << "position " << c.position;
    // Long enough for the closing delay and the closing itself, so the next case opens a new
    // dialog.
    seconds(1.5);
    ASSERT_FALSE(controller->IsDialogShowing());
  }
}

TEST_F(DailyReward, ASkippedVideoPaysNothingAndTheClaimStaysOpen) {
  DialogDailyReward* d = openDaily();
  tap(child(d, "Panel/Btn1/Video"));
  ads.skip();
  EXPECT_EQ(PrefManager::getCoin(), 0);
  EXPECT_TRUE(d->claim1->interactable);
  // The plain claim still pays its single amount after the skipped video.
  tap(child(d, "Panel/Btn1/Claim"));
  EXPECT_EQ(PrefManager::getCoin(), 100);
}

TEST_F(DailyReward, ClaimedDaysAreDimmedAndTickedAndTodayStandsOut) {
  // Two claims made: days 1 and 2 (index 0 and 1) are past, index 2 is today and the rest lie
  // ahead.
  PrefManager::setDailyRewardClaimCount(2);
  DialogDailyReward* d = openDaily();
  for (DailyRewardItem* item : days(d)) {
    float alpha = item->index < 2 ? 0.3f : 1.0f;
    for (const auto& img : item->imgs) EXPECT_FLOAT_EQ(img->color.a, alpha) << item->index;
    for (const auto& txt : item->txts) EXPECT_FLOAT_EQ(txt->color.a, alpha) << item->index;
    const char* want = item->index < 2    ? "Dialogs/Art/DailyClaimed"
                       : item->index == 2 ? "Dialogs/Art/DailyToday"
                                          : "Dialogs/Art/DailyFuture";
    EXPECT_EQ(item->bg->sprite.path(), want) << item->index;
    EXPECT_EQ(item->tick->activeSelf(), item->index < 2) << item->index;
  }
}

TEST_F(DailyReward, ALotteryDayOpensTheWheelInItsPlaceWithAFreeSpin) {
  setFreePrize(1);
  PrefManager::setLotteryUsed();  // a result dialog's wheel would ask for a video now
  PrefManager::setDailyRewardClaimCount(3);
  DialogDailyReward* d = openDaily();
  EXPECT_FALSE(shown(d, "Panel/Btn1"));
  ASSERT_TRUE(shown(d, "Panel/Btn2/Claim"));
  tap(child(d, "Panel/Btn2/Claim"));
  // The day counts as claimed on the press, before the wheel has turned.
  EXPECT_EQ(PrefManager::getDailyRewardClaimCount(), 4);
  EXPECT_EQ(PrefManager::getCoin(), 0);
  frames(30);
  auto* wheel = dynamic_cast<DialogLottery*>(controller->current.get());
  ASSERT_NE(wheel, nullptr);
  // The odd spelling is the actual value that marks the daily spin; the home screen's offer is
  // tested against the same string.
  EXPECT_EQ(wheel->from, "dialyReward");
  EXPECT_EQ(controller->dialogs.size(), 1u) << "the daily dialog was replaced";
  EXPECT_TRUE(shown(wheel, "Panel/Spin"));
  EXPECT_FALSE(shown(wheel, "Panel/SpinVideo"));
  // The spin is owed from the claim on, in its transaction, until the wheel pays.
  EXPECT_TRUE(PrefManager::isDailySpinOwed());
  tap(child(wheel, "Panel/Spin"));
  // If the game closes while the wheel turns, the spin is still owed and the home screen can offer
  // it again.
  EXPECT_TRUE(PrefManager::isDailySpinOwed()) << "not before the wheel stops";
  seconds(DialogLottery::kSpinSeconds + 0.1);
  EXPECT_FALSE(PrefManager::isDailySpinOwed());
}

TEST_F(DailyReward, ASkinDayGivesTheNextDailySkinAndShowsIt) {
  // Gives the catalogue a daily skin that is not yet owned, for the dialog to pick.
  ManStyleManager::instance().typeConfig.push_back(ManConfig("12", ManConfig::TYPE_DAILY, 0));
  PrefManager::setDailyRewardClaimCount(1);
  // A dialog whose table has a skin day at position 1.
  Dialog* made = controller->GetDialog(DialogType::dailyReward, "");
  auto* d = dynamic_cast<DialogDailyReward*>(made);
  ASSERT_NE(d, nullptr);
  // Changed between making and showing the dialog; the skin's id is then found in values[1] once
  // it shows.
  d->types[1] = DialogDailyReward::MAN;
  controller->ShowDialog(d, DialogShow::OVER_CURRENT);
  frames(30);
  EXPECT_EQ(d->values[1], "12");
  ASSERT_TRUE(shown(d, "Panel/Btn2/Claim"));
  tap(child(d, "Panel/Btn2/Claim"));
  std::vector<std::string> owned = PrefManager::getUnlockedMan();
  // Skin "0" is owned from the start, so "12" is the only one added.
  EXPECT_EQ(owned, (std::vector<std::string>{"0", "12"}));
  EXPECT_EQ(DialogManUnlock::unlockManID(), "12");
  EXPECT_EQ(topType(), DialogType::manUnlock);
  EXPECT_EQ(PrefManager::getDailyRewardClaimCount(), 2);
  EXPECT_EQ(PrefManager::getCoin(), 0);
}

}  // namespace
}  // namespace douse
