// The character dialog as shipped: the list's order, each item kind's unlock rule, coins
// paid once, videos counted once, and the promoted skin granted once.

#include "skins/dialog_charactor.h"

#include <gtest/gtest.h>

#include "platform/ui/rect_transform.h"

#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "core/message_manager.h"
#include "core/time_util.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "skins/charactor_item.h"
#include "skins/dialog_man_unlock.h"
#include "skins/skin_dialog_fixture.h"

namespace douse {
namespace {

using Event = MessageManager::Event;

// These tests open the skin list from the shipped templates, tap its items and check the result in
// both the stored preferences and the item's visible state. Taps may lead on to an unlock dialog,
// the shop or a video, and the fake ad platform decides when a video ends. The open list is kept
// in `dialog`, through which items are looked up by skin id, so a list must be opened before any
// lookup and items looked up again after it is reopened. A derived fixture adds a running
// promotion, whose area in the list and separate offer dialog react to the same event.
class CharactorDialog : public skins_testing::SkinDialogTest {
 protected:
  // Remembers the list even after other dialogs open above it, so child() and item() go on reading
  // the list and not the top dialog.
  Dialog* openList() { return dialog = open(DialogType::charactor, "click"); }
  // Searches the children of the open list and returns null for an unknown id. The pointer belongs
  // to that list and must not be kept once it closes.
  CharactorItemBase* item(const std::string& id) {
    for (eng::GameObject* o : child(dialog, "Panel/Content/Items")->children())
      if (auto* c = o->getComponent<CharactorItemBase>(); c && c->manID == id) return c;
    return nullptr;
  }
  std::string text(CharactorItemBase* i, const std::string& path) {
    return i->gameObject()->findChild(path)->getComponent<eng::Text>()->text;
  }
  // Counts through the controller's whole collection, not just the top dialog, so a second
  // announcement hidden under the first is found too. Empty entries are skipped.
  int unlockDialogs() const {
    int n = 0;
    for (const auto& d : controller->dialogs)
      if (d && d->dialogType == DialogType::manUnlock) ++n;
    return n;
  }
  Dialog* dialog = nullptr;
};

TEST_F(CharactorDialog, ListsUnlockedSkinsFirstInCatalogueOrder) {
  // Unlocked in the order 8, 5 on purpose: the list must show 5 before 8, by catalogue order and
  // not by time of unlocking.
  PrefManager::unlockMan("8");
  PrefManager::unlockMan("5");
  ASSERT_NE(openList(), nullptr);
  std::vector<std::string> ids;
  for (eng::GameObject* o : child(dialog, "Panel/Content/Items")->children())
    ids.push_back(o->getComponent<CharactorItemBase>()->manID);
  EXPECT_EQ(ids, (std::vector<std::string>{"0", "5", "8", "1", "2", "3", "4", "6", "7"}));
  // Each kind from its own template; the promoted skin is sold as a coin item.
  EXPECT_NE(dynamic_cast<CharactorItemLevel*>(item("3")), nullptr);
  EXPECT_NE(dynamic_cast<CharactorItemVideo*>(item("5")), nullptr);
  EXPECT_NE(dynamic_cast<CharactorItemCoin*>(item("6")), nullptr);
  EXPECT_EQ(text(item("6"), "Locked/Price/Amount"), "8000");
  EXPECT_TRUE(shown(item("0")->inUseObj.get()));
  EXPECT_TRUE(shown(item("8")->unlockedObj.get()));
  EXPECT_TRUE(shown(item("1")->lockedObj.get()));
}

TEST_F(CharactorDialog, ACoinSkinIsPaidOnceOrSendsThePlayerToTheShop) {
  struct Case {
    int coins;
    int coinsAfter;
    bool unlocks;
  };
  // The skin costs 2000: 1500 coins are too few and stay untouched, while 5000 leave 3000. The
  // failing case comes first because the other one leaves the skin unlocked and worn.
  for (const Case c : {Case{1500, 1500, false}, Case{5000, 3000, true}}) {
    SCOPED_TRACE(c.coins);
    PrefManager::setCoin(c.coins);
    ASSERT_NE(openList(), nullptr);
    CharactorItemBase* skin = item("1");
    tap(skin->gameObject());
    EXPECT_EQ(PrefManager::getCoin(), c.coinsAfter);
    EXPECT_EQ(skin->isLocked(), !c.unlocks);
    if (c.unlocks) {
      EXPECT_TRUE(controller->isTopDialog(DialogType::manUnlock));
      EXPECT_EQ(DialogManUnlock::unlockManID(), "1");
      EXPECT_TRUE(shown(skin->unlockedObj.get()));
      EXPECT_EQ(PrefManager::getManStyle(), "0") << "not worn until tapped again";
      // A second tap wears it and pays nothing.
      seconds(0.5);
      // The unlock dialog is on top of the list, so it is dismissed before the item is tapped
      // again. "Later" also leaves the worn skin as it was, which makes the second tap the one
      // that changes it.
      tap(controller->current->gameObject()->findChild("Panel/Later"));
      seconds(0.5);
      tap(skin->gameObject());
      EXPECT_EQ(PrefManager::getManStyle(), "1");
      EXPECT_EQ(PrefManager::getCoin(), c.coinsAfter);
      EXPECT_TRUE(shown(skin->inUseObj.get()));
      EXPECT_FALSE(shown(item("0")->inUseObj.get()));
    } else {
      // The shop is told why it was opened, through `from`.
      ASSERT_TRUE(controller->isTopDialog(DialogType::shop));
      EXPECT_EQ(controller->current->from, "NoCoins");
    }
    // The list lies under the shop or the unlock dialog, so closing runs until no dialog is
    // current and the next case starts clean.
    while (controller->current) {
      controller->CloseCurrentDialog();
      seconds(0.5);
    }
  }
}

TEST_F(CharactorDialog, LevelSkinShowsProgressAndUnlocksOnlyAtItsGoal) {
  // Skin 3 needs 10 levels, so 7 gives the label "7/10" and a fill of 0.7.
  PrefManager::setLevelPassed(7);
  ASSERT_NE(openList(), nullptr);
  CharactorItemBase* skin = item("3");
  EXPECT_EQ(text(skin, "Locked/Count"), "7/10");
  EXPECT_FLOAT_EQ(skin->gameObject()
                      ->findChild("Locked/FillBack/Fill")
                      ->getComponent<eng::Image>()
                      ->fillAmount(),
                  0.7f);
  tap(skin->gameObject());
  EXPECT_TRUE(skin->isLocked());
  EXPECT_EQ(controller->current.get(), dialog) << "nothing opens below the goal";

  controller->CloseCurrentDialog();
  seconds(0.5);
  // Past the goal the label stops at "10/10". Only the stored count is set, without the event for
  // a passed level, so the skin is still locked until the tap unlocks it.
  PrefManager::setLevelPassed(25);
  ASSERT_NE(openList(), nullptr);
  // The earlier pointer belonged to the list that was closed, so the item is fetched from the new
  // one.
  skin = item("3");
  EXPECT_EQ(text(skin, "Locked/Count"), "10/10");
  tap(skin->gameObject());
  EXPECT_FALSE(skin->isLocked());
  EXPECT_EQ(PrefManager::getUnlockedMan(), (std::vector<std::string>{"0", "3"}));
  EXPECT_TRUE(controller->isTopDialog(DialogType::manUnlock));
}

TEST_F(CharactorDialog, EachWatchedVideoCountsOnceAndTheGoalUnlocksWithoutAVideo) {
  ASSERT_NE(openList(), nullptr);
  CharactorItemBase* skin = item("5");
  // Counts the videos started so far, from the calls recorded by the fake platform.
  auto shows = [&] {
    int n = 0;
    for (const auto& call : ads.calls) n += call == "show";
    return n;
  };
  // The goal is two videos. Each tap only starts one and the count moves once it completes; even
  // the second leaves the skin locked until another tap.
  for (int watched = 1; watched <= 2; ++watched) {
    tap(skin->gameObject());
    EXPECT_EQ(AdsManager::adCallType(), Event::ADS_CHARACTOR_ITEM_VIDEO);
    EXPECT_TRUE(skin->isLocked());
    ads.complete();
    frames(1);
    EXPECT_EQ(PrefManager::getVideoWatchedCount(), watched);
    EXPECT_EQ(text(skin, "Locked/Count"), std::to_string(watched) + "/2");
  }
  ads.skip();  // nothing pending: changes nothing
  EXPECT_EQ(PrefManager::getVideoWatchedCount(), 2);
  // Taken just before the tap, so the comparison shows whether that tap alone started a video.
  const int before = shows();
  tap(skin->gameObject());
  EXPECT_EQ(shows(), before) << "the goal is met: no video";
  EXPECT_FALSE(skin->isLocked());
  EXPECT_TRUE(controller->isTopDialog(DialogType::manUnlock));
}

TEST_F(CharactorDialog, AVideoFinishedAfterTheDialogClosedCountsNothing) {
  ASSERT_NE(openList(), nullptr);
  tap(item("5")->gameObject());
  ASSERT_EQ(AdsManager::adCallType(), Event::ADS_CHARACTOR_ITEM_VIDEO);
  // The list goes while its video is still pending, so the completion below finds no item to count
  // it and the stored count stays 0.
  controller->CloseCurrentDialog();
  seconds(0.5);
  ASSERT_FALSE(controller->current);
  ads.complete();
  EXPECT_EQ(PrefManager::getVideoWatchedCount(), 0);
}

// Adds a promotion that has begun but not yet been shown. A test that needs the area visible must
// set the show count to 1 before opening the list.
class PromotedSkin : public CharactorDialog {
 protected:
  PromotedSkin() {
    PrefManager::setManPromoteBeginTime();  // the offer runs from now
  }
  eng::GameObject* area() { return child(dialog, "Panel/Content/Promote"); }
};

// The space between the coin bar and what comes under it (the area, else the skins): the
// same either way, so that a hidden area leaves no empty band.
float gapUnderCoins(Dialog* d, eng::GameObject* area) {
  // Uses the area's own active flag to choose what to measure against: the area when it is on,
  // otherwise the skins that take its place.
  eng::GameObject* below =
      area->activeSelf() ? area : d->gameObject()->findChild("Panel/Content/Items");
  // World y grows upwards, so `y` is the lower edge of the coin bar and yMax() the upper edge of
  // what lies below it.
  float coinsBottom =
      eng::RectTransform::on(d->gameObject()->findChild("Panel/Coins")).worldRect().y;
  return coinsBottom - eng::RectTransform::on(below).worldRect().yMax();
}

TEST_F(PromotedSkin, TheAreaShowsOnlyOnceTheOfferHasBeenShownAndLeavesNoBandWhenHidden) {
  ASSERT_NE(openList(), nullptr);
  EXPECT_FALSE(shown(area())) << "show count 0";
  // Both measures are taken while the area is hidden and kept as plain numbers, because that list
  // is closed before the other state is opened.
  float hiddenGap = gapUnderCoins(dialog, area());
  float hiddenHeight = eng::RectTransform::on(child(dialog, "Panel")).size().y;
  controller->CloseCurrentDialog();
  seconds(0.5);
  PrefManager::setManPromoteShowCount(1);
  ASSERT_NE(openList(), nullptr);
  EXPECT_TRUE(shown(area()));
  EXPECT_NEAR(gapUnderCoins(dialog, area()), hiddenGap, 2);
  EXPECT_LT(hiddenHeight, eng::RectTransform::on(child(dialog, "Panel")).size().y - 150)
      << "the panel is shorter without the area";
  const std::string left = area()->findChild("Offer/Time/Value")->getComponent<eng::Text>()->text;
  // 72 hours is the full run of the offer. The label may already have ticked once by the time it
  // is read, so one second less is accepted.
  EXPECT_TRUE(left == "72:00:00" || left == "71:59:59") << left;
}

TEST_F(PromotedSkin, BuyingItWithCoinsClosesTheOfferAndAnnouncesItOnce) {
  PrefManager::setManPromoteShowCount(1);
  // Exactly the price of skin 6, so a single purchase leaves 0.
  PrefManager::setCoin(8000);
  ASSERT_NE(openList(), nullptr);
  tap(item("6")->gameObject());
  EXPECT_EQ(PrefManager::getCoin(), 0);
  EXPECT_TRUE(PrefManager::isPromoteManUnlocked());
  EXPECT_FALSE(shown(area()));
  EXPECT_EQ(unlockDialogs(), 1) << "the panel must not announce it a second time";
}

TEST_F(PromotedSkin, TheVideoGrantsItOnceToEveryOpenOffer) {
  PrefManager::setManPromoteShowCount(1);
  // More than the price of 8000, so a tap that still sold the skin after the grant would succeed
  // and leave 1000 instead of 9000.
  PrefManager::setCoin(9000);
  ASSERT_NE(openList(), nullptr);
  // Opened over the list, so that the list's promotion area and this dialog both hear the one
  // event.
  Dialog* offer = open(DialogType::limitedSkin, "Auto");
  ASSERT_NE(offer, nullptr);
  tap(child(offer, "Panel/Offer/Video"));
  ASSERT_EQ(AdsManager::adCallType(), Event::MAN_PROMOTE_COIN_UNLOCK);
  ads.complete();
  frames(2);
  EXPECT_TRUE(PrefManager::isPromoteManUnlocked());
  EXPECT_EQ(unlockDialogs(), 1) << "two panels heard it; one grant";
  EXPECT_TRUE(offer->isClosing()) << "the limited offer closes itself";
  EXPECT_FALSE(shown(area()));
  // The list knows at once: the item sells nothing any more.
  while (controller->current.get() != dialog) {
    controller->CloseCurrentDialog();
    seconds(0.5);
  }
  // The same list is still open, so the item must have refreshed itself without being rebuilt.
  EXPECT_FALSE(item("6")->isLocked());
  tap(item("6")->gameObject());
  EXPECT_EQ(PrefManager::getCoin(), 9000);
  EXPECT_EQ(PrefManager::getManStyle(), "6");
}

TEST(CharactorItemPromoteTop, TimeLeftReadsHoursMinutesSeconds) {
  struct Case {
    int seconds;
    const char* text;
  };
  // 3725 s is 1 h, 2 min and 5 s. Hours run past 24 instead of turning into days, so 259200 s
  // reads 72:00:00, and a negative time reads as zero.
  for (const Case c : {Case{259200, "72:00:00"}, Case{3725, "01:02:05"}, Case{59, "00:00:59"},
                       Case{0, "00:00:00"}, Case{-5, "00:00:00"}})
    EXPECT_EQ(CharactorItemPromoteTop::formatTimeLeft(c.seconds), c.text) << c.seconds;
}

TEST_F(PromotedSkin, TheCountdownEndsWithoutShowingZero) {
  PrefManager::setManPromoteShowCount(1);
  ASSERT_NE(openList(), nullptr);
  auto* panel = area()->findChild("Offer")->getComponent<CharactorItemPromoteTop>();
  // The row around the time text is what gets hidden, not the text itself, so the text can still
  // be read afterwards.
  eng::GameObject* row = panel->timeLeft->gameObject()->parent();
  // Shortens the countdown to 2 s. After 1.5 s it shows one second left, and 3 s later it has run
  // out: the row is hidden and the text keeps its last value.
  panel->timeLeftValue = 2;
  seconds(1.5);
  EXPECT_TRUE(row->activeSelf());
  EXPECT_EQ(panel->timeLeft->text, "00:00:01");
  seconds(3);
  EXPECT_FALSE(row->activeSelf()) << "no time left: the time row goes, no 00:00:00";
  EXPECT_EQ(panel->timeLeft->text, "00:00:01");
  EXPECT_LT(panel->timeLeftValue, 0);
}

}  // namespace
}  // namespace douse
