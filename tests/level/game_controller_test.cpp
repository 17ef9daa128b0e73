// The level controller: the star rule and what the HUD shows, how a level ends (win, skip,
// failure) and which dialog follows, the hint and reset buttons, the try-again prompt, and
// the plain result dialogs that store a win and lead on.

#include "level/game_controller.h"

#include <gtest/gtest.h>

#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "hints/hint_helper.h"
#include "level/level_fixture.h"
#include "level/level_result.h"
#include "level/time_limit.h"
#include "platform/input/input.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace douse {
namespace {

using level_testing::LevelTest;

class GameControllerTest : public LevelTest {
 protected:
  /// A level with the man standing on a floor, started and past its first frame.
  void standingLevel(const std::string& name = "fall_1") {
    // The man and the floor share the height -2, so he stands from the start. The frame afterwards
    // lets the controller set itself up before a test reads the HUD or ends the level.
    level(floorAt(-2) + "," + manAt(0, -2), "", name);
    frames(1);
  }
  static eng::GameObject* hud(const std::string& path) {
    return eng::SceneManager::activeScene().find("Hud/" + path);
  }
  static std::string count() { return hud("Count")->getComponent<eng::Text>()->text; }
  static std::vector<bool> starsShown() {
    return {hud("Bar/S1")->activeSelf(), hud("Bar/S2")->activeSelf(), hud("Bar/S3")->activeSelf()};
  }
};

// The fill is the time left over the total of 45 s: at 15.5 s it is 29.5 / 45 = 0.6556. The end of
// a band still belongs to the higher star count, so 15 gives 3 and 30 gives 2, but 45 gives none.
// Past the end the fill stays at 0 and does not go negative.
TEST(StarRule, EachBandOwnsAThirdOfTheBar) {
  struct Case {
    float t;
    int stars;
    float fill;
  };
  const Case cases[] = {{0, 3, 1.0f},
                        {15, 3, 0.6666667f},
                        {15.5f, 2, 0.6555556f},
                        {30, 2, 0.33333334f},
                        {44.9f, 1, 0.0022223f},
                        {45, 0, 0},
                        {50, 0, 0}};
  for (const Case& c : cases) {
    // -1 is no possible fill, so a call that leaves the value unwritten is caught.
    float fill = -1;
    EXPECT_EQ(GameController::starsFor(c.t, 15, 15, 15, &fill), c.stars) << "t = " << c.t;
    EXPECT_NEAR(fill, c.fill, 1e-6f) << "t = " << c.t;
  }
}

TEST_F(GameControllerTest, ALevelRunsAtSixtyFramesASecondAfterTheMenusThirty) {
  // Sets the menu's rate first, so that the 60 expected below must come from the level and cannot
  // be left over from before.
  eng::Engine::get().setTargetFrameRate(BaseController::kMenuFrameRate);  // as the home screen
  standingLevel();
  EXPECT_EQ(eng::Engine::get().targetFrameRate(), 60);
}

TEST_F(GameControllerTest, TheHudShowsTheTimeLeftTheBarTheStarsAndTheSpark) {
  standingLevel();
  GameController* gc = controller();
  // Set up with 10 s bands, the level runs with 15 s each.
  EXPECT_FLOAT_EQ(gc->timeLimitTotal, 45);
  // The spark's place with a full bar. Together with the End marker it gives the stretch that the
  // later positions are worked out from.
  const eng::Vec3 start = hud("Bar/Spark")->transform().position();
  const eng::Vec3 end = hud("Bar/End")->transform().position();
  // Guards the spark checks: were the two points close together, any position between them would
  // pass.
  ASSERT_GT(start.x - end.x, 100);
  EXPECT_EQ(count(), "45");
  EXPECT_FLOAT_EQ(hud("Bar")->getComponent<eng::Image>()->fillAmount(), 1);
  EXPECT_EQ(starsShown(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(GameController::starCount(), 3);

  // 0.9 s left of 45 gives a fill of 0.02 and one star. The number is rounded up, so it reaches 0
  // only when the time is really over.
  gc->setTimeUsed(44.1f);
  EXPECT_EQ(count(), "1");  // 0.9 s left shows as 1
  const float fill = hud("Bar")->getComponent<eng::Image>()->fillAmount();
  EXPECT_NEAR(fill, 0.02f, 1e-5f);
  EXPECT_EQ(starsShown(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(GameController::starCount(), 1);
  // The spark follows the end of the fill: at 0.02 it is 2 percent of the way from End back to its
  // starting place.
  EXPECT_NEAR(hud("Bar/Spark")->transform().position().x, end.x + (start.x - end.x) * fill, 1e-3f);

  gc->setTimeUsed(45);
  EXPECT_EQ(count(), "0");
  EXPECT_EQ(starsShown(), (std::vector<bool>{false, false, false}));
  EXPECT_NEAR(hud("Bar/Spark")->transform().position().x, end.x, 1e-3f);
}

TEST_F(GameControllerTest, AWinOpensTheStarCollectionBelowThreeStarsAndTheWinDialogWithThree) {
  struct Case {
    float used;
    DialogType dialog;
    int countRaised;
  };
  // 20 s lies in the second band and gives two stars, so the collection is offered. 5 s gives
  // three, which leaves nothing to collect, and the win dialog comes directly.
  for (const Case& c : {Case{20, DialogType::collectStar, 1}, Case{5, DialogType::win, 0}}) {
    SCOPED_TRACE(c.used);
    standingLevel();
    seconds(1);  // the fuse burns
    // Read again in each round, because the stored count carries over from the round before.
    const int before = PrefManager::getCollectStarShowCount();
    controller()->updateTime(c.used);
    controller()->onLevelComplete();
    // 0.9 s and then 1.1 s after the win stand on either side of the 1 s wait. A topKind() of -1
    // means that no dialog is open.
    seconds(0.9);
    EXPECT_EQ(topKind(), -1) << "the dialog waits 1 s";
    seconds(0.2);
    EXPECT_EQ(topKind(), kind(c.dialog));
    EXPECT_EQ(PrefManager::getCollectStarShowCount(), before + c.countRaised);
    EXPECT_TRUE(man()->saved());
    EXPECT_FALSE(man()->tweener.isActive()) << "the countdown stops at a win";
  }
}

TEST_F(GameControllerTest, ASkipCountsAsAThreeStarWinWhateverTheTimeAndUnpausesTheGame) {
  standingLevel();
  seconds(1);
  // 40 s is past the second band, which ends at 30, so the three stars expected below can only
  // come from the skip.
  controller()->updateTime(40);  // 1 star so far
  eng::Time::setTimeScale(0);    // as a video may leave it
  controller()->onSkip();
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  EXPECT_EQ(GameController::starCount(), 3);
  EXPECT_TRUE(man()->saved());
  // Much shorter than the 1 s wait after an ordinary win: a skip leads to its dialog almost at
  // once.
  seconds(0.25);
  EXPECT_EQ(topKind(), kind(DialogType::win));
}

TEST_F(GameControllerTest, TheHintRestartsTheLevelWithTheReplayExceptOnTheVeryFirstLevel) {
  standingLevel("fall_1");
  // The Ref shows whether the level was loaded again: it stays true while this controller lives
  // and turns false when the scene is replaced.
  eng::Ref<GameController> first = controller();
  first->onHint();
  frames(2);
  EXPECT_TRUE(first) << "the first level of the game stays as it is";
  EXPECT_FALSE(PrefManager::isHintUsed());

  // The index counts from 0, so fall_2 is 1. It is set through the reference that levelIndex()
  // returns.
  LevelManager::levelIndex() = 1;
  standingLevel("fall_2");
  eng::Ref<GameController> second = controller();
  second->onHint();
  frames(2);
  EXPECT_FALSE(second) << "the level was loaded again";
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "fall_2");
  EXPECT_TRUE(PrefManager::isHintUsed());
  HintHelper* replay = eng::findObjectOfType<HintHelper>(true);
  ASSERT_NE(replay, nullptr);
  EXPECT_TRUE(replay->isInHint);
}

TEST_F(GameControllerTest, ALevelOpenedByItsSceneNameIsThatLevel) {
  standingLevel("fall_3");
  // The section and level indices count from 0 while the name shown counts from 1, so fall_3 is
  // index 2 with the name "3".
  EXPECT_EQ(LevelManager::sectionIndex(), 0);
  EXPECT_EQ(LevelManager::levelIndex(), 2);
  EXPECT_EQ(LevelManager::getLevelName(), "3");
  EXPECT_TRUE(GameController::offersHint()) << "only the very first level has no hint";

  standingLevel("dev_level");  // not in the catalogue: the current level stays
  EXPECT_EQ(LevelManager::levelIndex(), 2);
}

TEST_F(GameControllerTest, LeavingTheLevelBeforeTheResultDialogOpensDropsIt) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "win" : "failure");
    standingLevel();
    seconds(1);
    // Two stars, so a win here would open the star collection and raise its count. That makes the
    // unchanged count below a real check that the opening was dropped.
    controller()->updateTime(20);
    const int count = PrefManager::getCollectStarShowCount();
    if (won)
      controller()->onLevelComplete();
    else
      controller()->onFail();
    // Half of the 1 s wait, so the opening is still pending when the scene changes. The 1.5 s
    // afterwards go well past the moment it was due.
    seconds(0.5);
    // Where a dialog would show, had the delayed opening outlived the level.
    assets.write("Scenes/Home.json", R"({"objects": [{"template": "T/DialogController"}]})");
    enter("Home");
    seconds(1.5);
    EXPECT_EQ(eng::findObjectOfType<Dialog>(true), nullptr);
    EXPECT_EQ(PrefManager::getCollectStarShowCount(), count);
  }
}

TEST_F(GameControllerTest, TheTryAgainPromptCountsDownInGameTimeThenRestartsTheLevel) {
  standingLevel();
  eng::Ref<GameController> gc = controller();
  EXPECT_FALSE(hud("Try")->activeSelf());
  gc->onFailDetected();
  ASSERT_TRUE(hud("Try")->activeSelf());
  auto prompt = [] { return hud("Try/Count")->getComponent<eng::Text>()->text; };
  EXPECT_EQ(prompt(), "3");
  // The count steps once a second, and the extra 0.05 s puts the check safely after a step. With
  // the pause left out, the checks fall at 1.05, 2.05 and 3.1 s: 2, then 1, then the restart.
  seconds(1.05);
  EXPECT_EQ(prompt(), "2");
  eng::Time::setTimeScale(0);  // a dialog holds the count
  // Two seconds would bring the count down to 0 if it ran on unscaled time.
  seconds(2);
  EXPECT_EQ(prompt(), "2");
  eng::Time::setTimeScale(1);
  seconds(1);
  EXPECT_EQ(prompt(), "1");
  EXPECT_TRUE(gc);
  seconds(1.05);
  EXPECT_FALSE(gc) << "the level was loaded again";
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "fall_1");
}

TEST_F(GameControllerTest, AnEndedLevelOffersNoRestartAndStopsItsPrompt) {
  standingLevel();
  controller()->onFailDetected();
  // The countdown has about 2 s to go when the win comes, so the 3 s waited below would see the
  // restart if it were still running.
  seconds(1.05);
  controller()->onLevelComplete();
  EXPECT_FALSE(hud("Try")->activeSelf()) << "a win hides the prompt";
  eng::Ref<GameController> gc = controller();
  seconds(3);
  EXPECT_TRUE(gc) << "its countdown stopped: the level was not restarted";
  // A dead end found after the level has ended must not bring the prompt back.
  gc->onFailDetected();
  EXPECT_FALSE(hud("Try")->activeSelf());
}

TEST_F(GameControllerTest, AFuseBurntOutAtADeadEndIsLostAsStuck) {
  for (bool deadEnd : {false, true}) {
    SCOPED_TRACE(deadEnd ? "the try-again prompt is up" : "no dead end");
    standingLevel();
    if (deadEnd) controller()->onFailDetected();
    // The same cause is passed in both rounds. Only the prompt being up turns it into Stuck, and
    // the prompt is hidden either way.
    man()->explode(LossReason::FuseBurntOut);
    EXPECT_TRUE(controller()->ended());
    EXPECT_EQ(Session::get().lossReason, deadEnd ? LossReason::Stuck : LossReason::FuseBurntOut);
    EXPECT_FALSE(hud("Try")->activeSelf());
  }
}

// The plain result dialogs ------------------------------------------------------------------

class ResultDialogsTest : public GameControllerTest {
 protected:
  ResultDialogsTest() {
    shippedTree("Dialogs/Parts");
    for (const char* d : {"Win", "Lose", "CollectStar", "Pause"})
      shipped(std::string("Dialogs/") + d + ".json");
    shippedTree("UI");
    for (const char* art : {"Dialogs/Art", "Hints/Art", "Man"}) shippedTree(art);  // the win's
    shipped("Animations/Dialog.controller.json");
    std::string list;
    // Every dialog type gets an entry: the four under test use the shipped dialogs and the others
    // the plain T/Dialog. The comma goes before each entry but the first, which keeps the JSON
    // valid.
    for (int i = 0; i < kDialogTypeCount; ++i) {
      const char* t = "T/Dialog";
      if (i == kind(DialogType::win)) t = "Dialogs/Win";
      if (i == kind(DialogType::lose)) t = "Dialogs/Lose";
      if (i == kind(DialogType::pause)) t = "Dialogs/Pause";
      if (i == kind(DialogType::collectStar)) t = "Dialogs/CollectStar";
      list += std::string(i ? ", " : "") + "\"" + dialogTypeName(static_cast<DialogType>(i)) +
              "\": " + "\"" + t + "\"";
    }
    assets.write(
        "T/DialogController.json",
        R"({"name": "DialogController", "components": {"DialogController": {"baseDialogs": {)" +
            list + "}}}}");
    // The manager outlives the test, so the destructor must unsubscribe the same function, or
    // later tests would go on calling it.
    MessageManager::instance().Subscribe(MessageManager::Event::NEW_LEVEL_PASSED,
                                         funsig(&ResultDialogsTest::onPassed));
    // The counter is static and keeps its value from test to test, so it starts again from 0 here.
    passed() = 0;
  }
  ~ResultDialogsTest() override {
    MessageManager::instance().Unsubscribe(MessageManager::Event::NEW_LEVEL_PASSED,
                                           funsig(&ResultDialogsTest::onPassed));
  }
  static int& passed() {
    static int n = 0;
    return n;
  }
  static void onPassed() { ++passed(); }
  static void press(const std::string& button) {
    // The button is searched below the top dialog only, so a press cannot reach one in a dialog
    // underneath. A missing button ends press() but not the calling test, which runs on with the
    // failure recorded.
    eng::GameObject* b = topDialog()->gameObject()->findChild("Panel/" + button);
    ASSERT_NE(b, nullptr) << button;
    b->getComponent<eng::Button>()->click();
  }
  static std::vector<bool> dialogStars() {
    std::vector<bool> on;
    for (const char* s : {"Panel/Star1/On", "Panel/Star2/On", "Panel/Star3/On"})
      on.push_back(topDialog()->gameObject()->findChild(s)->activeSelf());
    return on;
  }
  /// Finishes the running level with `used` seconds burnt and waits for its dialog.
  void finish(float used) {
    // Lets the level run first and then sets the time used, so the stars depend on the argument
    // and not on this second. The 1.2 s at the end cover the 1 s wait for the dialog.
    seconds(1);
    controller()->updateTime(used);
    controller()->onLevelComplete();
    seconds(1.2);
  }
};

TEST_F(ResultDialogsTest, KeepingTheStarsOpensTheWinDialogWhichStoresThemAndLeadsOn) {
  // The next level has to exist, as the Next button loads it at the end.
  writeLevel(floorAt(-2) + "," + manAt(0, -2), "", "fall_2");
  standingLevel();
  finish(20);
  ASSERT_EQ(topKind(), kind(DialogType::collectStar));
  seconds(1);  // its reveal
  EXPECT_EQ(dialogStars(), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(PrefManager::getStar(0, 0), 0) << "nothing is stored before the win dialog";
  press("Keep");
  seconds(0.1);  // the win follows the closing dialog after 0.05 s
  ASSERT_EQ(topKind(), kind(DialogType::win));
  seconds(1);  // the win reveals its stars one by one
  EXPECT_EQ(dialogStars(), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(PrefManager::getStar(0, 0), 2);
  // Unlocked levels count from 0 as well, so 1 opens the second level.
  EXPECT_EQ(PrefManager::getUnlockLevel(0), 1);
  EXPECT_EQ(passed(), 1);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0) << "the dialog holds the game";
  frames(1);
  press("Next");
  // Index 1 at the end shows that the second press was ignored; had it counted, the index would
  // have moved on to 2.
  press("Next");  // a second press skips nothing
  frames(2);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "fall_2");
  EXPECT_EQ(LevelManager::levelIndex(), 1);
}

TEST_F(ResultDialogsTest, TheBackKeyOnTheStarDialogStoresTheWinAsKeepingDoes) {
  writeLevel(floorAt(-2) + "," + manAt(0, -2), "", "fall_2");
  standingLevel();
  finish(20);
  ASSERT_EQ(topKind(), kind(DialogType::collectStar));
  eng::Input::injectBack();
  // One frame takes the key press and the 0.1 s cover the 0.05 s until the win follows. The stars
  // are stored as the win opens: the checks below do not wait for its reveal.
  frames(1);
  seconds(0.1);
  ASSERT_EQ(topKind(), kind(DialogType::win));
  EXPECT_EQ(PrefManager::getStar(0, 0), 2);
  EXPECT_EQ(PrefManager::getUnlockLevel(0), 1);
  EXPECT_EQ(passed(), 1);
}

TEST_F(ResultDialogsTest, TheLoseAndPauseDialogsLeadBackWithoutStoringAnything) {
  standingLevel();
  controller()->onMenu();
  frames(2);
  ASSERT_EQ(topKind(), kind(DialogType::pause));
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0);
  press("Resume");
  frames(2);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);

  // Taken before the failure, so that the replay can be seen to replace this controller.
  eng::Ref<GameController> gc = controller();
  gc->onFail();
  seconds(1.2);
  ASSERT_EQ(topKind(), kind(DialogType::lose));
  press("Replay");
  frames(2);
  EXPECT_FALSE(gc) << "the level was loaded again";
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "fall_1");
  EXPECT_EQ(PrefManager::getUnlockLevel(0), 0);
  EXPECT_EQ(passed(), 0);
}

TEST_F(ResultDialogsTest, AWinInASceneThatIsNotTheCurrentLevelIsNotStored) {
  // dev_level is not in the catalogue, so the current level stays the first one. A win stored here
  // would be credited to that level, which was not played.
  standingLevel("dev_level");
  // 2 s gives three stars, so the win dialog opens without the star collection. It shows the stars
  // as usual, and only the storing and the message are left out.
  finish(2);
  ASSERT_EQ(topKind(), kind(DialogType::win));
  seconds(1);  // the win reveals its stars one by one
  EXPECT_EQ(dialogStars(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(PrefManager::getStar(0, 0), 0);
  EXPECT_EQ(PrefManager::getUnlockLevel(0), 0);
  EXPECT_EQ(passed(), 0);
}

}  // namespace
}  // namespace douse
