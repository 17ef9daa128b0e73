// The level verifier on small levels: a level it must pass, and the faults it must name.

#include <set>
#include <sstream>

#include "ads/fake_ad_platform.h"
#include "game/verifier.h"
#include "hints/hint_fixture.h"

namespace hint_testing {
namespace {

using douse::LevelVerifier;

// Writes tiny levels, hints and scripts into the test's assets, runs the level verifier on them
// and checks what it reports. Most tests go the same way: write the scene and its hint, call
// `verify`, then read the scene's own line, the closing summary line or the `LevelCheck` records.
// `out` and `checks` are shared by these steps and hold only the latest run, so results have to be
// read before the next `verify`. The last checks of the random taps need no level and call
// `randomTaps` directly.
class VerifierTest : public HintTest {
 protected:
  /// Runs the verifier on the named scenes with a few random runs; its output goes to `out`.
  int verify(const std::vector<std::string>& names, int runs = 3) {
    // Both results are emptied first, since tests call this several times; an older line for the
    // same scene would otherwise be found first by `lineOf`.
    out.str("");
    checks.clear();
    LevelVerifier v;
    v.runs = runs;
    // An empty list of names stands for the whole catalogue, and a section's name for its levels.
    return v.run(LevelVerifier::levels(names), out, &checks);
  }
  // Gives the first output line that starts with the scene's name and a space; the space keeps
  // "t_1" from matching "t_10". With no such line the result is empty, so a check that some text
  // is absent passes on it too: pair it with a check for text that must be there.
  std::string lineOf(const std::string& scene) const {
    std::istringstream s(out.str());
    for (std::string l; std::getline(s, l);)
      if (l.rfind(scene + " ", 0) == 0) return l;
    return "";
  }
  // Gives the summary, which the verifier prints last. `getline` yields no extra empty line for a
  // closing newline, so the text itself is returned.
  std::string lastLine() const {
    std::istringstream s(out.str());
    std::string last;
    for (std::string l; std::getline(s, l);) last = l;
    return last;
  }

  /// The shipped hint offer, for levels after the first, whose hint the verifier asks for
  /// from the HUD.
  void offerHints() const {
    shipHintOffer();
    shippedFolder("UI");
    shippedFolder("Hints");
  }
  /// A HUD whose hint button has `button`'s fields (by default its press offers the hint).
  static std::string hintHud(
      const std::string& button = R"("onClick": [{"target": "Hud", "method": "onHint"}])") {
    // `button` is pasted between the braces of the Button component, so an empty string gives a
    // button that is there but does nothing when pressed. The position is counted from the middle
    // of the 720x1280 screen: (250, 500) puts the button at (360 + 250, 640 + 500) = (610, 1140)
    // px, the point a message below names.
    return R"({"name": "Hud", "components": {"Canvas": {}, "LevelHud": {"hintButton": "Hud/Hint"}},
      "children": [{"name": "Hint", "components": {"RectTransform": {"anchoredPosition": [250, 500],
        "sizeDelta": [112, 112]}, "Image": {}, "Button": {)" +
           button + "}}}]}";
  }

  ads_testing::FakeAdPlatform ads;
  std::ostringstream out;
  // One record per level, in the order verified; a level whose scene file is missing has one too.
  std::vector<douse::LevelCheck> checks;
};

TEST_F(VerifierTest, ASolvableLevelLosesIdleAndWinsThroughItsHint) {
  writeLevel("t_1", kPinnedMan);
  writeHint("t_1", hintFile({{1.0f, 0, -1, "sprites/Pin"}}));
  EXPECT_EQ(verify({}), 1) << out.str();  // t_2 is in the catalogue but missing
  std::string line = lineOf("t_1");
  EXPECT_NE(line.find("idle=lost solution=won stars=3"), std::string::npos) << out.str();
  EXPECT_NE(line.find("late=won random=3/3 (100 %, exempt) offscreen=0"), std::string::npos)
      << line;
  EXPECT_EQ(line.find("FAILED"), std::string::npos) << line;
  ASSERT_EQ(checks.size(), 2u);
  // The hint taps the pin at 1 s, so a win before that would not be the hint's doing.
  EXPECT_GT(checks[0].solution.seconds, 1.0f);
  EXPECT_LT(checks[0].solution.seconds, 5.0f);
  EXPECT_NE(lineOf("t_2").find("FAILED: there is no scene Scenes/t_2"), std::string::npos);
  // The missing t_2 counts among the verified and the failed levels, but not as lost when idle or
  // within the random-tap limit.
  EXPECT_EQ(lastLine(),
            "verified 2 levels: 1 solved, 1 lost when idle, 1 within the random-tap limit, 1 "
            "failed");

  EXPECT_EQ(verify({"t_1"}), 0);
  EXPECT_EQ(lastLine(),
            "verified 1 levels: 1 solved, 1 lost when idle, 1 within the random-tap limit, 0 "
            "failed");

  verify({"t"});  // a section's name: its levels
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(checks[1].scene, "t_2");
}

TEST_F(VerifierTest, NamesWhatIsWrongWithABrokenLevel) {
  struct Case {
    const char* what;
    std::string sprites;
    const char* hint;  // null: no hint file
    const char* expected;
  };
  // The pin's box is 1.2 wide and moved 2 to the right, so it spans x from 1.4 to 2.6, while the
  // hint's hand points at the pin's own position, (0, 0), which is (360, 640) px. The rest of the
  // level is `kPinnedMan` from the man onwards, which relies on the pin being listed before him;
  // if that text is not found, `substr` throws.
  const std::string unreachable =
      R"({"name": "Pin", "tag": "clickable", "position": [0, 0],
          "components": {"Rigidbody2D": {"bodyType": "Static"},
                         "BoxCollider2D": {"size": [1.2, 0.4], "offset": [2, 0]}}},)" +
      std::string(kPinnedMan).substr(std::string(kPinnedMan).find("{\"name\": \"Man\""));
  const std::string floating =  // nothing holds the man: he falls in at once
      std::string(kPinnedMan).substr(std::string(kPinnedMan).find("{\"name\": \"Man\""));
  // Each case breaks one thing, and the expected text is the part of the line that names it. The
  // last one still wins, but a tap at 6 s earns 2 stars, and a solution with fewer than 3 is a
  // failure.
  const Case cases[] = {
      {"hint names a part the scene lacks", kPinnedMan,
       R"({"hints": [{"time": 1.0, "index": 3, "indexBalloonGen": -1}]})",
       "solution: Hints/Release/t/t_1.json: step 1 at 1 s names no part of the scene (index 3 "
       "of 1 tappable parts"},
      {"no hint file", kPinnedMan, nullptr, "no hint for t_1: Hints/Release/t/t_1 does not exist"},
      {"part not where the hand points", unreachable,
       R"({"hints": [{"time": 1.0, "index": 0, "indexBalloonGen": -1}]})",
       "step 1 of 1 (sprites/Pin): the part cannot be hit where it is, at (360, 640) px: "
       "nothing tappable there"},
      {"wins idle", floating, R"({"hints": []})", "idle: won with no input"},
      {"a step without its path", kPinnedMan,
       R"({"hints": [{"time": 1.0, "index": 0, "indexBalloonGen": -1}]})",
       "solution: Hints/Release/t/t_1.json: step 1 has no path next to its index"},
      {"too late for 3 stars", kPinnedMan,
       R"({"hints": [{"time": 6.0, "index": 0, "indexBalloonGen": -1}]})",
       "solution: won with 2 stars after"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeLevel("t_1", c.sprites);
    // The hint of the case before would otherwise still be there, and the case without a hint file
    // would find one. Removing a file that does not exist is no error.
    std::filesystem::remove(assets.dir() / "Hints/Release/t/t_1.json");
    if (c.hint) writeHint("t_1", c.hint);
    EXPECT_EQ(verify({"t_1"}), 1);
    std::string line = lineOf("t_1");
    EXPECT_NE(line.find("FAILED"), std::string::npos) << line;
    EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    // "1 failed" is 8 characters long, so finding it at size - 8 means that the summary ends with
    // it.
    EXPECT_EQ(lastLine().find("1 failed"), lastLine().size() - 8) << lastLine();
  }
}

TEST_F(VerifierTest, ASolutionThatLosesWhenItsTapsComeLateIsNotSolved) {
  // The water dries up at a set time: the hint's tap at 1 s lands him in it before then, the
  // same tap 0.3 s later does not.
  const std::string drying = std::string(kPinnedMan)
                                 .replace(std::string(kPinnedMan).find(R"("Water": {},)"), 12,
                                          R"("Water": {}, "DestroyOnTime": {"time": %T},)");
  for (const char* at : {"2.0", "9"}) {
    SCOPED_TRACE(std::string("the water goes at ") + at + " s");
    // A fresh copy for each time, because filling in %T uses up the placeholder.
    std::string sprites = drying;
    sprites.replace(sprites.find("%T"), 2, at);
    writeLevel("t_1", sprites);
    writeHint("t_1", hintFile({{1.0f, 0, -1, "sprites/Pin"}}));
    // With the water gone at 2 s, the tap at 1 s wins and the one at 1.3 s comes too late; with
    // the water there until 9 s both win.
    const bool dries = std::string(at) == "2.0";
    // The run returns 1 for the late loss although the summary below counts 0 failed: such a level
    // is only left out of the solved ones, so the return value and the failed count can differ.
    EXPECT_EQ(verify({"t_1"}), dries ? 1 : 0) << out.str();
    ASSERT_EQ(checks.size(), 1u);
    const std::string line = lineOf("t_1");
    EXPECT_NE(line.find("solution=won stars=3"), std::string::npos) << line;
    EXPECT_NE(line.find(dries ? "late=lost" : "late=won"), std::string::npos) << line;
    EXPECT_EQ(checks[0].solved(), !dries) << line;
    EXPECT_EQ(lastLine(), std::string("verified 1 levels: ") + (dries ? "0" : "1") +
                              " solved, 1 lost when idle, 1 within the random-tap limit, 0 failed");
  }
}

TEST_F(VerifierTest, SkipsAPlaceholderLevelAndSaysSo) {
  assets.write("Scenes/t_1.json", R"({"objects": [{"name": "Main Camera", "tag": "MainCamera",
                                                   "components": {"Camera": {}}}]})");
  EXPECT_EQ(verify({"t_1"}), 0);
  EXPECT_NE(lineOf("t_1").find("skipped: the scene has no GameController"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("skipped 1 level without a GameController\n"), std::string::npos);
  // A skipped level is in none of the counts, not even the verified ones, and the run still
  // returns 0.
  EXPECT_EQ(lastLine(),
            "verified 0 levels: 0 solved, 0 lost when idle, 0 within the random-tap limit, 0 "
            "failed");
}

TEST_F(VerifierTest, PlaysABowLevelsScriptInsteadOfTheHint) {
  writeLevel("t_1", kPinnedMan);
  // The script taps the pin at its screen point (the centre of the view) after a second.
  assets.write("Hints/Release/t/t_1.script.jsonl",
               "{\"do\":\"wait\",\"seconds\":1}\n{\"do\":\"tap\",\"at\":[360,640]}\n");
  // No hint file was written in this test, so the win can only come from the script.
  EXPECT_EQ(verify({"t_1"}), 0) << out.str();
  EXPECT_NE(lineOf("t_1").find("solution=won stars=3"), std::string::npos) << out.str();

  // The loaded scene is t_1, not X, so the script's check fails, and the failure is reported as
  // one of the solution.
  assets.write("Hints/Release/t/t_1.script.jsonl", "{\"do\":\"assert_scene\",\"scene\":\"X\"}\n");
  EXPECT_EQ(verify({"t_1"}), 1);
  EXPECT_NE(lineOf("t_1").find("solution: script"), std::string::npos) << out.str();
}

namespace {

// The man hangs from a rope of tappable links over the water: a tap on any link wins, and
// the links exist only once the level has loaded.
const char* kHangingMan = R"(
  {"name": "Rope", "components": {"Rope": {"SegmentsTemplates": ["T/Link"],
     "nodes": [[0, 3], [0, 1]], "HangFirstSegment": true, "HangLastSegment": true,
     "LastSegmentConnectedBody": "sprites/Man/Body"}}},
  {"name": "Man", "position": [0, 0.6], "components": {"Man": {}}, "children": [
    {"name": "Body", "tag": "Man",
     "components": {"Rigidbody2D": {}, "BoxCollider2D": {"size": [0.5, 0.8]}}}]},
  {"name": "Water", "position": [0, -4],
   "components": {"Water": {}, "BoxCollider2D": {"isTrigger": true, "size": [6, 1]}}})";

}  // namespace

TEST_F(VerifierTest, RandomTapsReachPartsMadeAtLoadAndCountFromAWorldsThirdLevel) {
  // Three levels in the section make t_3 a third level, the first the random-tap limit applies to.
  // There is no scene for t_2, which is why the run below names its levels.
  catalogue(R"({"unlockStarCount": 0, "name": "t", "sceneName": [1, 2, 3]})"
            "\n");
  assets.write("T/Link.json", R"({"name": "Link", "tag": "clickable", "components": {
      "SpriteRenderer": {"drawMode": "Sliced", "size": [0.5, 0.1]},
      "Rigidbody2D": {"mass": 0.3}, "BoxCollider2D": {"size": [0.5, 0.1]},
      "BoxCollider2D#2": {"isTrigger": true, "size": [0.5, 0.96]}}})");
  // Needed for t_3, whose hint is asked for from the HUD as it is not the first level.
  offerHints();
  for (const char* scene : {"t_1", "t_3"}) {
    writeLevel(scene, kHangingMan, hintHud());
    // The hinted link is made by the rope at load and is not in the scene file, so its index and
    // path hold only for the loaded scene.
    writeHint(scene, hintFile({{1.0f, 1, -1, "sprites/Rope/Segment1"}}));
  }
  EXPECT_EQ(verify({"t_1", "t_3"}, 6), 0) << out.str();  // over the limit is reported only
  ASSERT_EQ(checks.size(), 2u);
  for (const douse::LevelCheck& c : checks) {
    SCOPED_TRACE(c.scene);
    EXPECT_TRUE(c.solved()) << c.line();
    EXPECT_EQ(c.randomRuns, 6);
    EXPECT_EQ(c.randomWins, 6) << "every random tap lands on a link";
  }
  EXPECT_TRUE(checks[0].withinRandomLimit()) << "a world's first two levels are exempt";
  // 6 wins of 6 is 100 %, over the limit of 10 %. t_1 has the same wins and passes only by its
  // exemption, so the summary counts 1 of the 2 levels as within the limit.
  EXPECT_FALSE(checks[1].withinRandomLimit());
  EXPECT_NE(lineOf("t_3").find("random=6/6 (100 %, limit 10 %)"), std::string::npos) << out.str();
  EXPECT_NE(lineOf("t_3").find("NOTES: random: 6 of 6 random runs won, over the limit of 10 %; "
                               "the first, run 0: "),
            std::string::npos)
      << out.str();
  EXPECT_NE(lineOf("t_3").find(" s sprites/Rope/Segment"), std::string::npos) << out.str();
  EXPECT_EQ(lastLine(),
            "verified 2 levels: 2 solved, 2 lost when idle, 1 within the random-tap limit, 0 "
            "failed");
}

TEST_F(VerifierTest, APartThatChangesByItselfWhileHeReadsIsNamedUnlessTelegraphed) {
  struct Case {
    const char* what;
    const char* extra;  // components of a block beside the man
    const char* note;   // expected on the line, or null for none
  };
  // The watch covers the first 2 s: vanishing at 1 s is named, at 2.5 s it is not, and a
  // `Telegraphed` component excuses the early one.
  const Case cases[] = {
      {"still", "", nullptr},
      {"vanishes at 1 s", R"(, "DestroyOnTime": {"time": 1})",
       "readable: sprites/Block vanished by itself in the first 2 s"},
      {"marked", R"(, "DestroyOnTime": {"time": 1}, "Telegraphed": {"how": "cracks"})", nullptr},
      {"gone after the first seconds", R"(, "DestroyOnTime": {"time": 2.5})", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // `extra` goes inside the block's components after the collider, so it starts with its own
    // comma; an empty one leaves the JSON valid.
    writeLevel("t_1", std::string(kPinnedMan) +
                          R"(, {"name": "Block", "position": [2, 2], "components": {
                                "Rigidbody2D": {"bodyType": "Static"},
                                "BoxCollider2D": {"size": [0.5, 0.5]})" +
                          c.extra + "}}");
    writeHint("t_1", hintFile({{1.0f, 0, -1, "sprites/Pin"}}));
    // No random runs are asked for, as only the block's behaviour matters here.
    EXPECT_EQ(verify({"t_1"}, 0), c.note ? 1 : 0) << out.str();
    std::string line = lineOf("t_1");
    if (c.note)
      EXPECT_NE(line.find(std::string("FAILED: ") + c.note), std::string::npos) << line;
    else
      EXPECT_EQ(line.find("readable:"), std::string::npos) << line;
  }
}

TEST(RandomTaps, TheSameForASceneSeedAndRunAndOtherwiseNot) {
  using douse::randomTaps;
  auto times = [](const std::vector<douse::PlannedTap>& taps) {
    std::vector<double> t;
    for (const auto& p : taps) t.push_back(p.time);
    return t;
  };
  // The arguments are scene, seed, run and length in seconds; the checks below change one of the
  // first three at a time and compare the tap times with these.
  const auto a = randomTaps("fall_3", 1, 0, 8);
  EXPECT_EQ(times(a), times(randomTaps("fall_3", 1, 0, 8)));
  EXPECT_NE(times(a), times(randomTaps("fall_3", 2, 0, 8)));
  EXPECT_NE(times(a), times(randomTaps("fall_3", 1, 1, 8)));
  EXPECT_NE(times(a), times(randomTaps("fall_4", 1, 0, 8)));
  std::set<size_t> counts;
  for (int run = 0; run < 200; ++run) {
    const auto taps = randomTaps("fall_3", 1, run, 8);
    counts.insert(taps.size());
    for (size_t i = 0; i < taps.size(); ++i) {
      EXPECT_GE(taps[i].time, 0);
      EXPECT_LT(taps[i].time, 8);
      // The first tap has none before it to compare with; equal times are allowed.
      if (i) {
        EXPECT_LE(taps[i - 1].time, taps[i].time);
      }
    }
  }
  // Equality asks for both: no run has fewer than 1 or more than 6 taps, and each number between
  // turns up within the 200 runs. The taps repeat for the same arguments, so the outcome does not
  // vary from one test run to the next.
  EXPECT_EQ(counts, (std::set<size_t>{1, 2, 3, 4, 5, 6}));
}

// A level after the first is asked for its hint as a player does: the HUD's hint button,
// then the offer's button; the restarted level plays the replay.
TEST_F(VerifierTest, AsksForTheHintFromTheHudAsAPlayerDoes) {
  offerHints();
  struct Case {
    const char* what;
    std::string roots;  // after the dialogs
    const char* expected;
  };
  // The last case lays a 200x200 picture over the 112x112 button at the same place, on a canvas
  // with sorting order 50, so the press lands on the picture.
  const Case cases[] = {
      {"a HUD with the hint button", hintHud(), "solution=won stars=3"},
      {"a HUD without it", R"({"name": "Hud", "components": {"Canvas": {}, "LevelHud": {}}})",
       "FAILED: solution: broken; solution: the level's HUD shows no hint button"},
      {"a hint button that opens nothing", hintHud(""),
       "solution: the HUD's hint button did not open the hint offer (hintGuide)"},
      {"a hint button under another control", hintHud() + "," + R"({"name": "Cover",
        "components": {"Canvas": {"sortingOrder": 50}}, "children": [{"name": "Over",
        "components": {"RectTransform": {"anchoredPosition": [250, 500], "sizeDelta": [200, 200]},
        "Image": {}}}]})",
       "the HUD's hint button cannot be pressed at (610, 1140) px: the press lands on Cover/Over"},
  };
  // One hint serves all the cases, which differ only in the HUD; the level itself can be solved
  // each time.
  writeHint("t_2", hintFile({{1.0f, 0, -1, "sprites/Pin"}}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeLevel("t_2", kPinnedMan, c.roots);
    verify({"t_2"});
    std::string line = lineOf("t_2");
    EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    bool solved = line.find("FAILED") == std::string::npos;
    // The mark must be on the line of a solved level and missing from a failed one, so a win
    // reached without the HUD's button would not pass.
    EXPECT_EQ(line.find(" hint=hud") != std::string::npos, solved) << line;
    EXPECT_NE(out.str().find(std::string("solved by the hint asked for from the HUD: ") +
                             (solved ? "1" : "0") + " of 1\n"),
              std::string::npos)
        << out.str();
  }
}

}  // namespace
}  // namespace hint_testing
