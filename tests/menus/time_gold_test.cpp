// Time gold: the box fills with the clock from the last claim; claims pay small amounts at
// once and offer half a box or more tripled.

#include "menus/time_gold.h"

#include <gtest/gtest.h>

#include <string>

#include "../dialogs/dialog_fixture.h"
#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "core/time_util.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "rewards/dialog_lottery_tripple.h"

namespace douse {
namespace {

// Sets the clock and the stored time of the last claim, then checks what the panel makes of the
// gap between them. A box spans 432000 s divided by timeGold_count and fills in cycles of 10 s,
// each worth an equal share of timeGold_total / timeGold_count coins. The panel tests choose a
// remote config and a claim time first, then build the panel; to let time pass they raise nowMs
// and run a frame. Coins, stored time and coin messages together show whether a claim paid,
// offered a triple or did nothing.
TEST(TimeGoldText, TimeLeftAndCoins) {
  const std::pair<int64_t, const char*> times[] = {{0, "00:00:00"},       {59, "00:00:59"},
                                                   {35999, "09:59:59"},   {36000, "10:00:00"},
                                                   {432000, "120:00:00"}, {3661, "01:01:01"}};
  // Hours are not folded into days, so 432000 s reads 120:00:00.
  for (const auto& [seconds, text] : times) EXPECT_EQ(TimeGold::formatTimeLeft(seconds), text);
  const std::pair<int, const char*> coins[] = {{0, "0"},       {999, "999"},   {1000, "1.0k"},
                                               {1234, "1.2k"}, {1999, "1.9k"}, {12345, "12.3k"}};
  // The decimal is cut off, not rounded: 1999 gives 1.9k, not 2.0k.
  for (const auto& [n, text] : coins) EXPECT_EQ(TimeGold::formatCoins(n), text);
}

// Holds the clock and the coin message count that the tests share, and supplies the two effect
// templates the panel spawns. Their sorting orders differ from the canvas's, so a test can tell
// the sum from either part.
class TimeGoldPanel : public dialog_testing::ShippedDialogs {
 protected:
  TimeGoldPanel() {
    assets.write("Fx/One.json",
                 R"({"name": "One", "components": {"ParticleSystem": {"sortingOrder": 2}}})");
    assets.write("Fx/Full.json",
                 R"({"name": "Full", "components": {"ParticleSystem": {"sortingOrder": 3}}})");
    // The clock reads nowMs through this fixture, so the destructor has to take it out again; left
    // in place, it would read a destroyed object in the next test.
    TimeUtil::setClockForTesting([this] { return nowMs; });
    MessageManager::instance().Subscribe(MessageManager::Event::COIN_UPDATE,
                                         funsig<>(this, &TimeGoldPanel::onCoins));
  }
  ~TimeGoldPanel() override {
    // Unsubscribes with the same object and method as in the constructor, so no later coin message
    // reaches a fixture that is gone.
    MessageManager::instance().Unsubscribe(MessageManager::Event::COIN_UPDATE,
                                           funsig<>(this, &TimeGoldPanel::onCoins));
    TimeUtil::setClockForTesting(nullptr);
  }
  void onCoins() { ++coinUpdates; }

  // A panel on a canvas of sorting order 40.
  TimeGold* makePanel() {
    enterLevel(0, 0);
    eng::GameObject* canvas = eng::GameObject::create("Ui");
    canvas->addComponent<eng::Canvas>()->sortingOrder = 40;
    eng::GameObject* o = eng::GameObject::create("Gold", canvas);
    auto* g = o->addComponent<TimeGold>();
    g->time = eng::GameObject::create("Time", o)->addComponent<eng::Text>();
    g->value = eng::GameObject::create("Value", o)->addComponent<eng::Text>();
    g->claim = eng::GameObject::create("Claim", o);
    g->shine = eng::GameObject::create("Shine", o);
    g->progress = eng::GameObject::create("Ring", o)->addComponent<eng::Image>();
    g->particalOne = eng::TemplateRef{"Fx/One"};
    g->particalFull = eng::TemplateRef{"Fx/Full"};
    // The frame runs last, after all fields are wired, because the tests read the coin count and
    // texts as soon as this returns.
    frames(1);
    return g;
  }
  // Seconds since the last claim, on the clock of the test.
  void claimedAgo(double seconds) {
    // setTimeGoldBeginTime takes no time and stores the current one, so the clock is moved to the
    // moment of the claim and then put back. A negative value places the claim in the future.
    const int64_t at = nowMs;
    nowMs = at - static_cast<int64_t>(seconds * 1000);
    PrefManager::setTimeGoldBeginTime();
    nowMs = at;
  }
  static int copiesNamed(const char* name) {
    int n = 0;
    // Looks at root objects only, which is where the panel's effects are spawned; children such as
    // those under the canvas are not counted.
    for (eng::GameObject* o : eng::SceneManager::activeScene().roots()) n += o->name() == name;
    return n;
  }

  int64_t nowMs = 1'800'000'000'000;
  int coinUpdates = 0;
};

TEST_F(TimeGoldPanel, AFreshInstallHasAFullBox) {
  remote(R"({"timeGold_total": 500, "timeGold_count": 5})");
  TimeGold* g = makePanel();
  EXPECT_EQ(g->maxTime, 86400);
  EXPECT_NEAR(g->oneCircleAddCoin, 100.0 / 8640, 1e-6);
  EXPECT_EQ(g->time->text, "Full");
  // Coins are rounded up, so 8640 added shares that came out a hair above 100 would show 101.
  EXPECT_EQ(g->value->text, "100") << "a full box holds exactly total / count";
  EXPECT_TRUE(g->shine->activeSelf());
  EXPECT_TRUE(g->claim->activeSelf());
  ASSERT_TRUE(g->fullParitcal);
  // The effect's own order is raised by that of the canvas, which puts it in front of the panel.
  EXPECT_EQ(g->fullParitcal->getComponent<eng::ParticleSystem>()->sortingOrder, 3 + 40);
  frames(3);
  EXPECT_EQ(copiesNamed("Full"), 1) << "one full-box effect, not one per frame";
}

TEST_F(TimeGoldPanel, HalfABoxOrMoreIsOfferedTripledLessIsPaidAtOnce) {
  remote(R"({"timeGold_total": 500, "timeGold_count": 5})");
  struct Case {
    double ago;  // seconds since the last claim
    int coins;
    bool tripled;
  };
  // 8640 cycles of 100/8640 coins: 49 coins after 4233 cycles (48.99...), 50 after 4320.
  const Case cases[] = {{42330, 49, false}, {43200, 50, true}, {86400 * 3, 100, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ago);
    PrefManager::setCoin(0);
    claimedAgo(c.ago);
    TimeGold* g = makePanel();
    ASSERT_EQ(g->coinAdd, c.coins);
    const int updatesBefore = coinUpdates;
    // Read before the claim because the tripled offer must not touch it. The stored time moves
    // only when the triple dialog pays, while the panel's own timeStart restarts at the first
    // press.
    const double storedBefore = PrefManager::getTimeGoldBeginTime();
    g->onClaim();
    if (c.tripled) {
      EXPECT_EQ(PrefManager::getTimeGoldBeginTime(), storedBefore)
          << "an offer not yet taken leaves the stored box as it was";
    }
    g->onClaim();  // a second press finds the box empty
    EXPECT_DOUBLE_EQ(g->timeStart, TimeUtil::GetCurrentTimeInDouble()) << "the box restarts";
    EXPECT_FALSE(g->fullParitcal);
    auto* tripple = dynamic_cast<DialogLotteryTripple*>(top());
    if (c.tripled) {
      ASSERT_NE(tripple, nullptr);
      EXPECT_EQ(tripple->coins, c.coins);
      EXPECT_EQ(tripple->videoFrom, MessageManager::Event::ADS_COINS_TRIPPLE_LOTTERY);
      EXPECT_EQ(PrefManager::getCoin(), 0) << "the triple dialog pays";
      EXPECT_EQ(controller->dialogs.size(), 1u) << "one offer for two presses";
      tripple->onClaim();
      EXPECT_EQ(PrefManager::getCoin(), c.coins);
    } else {
      EXPECT_EQ(tripple, nullptr);
      EXPECT_EQ(PrefManager::getCoin(), c.coins) << "paid once: the second press claims 0";
      // Both presses publish: the first with the coins, the second with a claim of 0.
      EXPECT_EQ(coinUpdates, updatesBefore + 2);
    }
    EXPECT_EQ(g->timeStart, PrefManager::getTimeGoldBeginTime()) << "stored with the coins";
    frames(1);
    EXPECT_EQ(g->value->text, "0");
    EXPECT_FALSE(g->shine->activeSelf());
  }
}

TEST_F(TimeGoldPanel, CyclesWorthLessThanACoinCanAlwaysBeClaimed) {
  remote(R"({"timeGold_total": 500, "timeGold_count": 5})");
  // Without a stored claim the box would count as full, as on a fresh install.
  claimedAgo(0);
  TimeGold* g = makePanel();
  EXPECT_EQ(g->coinAdd, 0);
  EXPECT_TRUE(g->claim->activeSelf());
  g->onClaim();
  EXPECT_EQ(coinUpdates, 1) << "a claim of 0 still publishes";
  EXPECT_EQ(PrefManager::getCoin(), 0);
}

TEST_F(TimeGoldPanel, BigCyclesNeedOneCompleteCycleAndBurstOnEachLaterArrival) {
  // 432000 / 4 = 108000 s a box, 10800 cycles, 27000 / 10800 = 2.5 coins a cycle.
  remote(R"({"timeGold_total": 108000, "timeGold_count": 4})");
  claimedAgo(0);
  TimeGold* g = makePanel();
  EXPECT_FLOAT_EQ(g->oneCircleAddCoin, 2.5f);
  // 9.9 s is 0.99 of a cycle: the ring is nearly round, but no cycle is complete, so there are no
  // coins and no claim button.
  nowMs += 9'900;
  frames(1);
  EXPECT_EQ(g->coinAdd, 0);
  EXPECT_FALSE(g->claim->activeSelf());
  EXPECT_NEAR(g->progress->fillAmount(), 0.99f, 1e-3);
  g->onClaim();
  EXPECT_EQ(coinUpdates, 0) << "nothing to claim before the first cycle";

  nowMs += 200;  // the first cycle completes
  frames(1);
  // One cycle is worth 2.5 coins, rounded up to 3. Two make exactly 5, not 6, so the rounding
  // applies to the total and not to each cycle.
  EXPECT_EQ(g->coinAdd, 3);
  EXPECT_TRUE(g->claim->activeSelf());
  EXPECT_EQ(copiesNamed("One"), 0) << "the first arrival after a claim plays no burst";
  nowMs += 10'000;
  frames(1);
  EXPECT_EQ(g->coinAdd, 5);
  ASSERT_EQ(copiesNamed("One"), 1);
  nowMs += 10'000;
  frames(1);
  EXPECT_EQ(copiesNamed("One"), 2);
  // 107969.9 s are left and the fraction is dropped, which gives 107969, or 108000 - 31.
  EXPECT_EQ(g->time->text, TimeGold::formatTimeLeft(108000 - 31)) << "30.1 s used";
}

TEST_F(TimeGoldPanel, AClockSetBackShowsAnEmptyBox) {
  remote(R"({"timeGold_total": 500, "timeGold_count": 5})");
  claimedAgo(-3600);  // the last claim lies an hour in the future
  TimeGold* g = makePanel();
  EXPECT_EQ(g->timeUsed, 0);
  EXPECT_EQ(g->coinAdd, 0);
  // The time used is held at 0, so a whole box remains; counting the hour ahead would show
  // 25:00:00.
  EXPECT_EQ(g->time->text, "24:00:00");
  EXPECT_FALSE(g->shine->activeSelf());
}

TEST_F(TimeGoldPanel, AnUnusableBoxCountFallsBackToTheDefaults) {
  // Zero cannot divide the span, a negative count gives a negative box, and 50000 gives 8.64 s,
  // less than one 10 s cycle.
  for (const char* count : {"0", "-3", "50000"}) {
    SCOPED_TRACE(count);
    remote(std::string(R"({"timeGold_total": 500, "timeGold_count": )") + count + "}");
    eng::LogCapture logs;
    TimeGold* g = makePanel();
    EXPECT_TRUE(logs.contains("timeGold_count", eng::LogLevel::Error)) << logs.all();
    EXPECT_EQ(g->maxTime, TimeGold::kSpanSeconds / RemoteConfig{}.timeGold_count);
    // 10000 / 12 = 833.3 coins a box, rounded up.
    EXPECT_EQ(g->value->text, "834");
  }
}

}  // namespace
}  // namespace douse
