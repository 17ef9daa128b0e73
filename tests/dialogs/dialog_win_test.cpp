// The win dialog as shipped: the result stored once as it starts, the reveal, the lottery
// button's free and video presses, the promoted-skin offer, interstitial pacing and the
// once-per-version rating question.

#include "dialogs/dialog_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "config/settings.h"
#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "core/scene_anim_cover_manager.h"
#include "dialog_fixture.h"
#include "dialogs/rate_prompt.h"
#include "level/game_controller.h"
#include "platform/app/web_page.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"
#include "platform/ui/text.h"

namespace douse {
namespace {

// Counts the events the win publishes.
struct Events {
  // A count instead of a flag, so that a result published twice for one win shows up as 2.
  int newPassed = 0;
  // Keeps the section of each event in order, so {1} means exactly one update, for section 1, and
  // an empty list means none.
  std::vector<int> starsUpdated;
  void onNew() { ++newPassed; }
  void onStars(int section) { starsUpdated.push_back(section); }
  // The handlers hold this object's address, so it must stay where it is while subscribed; tests
  // create it before showWin to catch events of the dialog's first frame.
  Events() {
    MessageManager::instance().Subscribe(MessageManager::Event::NEW_LEVEL_PASSED,
                                         funsig<>(this, &Events::onNew));
    MessageManager::instance().Subscribe(MessageManager::Event::STARS_UPDATE,
                                         funsig<int>(this, &Events::onStars));
  }
  // Names the same object and methods again to take the handlers out. Left in, the message
  // manager, which outlives this object, would call into destroyed memory at the next win.
  ~Events() {
    MessageManager::instance().Unsubscribe(MessageManager::Event::NEW_LEVEL_PASSED,
                                           funsig<>(this, &Events::onNew));
    MessageManager::instance().Unsubscribe(MessageManager::Event::STARS_UPDATE,
                                           funsig<int>(this, &Events::onStars));
  }
};

// Runs the shipped win dialog with the real lottery, skin and rating dialogs around it.
// `controller` is null until enterLevel has run, so each test enters a level before it calls
// showWin, and stored values or the remote configuration that the dialog reads at its start must
// be set before showWin.
class WinDialog : public dialog_testing::ShippedDialogs {
 protected:
  // Both are state of the whole process: the opener set by a test captures that test's locals, and
  // Settings may hold an address a test put there.
  ~WinDialog() override {
    eng::setWebPageOpenerForTesting(nullptr);
    Settings::reload();
  }
  // The star count goes in first, because the dialog stores the result in the one frame run here.
  // The search covers the whole list, as another dialog, such as the skin offer, may already lie
  // over the win; closing ones are skipped so that an earlier win is not returned. Gives null when
  // no open win dialog is found.
  DialogWin* showWin(int stars) {
    GameController::starCount() = stars;
    controller->ShowDialog(DialogType::win, DialogShow::REPLACE_CURRENT, "");
    frames(1);  // its scene-start step
    for (const auto& d : controller->dialogs)
      if (auto* w = dynamic_cast<DialogWin*>(d.get()); w && !w->isClosing()) return w;
    return nullptr;
  }
  // Compares with exactly 1, so a part still growing or shaking does not count as revealed; an
  // empty handle counts as not shown.
  static bool shownAtFullSize(const eng::Ref<eng::GameObject>& o) {
    return o && o->activeInHierarchy() && o->transform().localScale().x == 1.0f;
  }
  // Counts over the whole call log, so the number keeps growing across wins until a test clears
  // `calls`.
  int interstitials() const {
    int n = 0;
    for (const std::string& c : ads.calls) n += c == "showInterstitial";
    return n;
  }
};

TEST_F(WinDialog, StoresTheResultOnceAsItStarts) {
  struct Case {
    const char* what;
    // For a first pass unlockBefore equals the level index, 2: this is the next level to be
    // passed. With 6 the level is long behind the player and the win is a replay.
    int unlockBefore, starBefore, earned;
    // A first pass moves the unlock from 2 to 3 and the passed count from 4 to 5; a replay changes
    // neither. The stored star is the larger of before and earned, so 3 before and 1 earned stays
    // 3.
    int unlockAfter, passedAfter, newPassed, starAfter;
    // True where the stored star rises; a first pass with no star counts as passed but publishes
    // no star update.
    bool starsPublished;
  };
  // Level 2 of section 1; the player had passed 4 levels before.
  const Case cases[] = {
      {"first pass", 2, 0, 3, 3, 5, 1, 3, true},
      {"replay, better", 6, 1, 3, 6, 4, 0, 3, true},
      {"replay, equal", 6, 3, 3, 6, 4, 0, 3, false},
      {"replay, lower", 6, 3, 1, 6, 4, 0, 3, false},
      {"first pass, no star", 2, 0, 0, 3, 5, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    enterLevel(1, 2);
    // Written after enterLevel and before showWin, so the dialog finds exactly this progress when
    // it stores.
    PrefManager::setUnlockLevel(1, c.unlockBefore);
    PrefManager::setStar(1, 2, c.starBefore);
    PrefManager::setLevelPassed(4);
    Events events;
    DialogWin* win = showWin(c.earned);
    ASSERT_NE(win, nullptr);
    // Stored in the first frame, before the reveal has shown anything.
    EXPECT_FALSE(win->nextBtn->activeInHierarchy());
    EXPECT_EQ(PrefManager::getUnlockLevel(1), c.unlockAfter);
    EXPECT_EQ(PrefManager::getLevelPassed(), c.passedAfter);
    EXPECT_EQ(PrefManager::getStar(1, 2), c.starAfter);
    EXPECT_EQ(events.newPassed, c.newPassed);
    EXPECT_EQ(events.starsUpdated, c.starsPublished ? std::vector<int>{1} : std::vector<int>{});

    // A dialog over it and back (SHOW_PREVIOUS) stores nothing again.
    controller->ShowDialog(DialogType::lottery, DialogShow::OVER_CURRENT, "");
    frames(2);
    controller->CloseCurrentDialog();
    seconds(0.5);
    // The very same dialog must be on top again; a new one would rightly store a second time and
    // spoil the check.
    ASSERT_EQ(top(), win);
    EXPECT_EQ(PrefManager::getLevelPassed(), c.passedAfter);
    EXPECT_EQ(events.newPassed, c.newPassed);
    win->Close();
    seconds(0.5);
  }
}

TEST_F(WinDialog, RevealsTheEarnedStarsThenTheButtons) {
  enterLevel(0, 2);
  DialogWin* win = showWin(0);
  ASSERT_NE(win, nullptr);
  frames(1);
  EXPECT_TRUE(win->headline->activeInHierarchy()) << "the headline first";
  EXPECT_FALSE(win->videoBtn->activeInHierarchy()) << "the button that asks after it";
  seconds(0.55);
  EXPECT_EQ(win->headline->getComponent<eng::Text>()->text, "Saved!");
  // No star to reveal: the lottery button comes next (and is shaking by now).
  EXPECT_TRUE(win->videoBtn->activeInHierarchy());
  // The shake changes the scale from frame to frame, so a lower bound is checked here and not the
  // exact size of 1.
  EXPECT_GT(win->videoBtn->transform().localScale().x, 0.7f);
  for (const auto& s : win->stars) EXPECT_FALSE(s->activeInHierarchy());
  EXPECT_FALSE(win->nextBtn->activeInHierarchy());
  win->Close();
  seconds(0.5);

  DialogWin* second = showWin(3);
  ASSERT_NE(second, nullptr);
  // About the time after which the button was up in the run without stars; now the first star
  // takes that place.
  seconds(0.5);
  EXPECT_TRUE(second->stars[0]->activeInHierarchy());
  EXPECT_FALSE(second->videoBtn->activeInHierarchy()) << "the stars come before the lottery";
  // Long enough for all three stars and every button to finish, which the exact size checks below
  // need.
  seconds(3);
  EXPECT_EQ(second->title->text, "Level 3");
  // The first win earned 0 stars, so the 3 come from this one alone; the total is read from the
  // shipped catalogue to keep the test independent of its size.
  EXPECT_EQ(second->starCountTxt->text, "3/" + std::to_string(LevelManager::totalStars()));
  for (const auto& s : second->stars) EXPECT_TRUE(shownAtFullSize(s));
  for (const auto* b : {&second->videoBtn, &second->timeGold, &second->manBtn, &second->nextBtn,
                        &second->retryBtn, &second->levelBtn})
    EXPECT_TRUE(shownAtFullSize(*b)) << (*b)->name();
  // No promotion has been started in this test, so the character button is shown in its place.
  EXPECT_FALSE(second->promoteBtn->activeInHierarchy());
  EXPECT_EQ(eng::Time::timeScale(), 0) << "the dialog holds the game";
}

TEST_F(WinDialog, ASceneChangeClosesItAndGivesTheGameItsTimeBackFirst) {
  enterLevel(0, 0);
  // enterLevel brings just a dialog controller; the scene change needs the cover manager of this
  // root, which must also survive the load.
  eng::GameObject* root = eng::instantiate(eng::TemplateRef{"Templates/PersistentRoot"});
  ASSERT_NE(root, nullptr);
  eng::SceneManager::dontDestroyOnLoad(root);
  ASSERT_NE(SceneAnimCoverManager::Instance.get(), nullptr);
  // The level button's target has to exist, or the load would have nothing to enter.
  emptyScene("Level");
  eng::Ref<DialogWin> win = showWin(3);
  ASSERT_TRUE(win);
  // One entry per load, so {true} proves two things at once: a single load, and a dialog that was
  // closing with the scale back at 1 before it.
  std::vector<bool> closedBeforeLoad;
  SceneAnimCoverManager::Instance->actionBeforeLoadScene.connect(
      [&] { closedBeforeLoad.push_back(win && win->isClosing() && eng::Time::timeScale() == 1); });
  win->onLevel();
  win->onLevel();  // one press leads on
  ASSERT_TRUE(runUntilScene("Level"));
  EXPECT_EQ(closedBeforeLoad, std::vector<bool>{true});
}

TEST_F(WinDialog, PacesInterstitialsByTheWinsOfTheRun) {
  struct Case {
    int interval;
    std::vector<int> expected;  // interstitials seen after wins 1..6
  };
  // Each list is the running total: an interval of 3 shows one at wins 2, 4 and 6, while 2 and -1
  // show one at each win and 0 shows none.
  const Case cases[] = {
      {3, {0, 1, 1, 2, 2, 3}},
      {2, {1, 2, 3, 4, 5, 6}},
      {0, {0, 0, 0, 0, 0, 0}},
      {-1, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("interval " + std::to_string(c.interval));
    remote("{\"interstitial_level_interval\": " + std::to_string(c.interval) + "}");
    // The count runs on over the whole process; without the reset a case would start in the middle
    // of the previous one's rhythm.
    PrefManager::gameCount() = 0;
    ads.calls.clear();
    enterLevel(0, 0);
    std::vector<int> seen;
    for (int win = 0; win < 6; ++win) {
      DialogWin* d = showWin(3);
      ASSERT_NE(d, nullptr);
      // Read after the dialog's first frame, so the interstitial has to be asked for right at its
      // start.
      seen.push_back(interstitials());
      d->Close();
      seconds(0.5);
    }
    EXPECT_EQ(seen, c.expected);
  }
}

TEST_F(WinDialog, TheLotteryButtonIsFreeOnceThenCostsAVideo) {
  remote(R"({"freePrize_status": 0})");
  enterLevel(0, 0);
  DialogWin* win = showWin(0);
  ASSERT_NE(win, nullptr);
  // With no stars to reveal the lottery button is up by now and can be tapped.
  seconds(0.5);
  EXPECT_TRUE(win->hand->activeInHierarchy()) << "the hand points at it the first time";
  EXPECT_FALSE(win->adIcon->activeInHierarchy());

  tap(win->videoBtn.get());
  EXPECT_TRUE(controller->isTopDialog(DialogType::lottery)) << "the first press is free";
  EXPECT_EQ(AdsManager::adCallType(), MessageManager::Event::EMPTY);
  EXPECT_TRUE(PrefManager::isLotteryUsed());
  // The free press switches the button at once, while the lottery still lies over this dialog.
  EXPECT_TRUE(win->adIcon->activeInHierarchy());
  EXPECT_FALSE(win->hand->activeInHierarchy());
  controller->CloseCurrentDialog();
  seconds(0.5);
  // The win must be on top again, or the next tap would not show that it stays there while waiting
  // for the video.
  ASSERT_EQ(top(), win);

  tap(win->videoBtn.get());
  EXPECT_EQ(top(), win) << "a press in video mode waits for the video";
  EXPECT_EQ(AdsManager::adCallType(), MessageManager::Event::ADS_LOTTERY);
  ads.complete();
  EXPECT_TRUE(controller->isTopDialog(DialogType::lottery)) << "the watched video opens it";
  controller->CloseCurrentDialog();
  seconds(0.5);

  // A video asked for here and watched after the dialog closed opens nothing.
  tap(win->videoBtn.get());
  ASSERT_EQ(AdsManager::adCallType(), MessageManager::Event::ADS_LOTTERY);
  win->Close();
  seconds(0.5);
  ads.complete();
  frames(2);
  EXPECT_FALSE(controller->IsDialogShowing());

  // The next win dialog starts in video mode, and the hand is not shown again.
  DialogWin* next = showWin(0);
  ASSERT_NE(next, nullptr);
  seconds(0.5);
  // Video mode comes from the stored flag here, since nothing has been pressed in this dialog.
  EXPECT_TRUE(next->adIcon->activeInHierarchy());
  EXPECT_FALSE(next->hand->activeInHierarchy());
  tap(next->videoBtn.get());
  EXPECT_EQ(top(), next);
  ads.skip();
  frames(2);
  EXPECT_EQ(top(), next) << "a skipped video opens nothing";
}

TEST_F(WinDialog, WithTheFreePrizeSwitchOnEveryPressIsFree) {
  remote(R"({"freePrize_status": 1})");
  // With the free spin used up, the configuration switch alone can make the presses free.
  PrefManager::setLotteryUsed();
  enterLevel(0, 0);
  DialogWin* win = showWin(0);
  ASSERT_NE(win, nullptr);
  seconds(0.5);
  EXPECT_FALSE(win->adIcon->activeInHierarchy());
  // Two presses, because a single free one would look the same as an unused first spin.
  for (int press = 0; press < 2; ++press) {
    tap(win->videoBtn.get());
    EXPECT_TRUE(controller->isTopDialog(DialogType::lottery)) << press;
    EXPECT_EQ(AdsManager::adCallType(), MessageManager::Event::EMPTY);
    controller->CloseCurrentDialog();
    seconds(0.5);
  }
}

TEST_F(WinDialog, OffersThePromotedSkinAtTheConfiguredLevelsInTurn) {
  remote(R"({"promote_man_level": [5, 12]})");
  PrefManager::setManPromoteBeginTime();
  struct Step {
    int section, level;  // game-wide index = 10 x section + level
    bool offered;
    int countAfter;
  };
  // The show count picks the entry of [5, 12] to wait for. With count 0 that is 5, so index 12
  // offers nothing; 5 then matches and makes the count 1. Now 12 is awaited, so a second 5 passes
  // by and 12 brings the second offer. The index must equal the entry: 12 is past 5 and still
  // gives none.
  const Step steps[] = {{1, 2, false, 0}, {0, 5, true, 1}, {0, 5, false, 1}, {1, 2, true, 2}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.section * 10 + s.level));
    enterLevel(s.section, s.level);
    DialogWin* win = showWin(3);
    ASSERT_NE(win, nullptr);
    // The offer lies over the win dialog, so the top dialog tells whether it was made.
    EXPECT_EQ(controller->isTopDialog(DialogType::limitedSkin), s.offered);
    EXPECT_EQ(PrefManager::getManPromoteShowCount(), s.countAfter);
  }
}

TEST_F(WinDialog, ThePromoteButtonTurnsIntoTheCharacterButtonOnUnlock) {
  PrefManager::setManPromoteBeginTime();
  // One offer already shown, together with the begin time, is what brings up the promote button in
  // the character button's place.
  PrefManager::setManPromoteShowCount(1);
  enterLevel(0, 0);
  DialogWin* win = showWin(0);
  ASSERT_NE(win, nullptr);
  seconds(2);
  EXPECT_TRUE(shownAtFullSize(win->promoteBtn));
  EXPECT_FALSE(win->manBtn->activeInHierarchy());
  MessageManager::instance().Publish(MessageManager::Event::MAN_PROMOTE_COIN_UNLOCK);
  // No frame runs after the event, so the buttons must change places inside the handler.
  EXPECT_FALSE(win->promoteBtn->activeInHierarchy());
  EXPECT_TRUE(win->manBtn->activeInHierarchy());
}

TEST_F(WinDialog, AsksForARatingOnceAfterEnoughThreeStarPasses) {
  remote(R"({"fiveStarRateLevel": 3})");
  // The address comes from the shipped settings file, which must be in place before the reload
  // reads it.
  shipped("Settings/settings.json");
  Settings::reload();
  ASSERT_FALSE(Settings::getString("storePageUrl").empty());
  std::vector<std::string> opened;
  // Records the address instead of opening a browser, and returns true to report the page as
  // opened.
  eng::setWebPageOpenerForTesting([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  struct Case {
    int passedBefore, level, earned;
    bool asked;
  };
  // Each a first pass, which raises the passed count before the test.
  const Case cases[] = {{1, 0, 3, false}, {2, 1, 2, false}, {2, 2, 3, true}, {5, 3, 3, false}};
  // The limit is 3 passes and 3 stars. 1 + 1 = 2 passes are too few; 2 + 1 = 3 with 2 stars lack a
  // star; 2 + 1 = 3 with 3 stars ask; 5 + 1 = 6 would qualify too, but the question has been used
  // up by then. The order of the cases therefore matters.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.passedBefore) + " passed, " + std::to_string(c.earned) +
                 " stars");
    // The levels go up from 0 to 3, so each win unlocks the next case's level and makes that one a
    // first pass as well.
    enterLevel(0, c.level);
    PrefManager::setLevelPassed(c.passedBefore);
    showWin(c.earned);
    // The question comes after the reveal, so the test waits for it to end.
    seconds(3.5);
    auto* prompt = dynamic_cast<RatePrompt*>(top());
    ASSERT_EQ(prompt != nullptr, c.asked);
    if (!prompt) continue;
    // Over the win dialog, which keeps its back key to itself.
    EXPECT_TRUE(controller->dialogs.size() == 2 &&
                dynamic_cast<DialogWin*>(controller->dialogs[0].get()));
    eng::GameObject* rate = prompt->gameObject()->findChild("Panel/Rate");
    tap(rate);
    // A second tap on the answered question must not open the page again.
    tap(rate);
    EXPECT_EQ(opened, std::vector<std::string>{Settings::getString("storePageUrl")});
    seconds(0.5);
    EXPECT_TRUE(dynamic_cast<DialogWin*>(top()));
  }
  EXPECT_TRUE(RatePrompt::askedThisVersion());
}

TEST_F(WinDialog, TheRatingQuestionNeedsAWebAddress) {
  // None of these can serve as a store page: no text, two schemes that are not web ones, and a web
  // scheme with no host after it.
  for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "https://"}) {
    SCOPED_TRACE(url);
    // Changes the loaded settings alone; the reload in the fixture's destructor brings the file's
    // value back.
    Settings::set("storePageUrl", url);
    eng::LogCapture logs;
    EXPECT_FALSE(RatePrompt::request());
    EXPECT_TRUE(logs.contains("storePageUrl", eng::LogLevel::Error)) << logs.all();
    EXPECT_FALSE(RatePrompt::askedThisVersion()) << "not used up by a bad setting";
  }
  Settings::set("storePageUrl", "https://store.example/douse");
  // The refusals above need no dialog controller, but a question that is really shown does.
  enterLevel(0, 0);
  EXPECT_TRUE(RatePrompt::request());
  frames(2);
  ASSERT_TRUE(dynamic_cast<RatePrompt*>(top()));
  // Turns the question down, to show that this answer uses up the version's one question just as
  // rating does.
  tap(top()->gameObject()->findChild("Panel/Later"));
  seconds(0.5);
  EXPECT_FALSE(controller->IsDialogShowing());
  EXPECT_FALSE(RatePrompt::request()) << "asked once per version, whatever the answer";
}

}  // namespace
}  // namespace douse
