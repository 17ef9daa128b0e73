// The fail dialog: it says why the level was lost, stores nothing, and its video button opens the
// lottery for free or, once the first spin is used and prizes are not free, for a watched video.

#include "dialogs/dialog_fail.h"

#include "ads/ads_manager.h"
#include "core/pref_manager.h"
#include "core/session.h"
#include "level/level_manager.h"
#include "level_dialogs_fixture.h"

namespace douse {
namespace {

// Opens the shipped lose dialog, presses its controls and reads the texts, active flags and stored
// progress that result. A press on the video button reaches the lottery directly or through
// AdsManager, where adCallType holds the event a video was asked for until the fake platform
// completes or skips it. The lottery itself is the fixture's plain dialog here, so a test
// recognises it by its kind alone. Closing takes time, so the tests let half a second run after
// Close before they expect a handle to be empty or open the next dialog.
class FailDialog : public level_dialog_testing::LevelDialogTest {
 protected:
  // The cast gives null when nothing opened or the dialog has another class. Callers keep the
  // result in a Ref, which reads false once the dialog is gone, where a raw pointer would dangle.
  DialogFail* openFail() { return dynamic_cast<DialogFail*>(open(DialogType::lose).get()); }
  // Looks through the whole list, not just the top, so a second lottery hidden under the first
  // would be counted too. Closing dialogs can still be listed for a while and are left out, so the
  // count drops right after a close.
  int lotteries() const {
    int n = 0;
    for (const auto& d : controller->dialogs)
      if (d && d->dialogType == DialogType::lottery && !d->isClosing()) ++n;
    return n;
  }
};

TEST_F(FailDialog, ShowsTheTitleAndStarTotalAndStoresNothing) {
  PrefManager::setStar(0, 0, 2);
  PrefManager::setUnlockLevel(0, 1);
  LevelManager::reload();
  LevelManager::sectionIndex() = 1;
  LevelManager::levelIndex() = 1;
  // A known running scale, so that the 0 below is the dialog's doing and the 1 at the end is a
  // value it gave back.
  eng::Time::setTimeScale(1);
  eng::Ref<DialogFail> d = openFail();
  ASSERT_TRUE(d);
  // Numbering runs on across sections: the fixture's first section has 3 levels, so section 1,
  // level 1 is 3 + 1 + 1 = 5.
  EXPECT_EQ(textOf(d.get(), "Panel/Header/Title"), "Level 5");
  // The fixture's catalogue has 3 + 3 + 2 = 8 levels of 3 stars each, 24 in all, of which 2 are
  // stored.
  EXPECT_EQ(textOf(d.get(), "Panel/StarTotal/Count"), "2/24");
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0);
  // Leaves by the back key instead of a button; the frame delivers the key and the half second
  // lets the dialog finish closing.
  eng::Input::injectBack();
  frames(1);
  seconds(0.5);
  EXPECT_FALSE(d);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  EXPECT_EQ(PrefManager::getStar(0, 0), 2);
  EXPECT_EQ(PrefManager::getStar(1, 1), 0);
  EXPECT_EQ(PrefManager::getUnlockLevel(0), 1);
  EXPECT_EQ(PrefManager::getUnlockLevel(1), 0);
  EXPECT_EQ(PrefManager::getLevelPassed(), 0);
}

TEST_F(FailDialog, SaysWhyTheLevelWasLostInThePlayersLanguage) {
  struct Case {
    LossReason reason;
    const char* language;
    const char* says;
  };
  for (const Case& c : {Case{LossReason::FuseBurntOut, "English", "The fuse burnt out."},
                        Case{LossReason::FellOut, "English", "He fell out of the level."},
                        Case{LossReason::BlownUp, "English", "He was blown up."},
                        Case{LossReason::Stuck, "English", "He got stuck."},
                        Case{LossReason::FellOut, "German", "Er ist aus dem Level gefallen."},
                        Case{LossReason::Stuck, "Japanese", "動けなくなってしまった。"}}) {
    SCOPED_TRACE(c.says);
    LocalizationManager::Instance().setLanguage(c.language);
    // Set before the dialog opens, like the language, because the text is checked as it stands
    // after opening.
    Session::get().lossReason = c.reason;
    eng::Ref<DialogFail> d = openFail();
    ASSERT_TRUE(d);
    EXPECT_EQ(textOf(d.get(), "Panel/Reason"), c.says);
    d->Close();
    seconds(0.5);
  }
}

TEST_F(FailDialog, TheVideoButtonOpensTheLotteryFreeOrForAVideo) {
  struct Case {
    int freePrize;
    bool lotteryUsed;
    bool free;  // the press opens the lottery at once, without a video
  };
  // A press is free when freePrize is 1 or the lottery is still unused; just the last case, 0 and
  // used, asks for a video.
  for (Case c :
       {Case{1, false, true}, Case{1, true, true}, Case{0, false, true}, Case{0, true, false}}) {
    SCOPED_TRACE(testing::Message() << "freePrize " << c.freePrize << " used " << c.lotteryUsed);
    // The second case stores the used flag; left in place, it would turn the third case, which
    // needs an unused lottery, into a paid one.
    store().deleteAll();
    setFreePrize(c.freePrize);
    if (c.lotteryUsed) PrefManager::setLotteryUsed();
    // The call type is shared state, so it is cleared to make EMPTY after a free press mean that
    // this press asked for no video.
    AdsManager::adCallType() = MessageManager::Event::EMPTY;
    eng::Ref<DialogFail> d = openFail();
    ASSERT_TRUE(d);
    // Read before the press, since a free press with freePrize 0 itself turns the icon on.
    EXPECT_EQ(part(d.get(), "Panel/Video/AdIcon")->activeSelf(), !c.free);
    press(d.get(), "Panel/Video");
    EXPECT_EQ(lotteries(), c.free ? 1 : 0);
    EXPECT_EQ(AdsManager::adCallType(),
              c.free ? MessageManager::Event::EMPTY : MessageManager::Event::ADS_LOTTERY);
    if (!c.free) {
      ads.complete();
      frames(1);
      EXPECT_EQ(lotteries(), 1) << "the watched video opens the lottery";
      EXPECT_EQ(top()->dialogType, DialogType::lottery);
    }
    controller->CloseCurrentDialog();  // the lottery
    d->Close();
    seconds(0.5);
  }
}

TEST_F(FailDialog, TheFirstFreePressSwitchesToVideoModeForLaterPressesAndDialogs) {
  setFreePrize(0);
  eng::Ref<DialogFail> d = openFail();
  press(d.get(), "Panel/Video");
  EXPECT_EQ(lotteries(), 1);
  EXPECT_TRUE(PrefManager::isLotteryUsed());
  EXPECT_TRUE(part(d.get(), "Panel/Video/AdIcon")->activeSelf());
  EXPECT_EQ(AdsManager::adCallType(), MessageManager::Event::EMPTY)
      << "the free press asks no video";

  // A video watched from the lottery above (its own spin) opens no second lottery.
  AdsManager::ShowRewardVideoAd(MessageManager::Event::ADS_LOTTERY);
  // The lottery opened by the free press is still listed and makes up the 1; another one would
  // give 2.
  ads.complete();
  frames(1);
  EXPECT_EQ(lotteries(), 1);

  controller->CloseCurrentDialog();
  frames(1);
  ASSERT_EQ(top(), d.get());
  press(d.get(), "Panel/Video");
  EXPECT_EQ(lotteries(), 0);
  EXPECT_EQ(AdsManager::adCallType(), MessageManager::Event::ADS_LOTTERY);
  ads.skip();
  frames(1);
  EXPECT_EQ(lotteries(), 0) << "a skipped video opens nothing";
  d->Close();
  seconds(0.5);

  // A new dialog that has seen no press: the stored used flag alone must put it in video mode.
  eng::Ref<DialogFail> next = openFail();
  EXPECT_TRUE(part(next.get(), "Panel/Video/AdIcon")->activeSelf()) << "opens in video mode";
  press(next.get(), "Panel/Video");
  EXPECT_EQ(AdsManager::adCallType(), MessageManager::Event::ADS_LOTTERY);
  // Closes while the video is still pending; the handle must be empty before the video completes,
  // or a living dialog could answer it.
  next->Close();
  seconds(0.5);
  ASSERT_FALSE(next);
  ads.complete();  // watched after the dialog closed: nothing is left to open the lottery
  frames(1);
  EXPECT_EQ(lotteries(), 0);
}

TEST_F(FailDialog, ThePointingHandShowsOncePerInstallation) {
  eng::Ref<DialogFail> d = openFail();
  EXPECT_TRUE(part(d.get(), "Panel/Video/Hand")->activeSelf());
  // Already stored on opening, before any press, so a player who never presses the button does not
  // see the hand again either.
  EXPECT_TRUE(PrefManager::isWinHandShowed());
  press(d.get(), "Panel/Video");
  EXPECT_FALSE(part(d.get(), "Panel/Video/Hand")->activeSelf()) << "the press hides it";
  controller->CloseCurrentDialog();
  d->Close();
  seconds(0.5);
  // A fresh dialog, so the hidden hand comes from the stored flag and not from the press on the
  // earlier one.
  eng::Ref<DialogFail> again = openFail();
  EXPECT_FALSE(part(again.get(), "Panel/Video/Hand")->activeSelf());
}

}  // namespace
}  // namespace douse
