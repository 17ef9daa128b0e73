// The skin unlock flow: level skins unlocked by the tip manager and shown at the next level
// start (with the progress towards the next one), use now / later, and the store page.

#include "skins/dialog_man_unlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/message_manager.h"
#include "platform/app/web_page.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "skins/man_unlock_tip_manager.h"
#include "skins/skin_dialog_fixture.h"

namespace douse {
namespace {

using Event = MessageManager::Event;
using Ids = std::vector<std::string>;

// These tests follow a skin from its unlocking to the dialog that presents it. A passed level is
// stored and announced, the tip manager unlocks at most one skin for it and queues the id, and a
// later call to showManUnlockTip() opens the dialog for the oldest id in the queue. The dialog
// then shows the way to the next level skin, if there is one, before its buttons appear. Other
// tests open the unlock and limited offer dialogs directly and check what their buttons, their
// closing and repeated events do.
class ManUnlockFlow : public skins_testing::SkinDialogTest {
 protected:
  ManUnlockFlow() {
    eng::GameObject* root = eng::GameObject::create("Root");
    tips = root->addComponent<ManUnlockTipManager>();
    tips->videoFromHint = false;  // as after the first level start
  }
  // Stores the count before publishing, so whoever hears the event can already read the new number
  // of levels.
  void pass(int levels) {
    PrefManager::setLevelPassed(levels);
    MessageManager::instance().Publish(Event::NEW_LEVEL_PASSED);
  }
  // Lets one frame pass before reading the top dialog, and returns null if that is not an unlock
  // dialog.
  DialogManUnlock* shownUnlock() {
    frames(1);
    return dynamic_cast<DialogManUnlock*>(controller->current.get());
  }
  ManUnlockTipManager* tips = nullptr;
};

TEST_F(ManUnlockFlow, TheTenthLevelUnlocksSkinThreeAndPlaysTheWayToSeven) {
  pass(9);
  EXPECT_TRUE(tips->unlockedManShow.empty());
  pass(10);
  EXPECT_EQ(PrefManager::getUnlockedMan(), (Ids{"0", "3"}));
  ASSERT_TRUE(tips->showManUnlockTip());
  DialogManUnlock* d = shownUnlock();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->presentedManID(), "3");
  EXPECT_EQ(d->unlockFrom, DialogManUnlock::FROM_LEVEL);
  // Skin 7 is still ahead, so the buttons stay hidden until its progress has been played.
  EXPECT_FALSE(shown(d->useNowBtn.get()));
  EXPECT_FALSE(shown(d->latterBtn.get()));
  seconds(1.4);
  EXPECT_FALSE(shown(d->levelDesc.get()));
  // The description is still hidden at 1.4 s. These steps, 0.803 s together, bring the dialog to
  // about 2.2 s, when the text is up but the bar has not finished.
  seconds(0.2 + 0.12 + 0.083 + 0.3 + 0.1);
  EXPECT_TRUE(shown(d->levelDesc.get()));
  EXPECT_EQ(d->levelDescTxt->text, "Pass 40 levels to unlock");
  EXPECT_EQ(d->levelProgressTxt->text, "10/40");
  EXPECT_FALSE(shown(d->useNowBtn.get())) << "the buttons wait for the bar";
  // Another 1.05 s, about 3.25 s in all, covers the bar and the buttons' entrance. The bar ends at
  // 10/40 = 0.25, and the scales must have settled at exactly 1.
  seconds(0.25 + 0.5 + 0.3);
  EXPECT_FLOAT_EQ(d->levelProgressImg->fillAmount(), 0.25f);
  ASSERT_TRUE(shown(d->useNowBtn.get()));
  EXPECT_FLOAT_EQ(d->useNowBtn->transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(d->levelDesc->transform().localScale().x, 1);
}

TEST_F(ManUnlockFlow, TheLastLevelSkinShowsItsButtonsAtOnce) {
  // With skin 3 already owned, the event for level 40 goes to skin 7, the last one with a level
  // goal, so no next skin is set.
  PrefManager::unlockMan("3");
  pass(40);
  ASSERT_TRUE(tips->showManUnlockTip());
  DialogManUnlock* d = shownUnlock();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->presentedManID(), "7");
  EXPECT_FALSE(d->nextMan.has_value());
  seconds(3);
  EXPECT_TRUE(shown(d->useNowBtn.get()));
  EXPECT_FALSE(shown(d->levelDesc.get()));
}

TEST_F(ManUnlockFlow, OneSkinPerNewLevelAndOneTipPerLevelStartOldestFirst) {
  // 45 levels meet both goals, 10 and 40, yet each event unlocks one skin: 3 now, 7 with the next
  // level.
  PrefManager::setLevelPassed(45);
  pass(45);
  EXPECT_EQ(PrefManager::getUnlockedMan(), (Ids{"0", "3"}));
  pass(46);
  EXPECT_EQ(PrefManager::getUnlockedMan(), (Ids{"0", "3", "7"}));
  pass(47);
  EXPECT_EQ(tips->unlockedManShow, (Ids{"3", "7"})) << "nothing left to unlock";
  for (const char* id : {"3", "7"}) {
    ASSERT_TRUE(tips->showManUnlockTip());
    DialogManUnlock* d = shownUnlock();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->presentedManID(), id);
    if (std::string(id) == "3") {
      // Longer than the 3.25 s or so that the progress takes. Skin 7 was unlocked before this
      // dialog opened, yet it is still the next goal shown: the label reads 47/40 while the bar
      // stops at 1.
      seconds(3.5);
      EXPECT_EQ(d->levelProgressTxt->text, "47/40") << "not capped";
      EXPECT_FLOAT_EQ(d->levelProgressImg->fillAmount(), 1);
    }
    d->Close();
    seconds(0.5);
  }
  EXPECT_FALSE(tips->showManUnlockTip());
}

TEST_F(ManUnlockFlow, ALevelRestartedForAHintShowsNothingAndKeepsTheQueue) {
  pass(10);
  // The flag holds back a single call: the first showManUnlockTip() returns false and the second
  // shows the skin still waiting in the queue.
  tips->videoFromHint = true;
  EXPECT_FALSE(tips->showManUnlockTip());
  EXPECT_FALSE(controller->current);
  EXPECT_TRUE(tips->showManUnlockTip());
}

TEST_F(ManUnlockFlow, UseNowWearsThePresentedSkinAndLaterKeepsTheOldOne) {
  // "Later" goes first because it must leave skin 0 on; "UseNow" changes the worn skin to 2.
  for (const char* button : {"Panel/Later", "Panel/UseNow"}) {
    SCOPED_TRACE(button);
    PrefManager::unlockMan("2");
    // Written before opening, because the dialog takes the id it presents from here.
    DialogManUnlock::unlockManID() = "2";
    Dialog* d = open(DialogType::manUnlock);
    ASSERT_NE(d, nullptr);
    // Another unlock written meanwhile does not change what this copy puts on.
    DialogManUnlock::unlockManID() = "4";
    tap(child(d, button));
    EXPECT_TRUE(d->isClosing());
    EXPECT_EQ(PrefManager::getManStyle(), std::string(button) == "Panel/UseNow" ? "2" : "0");
    // The manager's current skin and the stored one must agree whichever button was tapped.
    EXPECT_EQ(ManStyleManager::instance().manID, PrefManager::getManStyle());
    seconds(0.5);
  }
}

TEST_F(ManUnlockFlow, FromTheDailyRewardItOpensTheStorePageOnceClosed) {
  std::vector<std::string> opened;
  eng::setWebPageOpenerForTesting([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  // Only the second value leads to the store page, so the two closings together record a single
  // page.
  for (const char* from : {"", "dialyReward"}) {
    Dialog* d = open(DialogType::manUnlock, from);
    ASSERT_NE(d, nullptr);
    d->Close();
    seconds(0.5);
  }
  // The opener writes to the local `opened`, so it is removed before that goes out of scope.
  eng::setWebPageOpenerForTesting(nullptr);
  EXPECT_EQ(opened, (Ids{"https://douse.example/store"}));
}

TEST_F(ManUnlockFlow, TheLimitedOfferClosesWhenThePromotedSkinIsUnlocked) {
  Dialog* d = open(DialogType::limitedSkin, "Auto");
  ASSERT_NE(d, nullptr);
  PrefManager::unlockMan("6");  // bought with coins: the event follows the purchase
  MessageManager::instance().Publish(Event::MAN_PROMOTE_COIN_UNLOCK);
  EXPECT_TRUE(d->isClosing());
  // A repeated event while the dialog is already closing must change nothing: it still goes away,
  // and game time runs at normal speed afterwards.
  MessageManager::instance().Publish(Event::MAN_PROMOTE_COIN_UNLOCK);
  seconds(0.5);
  EXPECT_FALSE(controller->current);
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

}  // namespace
}  // namespace douse
