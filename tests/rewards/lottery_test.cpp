// The prize wheel and the triple offer: which slot a spin stops on, where the wheel art puts
// it, what each prize pays, and that a wheel and a triple offer pay once each.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>

#include "ads/ads_manager.h"
#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "platform/ui/text.h"
#include "rewards/dialog_lottery.h"
#include "rewards/dialog_lottery_tripple.h"
#include "rewards/rewards_fixture.h"
#include "skins/dialog_man_unlock.h"

namespace douse {
namespace {

// These tests run the wheel and its triple offer as real dialogs and read the outcome from stored
// coins, the spin counter and what is on screen. Draws queued in the fixture stand in for the
// random source, so a test fixes its draws and preferences, opens a wheel, spins it and then
// compares slot and payment. A prize either goes straight into the coins or opens a second dialog
// on top of the wheel, which then does the paying. Loops that open several wheels close every
// dialog before the next round.
class Lottery : public rewards_testing::RewardsTest {
 protected:
  // Replaces the wheel's random source with one bound to this fixture's queue. With the queue
  // empty it returns 50, which is the first draw of slot 4.
  Lottery() {
    DialogLottery::randomForTesting() = [this] {
      int r = draws.empty() ? 50 : draws.front();
      if (!draws.empty()) draws.pop_front();
      return r;
    };
  }

  // Returns null when the dialog on top is not a wheel. Passing "dialyReward" as `from` keeps the
  // free spin button even on a wheel already used with free prize status 1, so tests that call
  // pastTheScript() open the wheel that way before calling spin().
  DialogLottery* openWheel(const std::string& from = "") {
    return dynamic_cast<DialogLottery*>(open(DialogType::lottery, from));
  }
  /// Spins the wheel through its free button and lets it stop.
  void spin(DialogLottery* wheel) {
    // A failed ASSERT here leaves only this helper; the calling test carries on.
    ASSERT_TRUE(shown(wheel, "Panel/Spin"));
    EXPECT_TRUE(shown(wheel, "Panel/Close")) << "the wheel can be left before a spin";
    EXPECT_FALSE(shown(wheel, "Panel/Result"));
    tap(child(wheel, "Panel/Spin"));
    EXPECT_FALSE(shown(wheel, "Panel/Later")) << "hidden while the wheel turns";
    EXPECT_FALSE(shown(wheel, "Panel/Close")) << "a spin is never left unpaid";
    // The margin of 0.1 s carries the clock past the stop, and the 30 frames then give a dialog
    // opened by the prize time to finish its opening animation.
    seconds(DialogLottery::kSpinSeconds + 0.1);
    frames(30);
    EXPECT_TRUE(shown(wheel, "Panel/Close"));
  }
  // A hidden result gives "(not shown)" instead of its text, so a stale amount left in a hidden
  // label can't pass for a shown prize.
  static std::string result(DialogLottery* wheel) {
    eng::GameObject* r = child(wheel, "Panel/Result");
    if (!r || !r->activeInHierarchy()) return "(not shown)";
    return child(wheel, "Panel/Result/Amount")->getComponent<eng::Text>()->text;
  }
  // Null unless the triple offer is the top dialog, so this also tells whether a spin made an
  // offer.
  DialogLotteryTripple* triple() const {
    return dynamic_cast<DialogLotteryTripple*>(controller->current.get());
  }
  /// The spin counter as it stands after the two scripted spins.
  static void pastTheScript() {
    // A count of 2 ends the scripted prizes, so the next spin obeys `draws`.
    PrefManager::setLotteryCount(2);
    PrefManager::setLotteryUsed();
  }

  std::deque<int> draws;
};

TEST_F(Lottery, TheFirstTwoSpinsAreScripted) {
  // The script must win over these: it gives slots 4 and 6, where the draws would give slot 0
  // twice.
  draws = {0, 0};  // the draw would say slot 0 both times
  DialogLottery* wheel = openWheel();
  spin(wheel);
  EXPECT_EQ(wheel->target(), 4);
  // Slot 4 is worth 700 here and in the drawn spins, but only the scripted first spin pays it
  // directly; a later draw of slot 4 offers it tripled.
  EXPECT_EQ(PrefManager::getCoin(), 700) << "the first prize is paid at once";
  EXPECT_EQ(result(wheel), "+700");
  EXPECT_EQ(PrefManager::getLotteryCount(), 1);
  EXPECT_TRUE(PrefManager::isLotteryUsed());
  EXPECT_TRUE(shown(wheel, "Panel/Later"));
  EXPECT_EQ(topType(), DialogType::lottery);
  tap(child(wheel, "Panel/Later"));
  seconds(0.5);
  ASSERT_FALSE(controller->IsDialogShowing());

  wheel = openWheel("dialyReward");
  spin(wheel);
  EXPECT_EQ(wheel->target(), 6);
  ASSERT_NE(triple(), nullptr) << "1000 is offered tripled";
  EXPECT_EQ(triple()->coins, 1000);
  EXPECT_EQ(PrefManager::getCoin(), 700) << "the triple offer pays, not the wheel";
  EXPECT_EQ(PrefManager::getLotteryCount(), 1) << "the spin is stored when its prize is";
  EXPECT_TRUE(shown(wheel, "Panel/Later"));
  triple()->onClaim();
  EXPECT_EQ(PrefManager::getCoin(), 1700);
  EXPECT_EQ(PrefManager::getLotteryCount(), 2);
}

TEST_F(Lottery, LaterSpinsFollowTheDraw) {
  // In each case one of `paidAtOnce` and `offered` is zero, so their sum is the prize on the
  // label. For r = 64 that is 0 + 700: "+700" on the wheel, no coins yet, and a triple offer of
  // 700.
  struct Case {
    int r, slot, paidAtOnce, offered;
  };
  // The draws sit mostly on slot borders: 9 is the last for slot 0 and 10 the first for slot 1, 34
  // and 35 part slots 2 and 3, and 72 and 73 part slots 5 and 6.
  for (Case c : {Case{0, 0, 200, 0}, Case{9, 0, 200, 0}, Case{10, 1, 300, 0}, Case{34, 2, 400, 0},
                 Case{35, 3, 0, 500}, Case{64, 4, 0, 700}, Case{72, 5, 100, 0},
                 Case{73, 6, 0, 1000}, Case{99, 7, 0, 1200}}) {
    // Counter and coins are set afresh in each round, so the coins read after the spin are that
    // round's payment alone.
    pastTheScript();
    PrefManager::setCoin(0);
    draws = {c.r};
    DialogLottery* wheel = openWheel("dialyReward");
    spin(wheel);
    EXPECT_EQ(wheel->target(), c.slot) << "r = " << c.r;
    EXPECT_EQ(PrefManager::getCoin(), c.paidAtOnce) << "r = " << c.r;
    // The counter stays at 2 even when the prize was paid at once: spins after the script do not
    // raise it.
    EXPECT_EQ(PrefManager::getLotteryCount(), 2);
    std::string prize = std::to_string(c.paidAtOnce + c.offered);
    EXPECT_EQ(result(wheel), prize.insert(0, 1, '+')) << "r = " << c.r;
    if (c.offered) {
      ASSERT_NE(triple(), nullptr) << "r = " << c.r;
      EXPECT_EQ(triple()->coins, c.offered);
      EXPECT_EQ(child(triple(), "Panel/Prize/Amount")->getComponent<eng::Text>()->text,
                std::to_string(c.offered));
      // The offer lies on top of the wheel, so it goes first, and the half second lets its closing
      // finish.
      triple()->Close();
      seconds(0.5);
    }
    wheel->Close();
    seconds(0.5);
    ASSERT_FALSE(controller->IsDialogShowing()) << "r = " << c.r;
  }
}

TEST_F(Lottery, TheWheelArtPutsTheDrawnSlotUnderThePointer) {
  // The inclusive upper end of each slot's range of draws. Slot 0 takes 0 to 9, slot 1 takes 10 to
  // 24, and so on to slot 7 with 88 to 99.
  const int lastDrawOfSlot[8] = {9, 24, 34, 49, 64, 72, 87, 99};
  for (int slot = 0; slot < 8; ++slot) {
    pastTheScript();
    draws = {lastDrawOfSlot[slot]};
    DialogLottery* wheel = openWheel("dialyReward");
    eng::GameObject* disk = wheel->lottery.get();
    spin(wheel);
    // The angle check below relies on this slot. Slot 0 ends at -1822.5 degrees and slot 7 at
    // -1800 - 337.5 = -2137.5.
    ASSERT_EQ(wheel->target(), slot);
    // Five whole turns and then the slot's own angle, not the short way round.
    EXPECT_NEAR(disk->transform().localRotation(), -1800 - (45 * slot + 22.5), 0.01);
    eng::Vec2 centre = eng::RectTransform::on(disk).worldCenter();
    eng::Vec2 label =
        eng::RectTransform::on(disk->findChild("Slot" + std::to_string(slot))).worldCenter();
    eng::Vec2 pointer = eng::RectTransform::on(child(wheel, "Panel/Pointer")).worldCenter();
    // Equal x puts the label straight above or below the centre. That alone would also accept the
    // slot opposite the pointer, which the distance comparison after it rules out.
    EXPECT_NEAR(label.x, centre.x, 1.0) << "slot " << slot;
    EXPECT_NEAR(pointer.x, centre.x, 1.0);
    // The slot sits between the centre and the pointer (screen y grows up or down alike).
    EXPECT_LT(std::abs(pointer.y - label.y), std::abs(pointer.y - centre.y)) << "slot " << slot;
    // Some slots leave a triple offer above the wheel and others do not, so this closes whatever
    // is there until nothing is left.
    while (controller->IsDialogShowing()) {
      controller->CloseCurrentDialog();
      seconds(0.5);
    }
  }
}

TEST_F(Lottery, TheVideoSpinReplacesTheFreeOneOnceTheWheelWasUsed) {
  struct Case {
    int freePrize;
    bool used;
    const char* from;
    bool videoOnly;
  };
  // The video button needs three things together: status 1, a used wheel and an opening other than
  // from the daily reward. Each of the last three cases drops one of them and gets the free spin.
  for (Case c : {Case{1, true, "", true}, Case{1, true, "dialyReward", false},
                 Case{1, false, "", false}, Case{0, true, "", false}}) {
    setFreePrize(c.freePrize);
    if (c.used)
      PrefManager::setLotteryUsed();
    else
      store().deleteKey("LotteryUsed");
    DialogLottery* wheel = openWheel(c.from);
    std::string what = std::to_string(c.freePrize) + (c.used ? " used " : " fresh ") + c.from;
    EXPECT_EQ(shown(wheel, "Panel/SpinVideo"), c.videoOnly) << what;
    EXPECT_EQ(shown(wheel, "Panel/Spin"), !c.videoOnly) << what;
    EXPECT_FALSE(shown(wheel, "Panel/Later")) << what;
    wheel->Close();
    seconds(0.5);
  }
}

TEST_F(Lottery, AWheelSpinsAndPaysOnceWhateverArrivesLate) {
  setFreePrize(1);
  pastTheScript();
  // Two draws of slot 0, so that a second spin accepted by mistake would pay another 200 and show
  // up as 400 coins.
  draws = {0, 0};
  DialogLottery* wheel = openWheel();
  ASSERT_TRUE(shown(wheel, "Panel/SpinVideo"));
  tap(child(wheel, "Panel/SpinVideo"));
  ASSERT_EQ(AdsManager::adCallType(), MessageManager::Event::ADS_LOTTERY);
  ads.complete();
  EXPECT_FALSE(shown(wheel, "Panel/SpinVideo"));
  EXPECT_FALSE(shown(wheel, "Panel/Spin"));
  // The back key waits for the wheel: leaving mid-spin would lose the prize.
  eng::Input::injectBack();
  frames(1);
  EXPECT_FALSE(wheel->isClosing());
  // The same reward event arrives once while the wheel turns and once after it has stopped. Time
  // for a whole spin passes after each, so a restarted wheel would have reached its payment before
  // the coins are read.
  MessageManager::instance().Publish(MessageManager::Event::ADS_LOTTERY);
  seconds(DialogLottery::kSpinSeconds + 0.1);
  MessageManager::instance().Publish(MessageManager::Event::ADS_LOTTERY);
  seconds(DialogLottery::kSpinSeconds + 0.1);
  EXPECT_EQ(PrefManager::getCoin(), 200);
  // Even a repeated completion call on the stopped wheel must leave the coins alone.
  wheel->onSpinComplete(0);
  EXPECT_EQ(PrefManager::getCoin(), 200);
  eng::Input::injectBack();
  frames(1);
  EXPECT_TRUE(wheel->isClosing()) << "the back key closes a stopped wheel";
}

TEST_F(Lottery, ALotterySkinIsTheLastSlotUntilItIsOwned) {
  // Must be in the catalogue before the wheel opens, since the last slot already shows the skin
  // before any spin.
  ManStyleManager::instance().typeConfig.push_back(ManConfig("20", ManConfig::TYPE_LOTTERY, 0));
  pastTheScript();
  draws = {99};
  DialogLottery* wheel = openWheel("dialyReward");
  EXPECT_TRUE(shown(wheel, "Panel/Wheel/Slot7/Skin"));
  EXPECT_FALSE(shown(wheel, "Panel/Wheel/Slot7/Coins"));
  spin(wheel);
  EXPECT_EQ(PrefManager::getUnlockedMan(), (std::vector<std::string>{"0", "20"}));
  EXPECT_EQ(DialogManUnlock::unlockManID(), "20");
  EXPECT_EQ(topType(), DialogType::manUnlock);
  EXPECT_EQ(PrefManager::getCoin(), 0);
  while (controller->IsDialogShowing()) {
    controller->CloseCurrentDialog();
    seconds(0.5);
  }

  // Owned now: the slot is worth 1200 coins, offered tripled.
  draws = {99};
  wheel = openWheel("dialyReward");
  EXPECT_FALSE(shown(wheel, "Panel/Wheel/Slot7/Skin"));
  EXPECT_TRUE(shown(wheel, "Panel/Wheel/Slot7/Coins"));
  spin(wheel);
  ASSERT_NE(triple(), nullptr);
  EXPECT_EQ(triple()->coins, 1200);
}

class TripleOffer : public Lottery {
 protected:
  /// A triple offer for 1000 from a stopped wheel.
  DialogLotteryTripple* offer() {
    // Draw 80 lies in slot 6, whose range is 73 to 87, and that slot offers 1000.
    pastTheScript();
    draws = {80};
    DialogLottery* wheel = openWheel("dialyReward");
    spin(wheel);
    return triple();
  }
};

TEST_F(TripleOffer, PaysOncePlainlyOrTripledAndClosesAsItPays) {
  enum class Take { Claim, Back, Video };
  struct Case {
    Take first;
    int coins;
  };
  // Claim and the back key both pay the plain 1000, so leaving by the back key does not forfeit
  // the prize; the video pays 3 × 1000.
  for (Case c : {Case{Take::Claim, 1000}, Case{Take::Back, 1000}, Case{Take::Video, 3000}}) {
    PrefManager::setCoin(0);
    DialogLotteryTripple* t = offer();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->videoBtn->VideoFrom, MessageManager::Event::ADS_COINS_TRIPPLE_LOTTERY);
    switch (c.first) {
      case Take::Claim:
        tap(child(t, "Panel/Claim"));
        break;
      case Take::Back:
        eng::Input::injectBack();
        frames(1);
        break;
      case Take::Video:
        tap(child(t, "Panel/Video"));
        ASSERT_EQ(AdsManager::adCallType(), MessageManager::Event::ADS_COINS_TRIPPLE_LOTTERY);
        ads.complete();
        break;
    }
    EXPECT_TRUE(t->isClosing());
    EXPECT_EQ(PrefManager::getCoin(), c.coins);
    // During its closing animation and after it is gone, nothing more is paid.
    MessageManager::instance().Publish(MessageManager::Event::ADS_COINS_TRIPPLE_LOTTERY);
    // The last use of `t`: it is still closing here, while after the half second below only the
    // published event is tried.
    t->onClaim();
    seconds(0.5);
    MessageManager::instance().Publish(MessageManager::Event::ADS_COINS_TRIPPLE_LOTTERY);
    EXPECT_EQ(PrefManager::getCoin(), c.coins);
    EXPECT_EQ(topType(), DialogType::lottery) << "the stopped wheel is back on top";
    controller->CloseCurrentDialog();
    seconds(0.5);
  }
}

// A skipped video neither pays nor uses up the offer, so the plain claim must still pay its 1000.
TEST_F(TripleOffer, ASkippedVideoLeavesTheOfferOpen) {
  DialogLotteryTripple* t = offer();
  ASSERT_NE(t, nullptr);
  tap(child(t, "Panel/Video"));
  ads.skip();
  EXPECT_FALSE(t->isClosing());
  EXPECT_EQ(PrefManager::getCoin(), 0);
  tap(child(t, "Panel/Claim"));
  EXPECT_EQ(PrefManager::getCoin(), 1000);
}

}  // namespace
}  // namespace douse
