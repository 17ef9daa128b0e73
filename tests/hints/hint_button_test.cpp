// The hint counter, the in-level skip button and the hint offer dialog.

#include <cmath>
#include <sstream>

#include "ads/ads_manager.h"
#include "ads/fake_ad_platform.h"
#include "core/pref_manager.h"
#include "hint_fixture.h"
#include "hints/dialog_hint_guide.h"
#include "hints/hint.h"
#include "hints/hint_ui.h"
#include "level/game_controller.h"
#include "platform/base/log.h"
#include "platform/particles/particle_system.h"
#include "platform/ui/button.h"

namespace hint_testing {
namespace {

using douse::Hint;
using douse::HintUI;

// These tests put a small canvas with one Hint on it into a scratch scene, change the stored hint
// count and then watch the text, the icon's scale, the sound count and the scene roots. The stored
// count is set before load(), because the first text expected is that value.
class HintCounterTest : public HintTest {
 protected:
  // The Icon object exists in both variants and is the anchor in both; withIcon only decides
  // whether the Hint's icon field names it too. The canvas order of 7 is the base for the layer
  // checks.
  void load(bool withIcon) {
    assets.write("T/Effect.json",
                 R"({"name": "Effect", "components": {"ParticleSystem": {"looping": false}}})");
    std::string icon = withIcon ? R"("icon": "Canvas/Counter/Icon", )" : "";
    assets.write("Scenes/C.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": {"Camera": {}}},
      {"name": "Canvas", "components": {"Canvas": {"renderMode": "ScreenSpaceCamera",
                                                   "sortingOrder": 7}},
       "children": [{"name": "Counter",
         "components": {"Hint": {"hintTxt": "Canvas/Counter/Count", )" +
                                      icon +
                                      R"("anchor": "Canvas/Counter/Icon", "effect": "T/Effect"}},
         "children": [{"name": "Count", "components": {"Text": {}}},
                      {"name": "Icon", "components": {"RectTransform": {}}}]}]}]})");
    enter("C");
    frames(1);
  }
  static Hint* counter() { return find("Canvas/Counter")->getComponent<Hint>(); }
  static std::string shown() {
    return find("Canvas/Counter/Count")->getComponent<eng::Text>()->text;
  }
  // Looks at the scene roots only, as the effect is expected there and not under the counter. Each
  // load() enters the scene afresh, so a round starts from none.
  static int effects() {
    int n = 0;
    for (eng::GameObject* r : eng::SceneManager::activeScene().roots())
      if (r->name() == "Effect") ++n;
    return n;
  }
  // Callers read this before the change and compare against it, so plays from an earlier round do
  // not matter.
  static int hintSounds() { return eng::Audio::get().effectPlays("Audio/hints"); }
};

TEST_F(HintCounterTest, AGainPlaysTheSoundAndEffectAndCountsUpOneByOne) {
  for (bool withIcon : {true, false}) {
    SCOPED_TRACE(withIcon ? "with icon" : "without icon");
    // Needed in each round, as the gain of 2 leaves 5 stored.
    douse::PrefManager::setHintCount(3);
    load(withIcon);
    EXPECT_EQ(shown(), "3");
    EXPECT_EQ(counter()->getCanvasLayers(), 7);
    int sounds = hintSounds();

    Hint::updateHint(2, "Lottery");
    // The gain is stored at once; the text catches up over the following frames.
    EXPECT_EQ(douse::PrefManager::getHintCount(), 5);
    EXPECT_EQ(hintSounds(), sounds + 1);
    ASSERT_EQ(effects(), 1);
    for (eng::GameObject* r : eng::SceneManager::activeScene().roots()) {
      if (r->name() == "Effect") {
        // One above the canvas order, 7 + 1 = 8, so the particles draw in front of the counter.
        EXPECT_EQ(r->getComponent<eng::ParticleSystem>()->sortingOrder, 8);
      }
    }

    // Starts with the text before the count and grows only when the text changes, so the final
    // comparison fails on a skipped number as well as on a step backwards.
    std::vector<std::string> seen{shown()};
    float biggest = 1;
    // 24 frames are 0.4 s, enough for the 0.3 s count and for the icon to return to its own size.
    for (int i = 0; i < 24; ++i) {
      frames(1);
      if (seen.back() != shown()) seen.push_back(shown());
      biggest = std::max(biggest, find("Canvas/Counter/Icon")->transform().localScale().x);
      // After 12 frames 0.2 s of the 0.3 s have passed: 3 + 2 * 2/3 is about 4.3, shown as 4.
      if (i == 11) {
        EXPECT_EQ(shown(), "4") << "counts evenly over 0.3 s";
      }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "4", "5"}));
    // Without the icon field the same object must keep its scale, although it is still the anchor.
    EXPECT_NEAR(biggest, withIcon ? 1.2f : 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(find("Canvas/Counter/Icon")->transform().localScale().x, 1.0f);
  }
}

TEST_F(HintCounterTest, NoGainCountsToTheStoredValueSilently) {
  // 5 leaves the count as it was and 3 lowers it; neither is a gain.
  for (int stored : {5, 3}) {
    douse::PrefManager::setHintCount(5);
    load(true);
    int sounds = hintSounds();
    douse::PrefManager::setHintCount(stored);
    // Published directly instead of through updateHint, so the counter has to work out from the
    // stored value alone that nothing was gained.
    douse::MessageManager::instance().Publish(douse::MessageManager::Event::HINT_UPDATE);
    seconds(0.4);
    EXPECT_EQ(shown(), std::to_string(stored));
    EXPECT_EQ(hintSounds(), sounds);
    EXPECT_EQ(effects(), 0);
  }
}

class HintButtonTest : public HintTest {
 protected:
  HintButtonTest() {
    shipped("Templates/Level/HintButton.json");
    shippedFolder("Hints");
    shippedFolder("UI");
    assets.write("Localization/Text/English.txt", "HINT|HINT\nSKIP|SKIP\ntime|{0}\n");
  }
  // Enters the second level of section t, with the given number of restarts already counted. The
  // count is set between entering the scene and its first frame, so the button finds it there when
  // that frame runs.
  void load(int sameLevelCount) {
    writeLevel("t_2", kPinnedMan, R"({"name": "Hud", "components": {"Canvas": {}},
      "children": [{"template": "Templates/Level/HintButton", "name": "Skip"}]})");
    douse::LevelManager::sectionIndex() = 0;
    douse::LevelManager::levelIndex() = 1;
    eng::Time::setTimeScale(1);  // as the scene cover does when the level loads
    enter("t_2");
    douse::LevelManager::sameLevelCount() = sameLevelCount;  // as playGame counted it
    frames(1);
  }
  static HintUI* button() { return find("Hud/Skip")->getComponent<HintUI>(); }
  ads_testing::FakeAdPlatform videos;
  static bool winShowing() {
    return douse::DialogController::instance->IsDialogShowing(douse::DialogType::win);
  }
};

TEST_F(HintButtonTest, AlwaysReadsSkipWithTheVideoBadge) {
  load(0);
  EXPECT_EQ(find("Hud/Skip/Label")->getComponent<eng::Text>()->text, "SKIP");
  EXPECT_TRUE(find("Hud/Skip/Video")->activeSelf());
  EXPECT_FALSE(find("Hud/Skip/Num")->activeSelf());
  EXPECT_EQ(button()->hintImg->sprite.path(), "UI/round_skip");
  // A gained hint must not turn the button into a counter: the label stays as it was.
  Hint::updateHint(1, "Lottery");
  EXPECT_EQ(find("Hud/Skip/Label")->getComponent<eng::Text>()->text, "SKIP");
}

TEST_F(HintButtonTest, ShakesFromTheSecondRestartOnEveryThreeGameSeconds) {
  // The exact log lines of one shake in order, with the odd one in fourth place.
  const std::vector<std::string> steps = {"0u called",     "1u called", "2u called",
                                          "PC value is 4", "4u called", "5u called",
                                          "6u called",     "7u called", "MoveNext Complete called"};
  for (int restarts : {0, 1, 2}) {
    SCOPED_TRACE(restarts);
    eng::LogCapture log;
    load(restarts);
    eng::GameObject* img = find("Hud/Skip/Img");
    float small = 1, big = 1, left = 0, right = 0;
    // 40 frames, about 0.67 s, hold one complete shake.
    for (int i = 0; i < 40; ++i) {
      frames(1);
      float s = find("Hud/Skip")->transform().localScale().x;
      // Brings the angle into -180 to 180, so a swing to 330 degrees reads as -30 and counts for
      // the right side.
      float r = std::remainder(img->transform().localRotation(), 360.0f);
      small = std::min(small, s);
      big = std::max(big, s);
      left = std::max(left, r);
      right = std::max(right, -r);
    }
    if (restarts < 2) {
      EXPECT_EQ(log.count("0u called"), 0);
      EXPECT_FLOAT_EQ(small, 1);
      continue;
    }
    // Keeps only lines equal to one of the steps, in log order. Other output is ignored, but a
    // missing, repeated or misplaced step still fails the comparison.
    std::vector<std::string> lines;
    std::istringstream all(log.all());
    for (std::string l; std::getline(all, l);)
      for (const std::string& s : steps)
        if (l == s) lines.push_back(l);
    EXPECT_EQ(lines, steps);
    EXPECT_NEAR(small, 0.8f, 0.02f);
    EXPECT_NEAR(big, 1.2f, 0.02f);
    EXPECT_NEAR(left, 30, 1);
    EXPECT_NEAR(right, 30, 1);
    EXPECT_FLOAT_EQ(find("Hud/Skip")->transform().localScale().x, 1);

    // The next shake comes 3 s of game time later; a paused game holds it.
    eng::Time::setTimeScale(0);
    seconds(5);
    EXPECT_EQ(log.count("0u called"), 1);
    eng::Time::setTimeScale(1);
    // Together with the 0.3 s below this brackets the next start: later than 2.8 s and no later
    // than 3.1 s of game time after the 40 watched frames.
    seconds(2.8);
    EXPECT_EQ(log.count("0u called"), 1);
    seconds(0.3);
    EXPECT_EQ(log.count("0u called"), 2);
  }
}

// Runs the three outcomes of a click through one fake ad platform. Only the completed video may
// bring up the win dialog; after the other two the level has to run on.
TEST_F(HintButtonTest, OnlyAnEarnedVideoSkipsTheLevel) {
  enum class Then { Watch, Close, Nothing };
  struct Case {
    const char* what;
    bool ready;
    Then then;
    bool skipped;
  };
  const Case cases[] = {{"closed early", true, Then::Close, false},
                        {"no video", false, Then::Nothing, false},
                        {"watched", true, Then::Watch, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    videos.videoReady = c.ready;
    videos.alerts.clear();
    load(0);
    seconds(1);
    find("Hud/Skip")->getComponent<eng::Button>()->click();
    // The request is marked as a hint video even when no video is ready.
    EXPECT_EQ(douse::AdsManager::adCallType(), douse::MessageManager::Event::ADS_HINT);
    // Without a ready video the player gets one alert instead.
    EXPECT_EQ(videos.alerts.size(), c.ready ? 0u : 1u);
    if (c.then == Then::Watch) videos.complete();
    if (c.then == Then::Close) videos.skip();
    // Taken after the video's outcome, so a growing value shows that the level clock is running
    // again.
    float before = eng::findObjectOfType<douse::GameController>()->timeUsed();
    seconds(0.3);
    EXPECT_EQ(winShowing(), c.skipped);
    if (c.skipped) {
      EXPECT_EQ(douse::GameController::starCount(), 3);
    } else {
      EXPECT_GT(eng::findObjectOfType<douse::GameController>()->timeUsed(), before);
      EXPECT_FALSE(paused());
    }
    // The call type is shared state that outlives the scene; clearing it makes the next round
    // prove that its own click set it.
    douse::AdsManager::adCallType() = douse::MessageManager::Event::EMPTY;
  }
}

class HintGuideDialogTest : public HintButtonTest {
 protected:
  HintGuideDialogTest() { shipHintOffer(); }
};

TEST_F(HintGuideDialogTest, ItsButtonClosesItAndReplaysTheLevelWithTheHint) {
  writeHint("t_2", hintFile({{1.0f, 0}}));
  // Level 0 has to come first: it expects the hint-used mark to be unset, level 1 sets it, and
  // nothing in the loop clears it.
  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    writeLevel("t_" + std::to_string(level + 1), kPinnedMan);
    douse::LevelManager::levelIndex() = level;
    eng::Time::setTimeScale(1);
    enter("t_" + std::to_string(level + 1));
    frames(1);
    douse::DialogController::instance->ShowDialog(douse::DialogType::hintGuide,
                                                  douse::DialogShow::REPLACE_CURRENT, "");
    frames(2);
    auto* dialog =
        dynamic_cast<douse::DialogHintGuide*>(douse::DialogController::instance->current.get());
    // Stops here if another dialog is current, since the lines below use the pointer.
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(paused());
    dialog->gameObject()->findChild("Panel/Show")->getComponent<eng::Button>()->click();
    EXPECT_TRUE(dialog->isClosing());
    // Time for the dialog to close and the level to reload. The hint's step is due 1 s into the
    // new run, so the hand has not paused it yet.
    seconds(1);
    EXPECT_FALSE(paused());
    if (level == 0) {
      // The very first level of the game has no hint.
      EXPECT_FALSE(douse::PrefManager::isHintUsed());
      EXPECT_FALSE(helper()->isInHint);
    } else {
      EXPECT_TRUE(douse::PrefManager::isHintUsed());
      EXPECT_TRUE(helper()->isInHint);
      // The single step comes from the file written for t_2, so the replay did read it.
      EXPECT_EQ(helper()->stepCount(), 1u);
    }
  }
}

}  // namespace
}  // namespace hint_testing
