// The hint replay and recorder: which parts the steps name, when the hand comes, what a
// tap does while it shows, balloons made during the replay, and recordings that replay.

#include <fstream>
#include <sstream>

#include "hint_fixture.h"
#include "mechanisms/bow.h"
#include "mechanisms/gen_balloon.h"
#include "platform/base/log.h"
#include "platform/data/resources.h"
#include "platform/input/input.h"

namespace hint_testing {
namespace {

using douse::HintHelper;

// The replay tests write a level and a hint file, enter the level as a hint restart does, then
// move time on and tap. They look at three things after each move: whether the game is paused,
// where the hand is, and which part the helper awaits.
class HintReplayTest : public HintTest {
 protected:
  /// Three parts A, B, C side by side.
  void threeParts(const std::string& hint) {
    // The order in the scene gives the indices the hint steps use: A is 0, B is 1 and C is 2.
    writeLevel("t_1", part("A", -2, 0) + "," + part("B", 0, 0) + "," + part("C", 2, 0));
    writeHint("t_1", hint);
  }
  // Calls the tap handler directly, so the tap takes effect without a frame passing; this matters
  // where the game is paused or the timing is tight.
  void tap(eng::GameObject* o) { tapper()->tapAt(screenOf(o)); }
  static eng::Vec3 handAt() { return hand()->transform().position(); }
};

// Hint files name parts by their place in this list, so its order is part of the file format in
// effect. A change to the walk would make index-only files point at other parts.
TEST_F(HintReplayTest, ListsFollowTheTreeAndNeverLookIntoTheManOrTheWater) {
  writeLevel("t_1", part("A", -2, 2, R"(, "children": [)" + part("A1", -2, 3) + "]") + R"(,
    {"name": "Man", "children": [)" +
                        part("M1", 0, 3) + R"(]},
    {"name": "Water", "children": [)" +
                        part("W1", 0, -3) + R"(]},
    {"name": "Box", "children": [)" +
                        part("B1", 1, 1) + R"(,
      {"name": "Gen", "components": {"GenBalloon": {}}}]},)" +
                        part("C", 2, 2));
  enter("t_1");
  HintHelper* h = helper();
  std::vector<std::string> names;
  for (const auto& c : h->clickables()) names.push_back(c->name());
  // A parent comes before its children and siblings keep their order, so B1 has index 2. Box is no
  // part itself but is still searched, while M1 and W1 are left out despite their clickable tag.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "B1", "C"}));
  // Generators have a list of their own, with indices separate from those of the parts.
  ASSERT_EQ(h->generators().size(), 1u);
  EXPECT_EQ(h->generators()[0]->gameObject()->name(), "Gen");
  EXPECT_FALSE(h->isInHint);  // a normal start shows no hint
}

TEST_F(HintReplayTest, StepTimesCountFromTheLevelLoadNotFromTheLastTap) {
  // A is due at 2 s and C at 5 s, both on the level clock.
  threeParts(hintFile({{2.0f, 0}, {5.0f, 2}}));
  enterForHint("t_1");
  EXPECT_TRUE(find("HintMask")->activeSelf());
  seconds(1.9);
  EXPECT_FALSE(paused());
  EXPECT_FALSE(hand()->activeSelf());
  // 2.1 s of frames have run, but the level clock stopped at about 2 s, when the step paused the
  // game.
  seconds(0.2);
  ASSERT_TRUE(paused());
  EXPECT_TRUE(hand()->activeSelf());
  EXPECT_EQ(handAt(), sprite("A")->transform().position());

  seconds(4);  // the player takes a while: game time stands still
  tap(sprite("A"));
  EXPECT_FALSE(paused());
  EXPECT_FALSE(hand()->activeSelf());
  EXPECT_FALSE(sprite("A")->activeSelf());

  // The clock goes on from about 2 s to 4.9 s, just short of the second step; the next 0.2 s cross
  // 5 s. Counted from the tap, the step would come only at about 7 s.
  seconds(2.9);
  EXPECT_FALSE(paused());
  seconds(0.2);
  ASSERT_TRUE(paused());
  EXPECT_EQ(handAt(), sprite("C")->transform().position());
  EXPECT_EQ(helper()->awaited(), sprite("C"));
}

// While a step waits, check() answers whether a tap may go through, and a right answer also
// resumes the game and moves on to the next step.
TEST_F(HintReplayTest, OnlyTheAwaitedPartResumesTheGame) {
  threeParts(hintFile({{0.5f, 1}}));
  enterForHint("t_1");
  seconds(0.6);
  ASSERT_TRUE(paused());
  HintHelper* h = helper();
  // The null stands for a tap that hit nothing. It needs the cast because a braced list in a
  // range-for must have elements of a single type.
  for (eng::GameObject* wrong :
       {sprite("A"), sprite("C"), static_cast<eng::GameObject*>(nullptr)}) {
    EXPECT_FALSE(h->check(wrong));
    EXPECT_TRUE(paused());
    EXPECT_TRUE(hand()->activeSelf());
  }
  tap(sprite("C"));  // through the tap handler: refused, and the part stays
  EXPECT_TRUE(sprite("C")->activeSelf());
  EXPECT_TRUE(paused());
  EXPECT_TRUE(h->check(sprite("B")));
  EXPECT_FALSE(paused());
  EXPECT_FALSE(h->check(sprite("B")));  // every step tapped
}

// check() goes by the game being paused, not by the hand being out. The dialog stops the clock at
// 0.5 s, long before the first step at 2 s, and the tap on A is still taken as that step.
TEST_F(HintReplayTest, AGamePausedByADialogTakesTheNextStep) {
  threeParts(hintFile({{2.0f, 0}, {3.0f, 1}}));
  enterForHint("t_1");
  seconds(0.5);
  douse::DialogController::instance->ShowDialog(douse::DialogType::pause,
                                                douse::DialogShow::REPLACE_CURRENT, "");
  frames(1);
  ASSERT_TRUE(paused());
  HintHelper* h = helper();
  // The steps keep their order here too: B belongs to the second one and is refused until A is
  // done.
  EXPECT_FALSE(h->check(sprite("B")));
  EXPECT_TRUE(h->check(sprite("A")));
  EXPECT_FALSE(paused());
  EXPECT_FALSE(hand()->activeSelf());
  EXPECT_EQ(h->awaited(), sprite("B"));
}

// Both steps name generators, with -1 as the part index. Once a generator has fired, its step has
// to follow the balloon, because the generator itself is gone.
TEST_F(HintReplayTest, AFiringGeneratorRedirectsItsStepToTheBalloon) {
  writeLevel("t_1", R"({"name": "Gen0", "position": [-1, 0], "components": {"GenBalloon": {}}},
                      {"name": "Gen1", "position": [1, 0], "components": {"GenBalloon": {}}},
                      {"name": "Balloon", "position": [-1, 2]})");
  writeHint("t_1", hintFile({{1.0f, -1, 0}, {2.0f, -1, 1}}));
  enterForHint("t_1");
  HintHelper* h = helper();
  EXPECT_EQ(h->awaited(), sprite("Gen0"));
  // Gen0 ties its balloon on and goes; Gen1 never fires.
  h->generators()[0]->onGenBalloon(sprite("Gen0"), sprite("Balloon"));
  EXPECT_EQ(h->awaited(), sprite("Balloon"));
  // The entry stays in the list as an empty slot, so Gen1 keeps index 1. Code that walks the list
  // has to expect null here.
  EXPECT_EQ(h->generators()[0].get(), nullptr);
  // Moved after the step was redirected, so the hand must take the position when the step comes
  // due and not when the balloon was made.
  sprite("Balloon")->transform().setPosition({-1, 3, 0});  // it rises before its step
  seconds(1.1);
  ASSERT_TRUE(paused());
  EXPECT_EQ(handAt(), sprite("Balloon")->transform().position());
  EXPECT_TRUE(h->check(sprite("Balloon")));
  seconds(1.0);
  ASSERT_TRUE(paused());
  // No balloon came from Gen1, so its step still points at the generator.
  EXPECT_EQ(h->awaited(), sprite("Gen1"));
  EXPECT_EQ(handAt(), sprite("Gen1")->transform().position());
}

// Showing and awaiting advance separately: each due step moves the hand, so the last one wins,
// while the awaited part changes only with an accepted tap.
TEST_F(HintReplayTest, TwoStepsDueInOneFrameShowTheLaterPartButAwaitTheEarlier) {
  threeParts(hintFile({{1.0f, 0}, {1.0f, 2}}));
  enterForHint("t_1");
  seconds(1.1);
  ASSERT_TRUE(paused());
  EXPECT_EQ(handAt(), sprite("C")->transform().position());
  HintHelper* h = helper();
  EXPECT_FALSE(h->check(sprite("C")));
  EXPECT_TRUE(h->check(sprite("A")));
  // The later step's pause has been spent: nothing holds the game for it again.
  seconds(2);
  EXPECT_FALSE(paused());
  EXPECT_EQ(h->awaited(), sprite("C"));
}

// Each case replaces the hint file of the same three-part level. A step that can't be used is
// dropped on its own, the problem is kept for problems(), and the replay still starts, with no
// steps if need be.
TEST_F(HintReplayTest, FilesThatDoNotMatchTheSceneAreReportedAndTheRestReplays) {
  struct Case {
    const char* what;
    const char* file;  // null: no hint file at all
    // How many steps the helper holds after loading, not how many the file lists.
    size_t stepsKept;
    // A piece of the text expected in problems(). One that starts with "hint step" also turns on
    // the log level check below.
    const char* problem;
  };
  // Step numbers in the messages count from 1, and a position such as 1:21 is the line and column
  // of the bad value, here the minus sign of -1. When index and path disagree the step is kept,
  // whether the path names another part or none; it is dropped only when neither leads to a part.
  const Case cases[] = {
      {"no file", nullptr, 0, "Hints/Release/t/t_1 does not exist"},
      {"not JSON", "{\"hints\": [", 0, "hint file not read"},
      {"index past the list",
       R"({"hints": [{"time": 1.0, "index": 7, "indexBalloonGen": -1},
                     {"time": 2.0, "index": 1, "indexBalloonGen": -1}]})",
       1, "step 1 at 1 s names no part of the scene (index 7 of 3 tappable parts"},
      {"no part at all", R"({"hints": [{"time": 1.0, "index": -1, "indexBalloonGen": -1}]})", 0,
       "names no part"},
      {"time missing", R"({"hints": [{"index": 0}, {"time": 1.5, "index": 2}]})", 1,
       "hint step 1 left out"},
      {"index and path disagree", R"({"hints": [{"time": 1.0, "index": 0, "path": "sprites/C"}]})",
       1, "t_1.json: step 1: its index names sprites/A but its path is sprites/C"},
      {"a path that names nothing",
       R"({"hints": [{"time": 1.0, "index": 0, "path": "sprites/Gone"}]})", 1,
       "its index names sprites/A but its path is sprites/Gone, which is no tappable part"},
      {"neither names a part", R"({"hints": [{"time": 1.0, "index": 9, "path": "sprites/Gone"}]})",
       0, "(index 9 of 3 tappable parts, generator -1 of 0, path \"sprites/Gone\")"},
      {"negative time", R"({"hints": [{"time": -1, "index": 0}, {"time": 1.5, "index": 2}]})", 1,
       "hint step 1 left out: Hints/Release/t/t_1.json:1:21: a step's time is 0 to 600 seconds, "
       "found the number -1"},
      {"time of 1e30", R"({"hints": [{"time": 1.5, "index": 2}, {"time": 1e30, "index": 0}]})", 1,
       "hint step 2 left out"},
      {"a drag in a level without a bow",
       R"({"hints": [{"time": 1.0, "index": -1, "drag": {"from": [0, 0], "to": [1, 1]}}]})", 0,
       "t_1.json: step 1 at 1 s drags a bow, but the scene has none; left out"},
      {"a drag point that is no [x, y]",
       R"({"hints": [{"time": 1.0, "drag": {"from": [0], "to": [1, 1]}}, {"time": 2, "index": 0}]})",
       1, "hint step 1 left out: Hints/Release/t/t_1.json:1:43: a point is [x, y]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeLevel("t_1", part("A", -2, 0) + "," + part("B", 0, 0) + "," + part("C", 2, 0));
    // The previous case's file would otherwise be replayed in the case that has none.
    std::filesystem::remove(assets.dir() / "Hints/Release/t/t_1.json");
    if (c.file) writeHint("t_1", c.file);
    eng::LogCapture log;
    enterForHint("t_1");
    HintHelper* h = helper();
    // The level counts as being in a hint, mask included, even when no step could be used.
    EXPECT_TRUE(h->isInHint);
    EXPECT_TRUE(find("HintMask")->activeSelf());
    EXPECT_EQ(h->stepCount(), c.stepsKept);
    std::string all;
    for (const std::string& p : h->problems()) all += p + "\n";
    EXPECT_NE(all.find(c.problem), std::string::npos) << all;
    if (std::string_view(c.problem).starts_with("hint step")) {
      // A step left out is a warning: the replay goes on without it.
      EXPECT_TRUE(log.contains(c.problem, eng::LogLevel::Warning)) << log.all();
      EXPECT_FALSE(log.contains(c.problem, eng::LogLevel::Error)) << log.all();
    }
    // 3 s is past every time given in the cases that keep no step, so a step wrongly kept would
    // have paused the game by now.
    if (c.stepsKept == 0) {
      seconds(3);
      EXPECT_FALSE(paused());
      EXPECT_FALSE(hand()->activeSelf());
      EXPECT_FALSE(h->check(sprite("A")));
    }
  }
}

// A bow level's step: the hand shows the pull and only the shot it shows goes on.
TEST_F(HintReplayTest, ADragStepShowsThePullAndTheBowShootsOnlyForIt) {
  assets.write("Templates/TestArrow.json", R"({"name": "Arrow", "components": {
      "Rigidbody2D": {}, "BoxCollider2D": {"size": [1, 0.1]}, "Arrow": {}}})");
  writeLevel("t_1", part("A", 2, 0) + R"(, {"name": "Bow", "position": [-2, -3], "components": {
      "Bow": {"Arrow": "Templates/TestArrow", "arrowPoint": "sprites/Bow/Nock", "arrowSpawnPoint": "sprites/Bow/Spawn"}},
      "children": [{"name": "Nock", "position": [-0.37, 0]}, {"name": "Spawn", "position": [0.1, 0]}]})");
  // A pull strong enough for a first-time player (90 % of the meter).
  douse::HintBeanList file;
  // The points are in level units. The pull runs 5.5 to the left and 11.3 down, about 12.6 long,
  // and ends just inside the corner of the 7.2 by 12.8 view.
  douse::HintBean drag;
  drag.time = 0.5f;
  drag.path = "sprites/Bow";
  drag.drag = true;
  drag.from = {2, 5};
  drag.to = {-3.5f, -6.3f};
  douse::HintBean tapA;
  tapA.time = 1.0f;
  tapA.index = 0;
  file.hints = {drag, tapA};
  // Compared exactly: the written number has to read back as the same float.
  ASSERT_EQ(douse::HintBeanList::parse(file.toJson(), "round trip").hints[0].to.y, -6.3f);
  writeHint("t_1", file.toJson());
  enterForHint("t_1");
  auto* bow = sprite("Bow")->getComponent<douse::Bow>();
  auto screen = [](eng::Vec2 w) { return eng::Camera::main()->worldToScreenPoint({w.x, w.y, 0}); };
  // Press, move and release each get a frame of their own, so the bow sees a drag and not just the
  // final state.
  auto pull = [&] {
    eng::Input::injectPointerDown(screen(drag.from));
    frames(1);
    eng::Input::injectPointerMove(screen(drag.to));
    frames(1);
    eng::Input::injectPointerUp(screen(drag.to));
    frames(1);
  };
  int shots = 0;
  bow->fired.connect([&] { ++shots; });
  // 6 frames and the 3 of the pull make 0.15 s, well before the step at 0.5 s.
  frames(6);
  pull();  // before its step: the string goes back, nothing flies
  EXPECT_EQ(shots, 0);
  seconds(0.5);
  ASSERT_TRUE(paused());
  HintHelper* h = helper();
  EXPECT_EQ(h->awaited(), sprite("Bow"));
  ASSERT_NE(h->awaitedDrag(), nullptr);
  EXPECT_NEAR(handAt().x, 2, 0.05f);  // on the press point
  // The game is paused, so the hand can't move on game time. From (2, 5) to (-3.5, -6.3) x turns
  // negative after about 36 % of the way and y after about 44 %, so the two checks below need it
  // to be almost halfway at least.
  frames(40);                         // real time: the hand pulls towards the release point
  EXPECT_LT(handAt().x, 0);
  EXPECT_LT(handAt().y, 0);
  // Naming the right object is not enough for a drag step; check() refuses a plain tap on the bow.
  EXPECT_FALSE(h->check(sprite("Bow")));
  tap(sprite("A"));  // a tap on another part neither goes through nor ends the step
  EXPECT_TRUE(sprite("A")->activeSelf());
  EXPECT_TRUE(paused());
  pull();
  EXPECT_EQ(shots, 1);
  EXPECT_FALSE(paused());
  EXPECT_FALSE(hand()->activeSelf());
  EXPECT_EQ(h->awaited(), sprite("A"));
  // Null for a tap step, which is how a caller tells the two kinds apart.
  EXPECT_EQ(h->awaitedDrag(), nullptr);
}

// The path decides whenever it names a part or a generator. The index is used when there is no
// path, which keeps files without one working.
TEST_F(HintReplayTest, AStepsPathNamesItsPartWhereverTheIndexPoints) {
  struct Case {
    const char* what;
    std::string file;
    const char* awaited;
  };
  const Case cases[] = {
      {"both agree", hintFile({{1.0f, 1, -1, "sprites/B"}}), "B"},
      {"the path alone", hintFile({{1.0f, -1, -1, "sprites/C"}}), "C"},
      {"the index alone, as older files have it", hintFile({{1.0f, 2}}), "C"},
      // The scene was reordered after the file was made: the path is followed.
      {"they disagree", hintFile({{1.0f, 0, -1, "sprites/C"}}), "C"},
      {"a generator by path", hintFile({{1.0f, -1, -1, "sprites/Gen"}}), "Gen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeLevel("t_1",
               part("A", -2, 0) + "," + part("B", 0, 0) + "," + part("C", 2, 0) +
                   R"(, {"name": "Gen", "position": [0, 2], "components": {"GenBalloon": {}}})");
    writeHint("t_1", c.file);
    enterForHint("t_1");
    EXPECT_EQ(helper()->awaited(), sprite(c.awaited));
    // Only the disagreement is reported, and that step is replayed all the same.
    EXPECT_EQ(helper()->problems().size(), std::string(c.what) == "they disagree" ? 1u : 0u);
  }
}

// The text is compared in full, so key order, indentation and number format are all fixed. Times
// are written short, 2.3 and 1.0, and an empty path leaves its key out.
TEST_F(HintReplayTest, WritesRecordingsOneKeyPerLineIndentedByTwo) {
  douse::HintBeanList list;
  list.hints = {{2.3f, 4, -1, ""}, {5.85f, -1, 0, ""}};
  const std::string text = list.toJson();
  EXPECT_EQ(text,
            "{\n  \"hints\": [\n    {\n      \"time\": 2.3,\n      \"index\": 4,\n"
            "      \"indexBalloonGen\": -1\n    },\n    {\n      \"time\": 5.85,\n"
            "      \"index\": -1,\n      \"indexBalloonGen\": 0\n    }\n  ]\n}\n");
  douse::HintBeanList back = douse::HintBeanList::parse(text, "t.json");
  ASSERT_EQ(back.hints.size(), 2u);
  EXPECT_FLOAT_EQ(back.hints[1].time, 5.85f);
  EXPECT_EQ(back.hints[1].indexBalloonGen, 0);

  // A known path goes after the indices, quoted as JSON.
  list.hints = {{1.0f, 0, -1, "sprites/Rope \"A\"/Segment0"}};
  EXPECT_EQ(list.toJson(),
            "{\n  \"hints\": [\n    {\n      \"time\": 1.0,\n      \"index\": 0,\n"
            "      \"indexBalloonGen\": -1,\n      \"path\": \"sprites/Rope \\\"A\\\"/Segment0\"\n"
            "    }\n  ]\n}\n");
  back = douse::HintBeanList::parse(list.toJson(), "t.json");
  ASSERT_EQ(back.hints.size(), 1u);
  EXPECT_EQ(back.hints[0].path, "sprites/Rope \"A\"/Segment0");
}

class HintRecorderTest : public HintReplayTest {
 protected:
  // Goes through the input system with a frame each for press and release, unlike tap(), so the
  // recorder sees it as it would a player's tap.
  void pressAt(eng::Vec2 screen) {
    eng::Input::injectPointerDown(screen);
    frames(1);
    eng::Input::injectPointerUp(screen);
    frames(1);
  }
  std::filesystem::path file() const { return assets.dir() / "Hints/Release/t/t_1.json"; }
};

TEST_F(HintRecorderTest, RecordsIntoTheFolderTheReplayReads) {
  // Whatever the letter case of the folders on disk, the replay must find a recording.
  assets.write("Hints/Release/t/t_1.json", "{}");
  // The file written above gives the lookup something to find; without it there would be no path
  // to compare with.
  std::optional<std::filesystem::path> read =
      eng::Resources::resolve(HintHelper::hintResource("t", "t_1"), {".json"});
  ASSERT_TRUE(read);
  // Both sides are normalised, so two spellings of the same place compare equal.
  EXPECT_EQ(std::filesystem::weakly_canonical(HintHelper::recordingFile("t", "t_1")),
            std::filesystem::weakly_canonical(*read));
}

TEST_F(HintRecorderTest, TapsOnPartsAreRecordedAndTheRecordingReplays) {
  writeLevel("t_1", part("A", -2, 0) + "," + part("B", 0, 0) + "," + part("C", 2, 0));
  // Set before entering, so the level starts with recording on.
  HintHelper::openEdit() = true;
  enter("t_1");
  seconds(0.5);
  pressAt({360, 1100});  // sky: nothing is recorded
  EXPECT_TRUE(helper()->recording().hints.empty());
  EXPECT_FALSE(std::filesystem::exists(file()));
  seconds(1.0);
  // Read before the press. The recorded time may fall up to two frames later, hence the middle
  // value of one frame with a tolerance of one frame.
  float tB = static_cast<float>(eng::Time::timeSinceLevelLoad());
  pressAt(screenOf(sprite("B")));
  EXPECT_FALSE(sprite("B")->activeSelf());  // the tap itself still works
  seconds(1.0);
  float tA = static_cast<float>(eng::Time::timeSinceLevelLoad());
  pressAt(screenOf(sprite("A")));
  ASSERT_EQ(helper()->recording().hints.size(), 2u);
  EXPECT_NEAR(helper()->recording().hints[0].time, tB + 1 / 60.0f, 1 / 60.0f);
  // Recordings keep the order of the taps, B before A, not that of the parts list.
  EXPECT_EQ(helper()->recording().hints[0].index, 1);
  EXPECT_EQ(helper()->recording().hints[1].index, 0);
  EXPECT_EQ(helper()->recording().hints[0].path, "sprites/B");
  EXPECT_EQ(helper()->recording().hints[1].path, "sprites/A");
  // The test calls nothing to save, so the taps alone must have written the file.
  ASSERT_TRUE(std::filesystem::exists(file()));

  // The flag is static and outlives the scene, so it has to be cleared before the replay.
  HintHelper::openEdit() = false;
  enterForHint("t_1");
  EXPECT_TRUE(helper()->problems().empty());
  ASSERT_EQ(helper()->stepCount(), 2u);
  // The margin of 0.1 s covers the two frames by which the recorded time may lie after tB.
  seconds(tB + 0.1);
  ASSERT_TRUE(paused());
  EXPECT_EQ(helper()->awaited(), sprite("B"));
  tap(sprite("B"));
  // The clock stood still from B's step to the tap, so only the gap between the two taps, plus the
  // margin, is left to run.
  seconds(tA - tB + 0.1);
  ASSERT_TRUE(paused());
  EXPECT_EQ(helper()->awaited(), sprite("A"));
}

// Works without a level: a catalogue with the section fall is enough. That catalogue has no dev
// section, so dev_man is cut at the underscore, and sandbox, which has none, is used whole.
TEST(HintSectionTest, AHintBelongsToTheCurrentSectionOrToTheSceneNamesPrefix) {
  eng::Engine engine;
  testing_support::TempAssets assets;
  assets.write("LevelConfig/sectionConfig.txt",
               R"({"unlockStarCount": 0, "name": "fall", "sceneName": [1, 2]})"
               "\n");
  EXPECT_EQ(HintHelper::sectionOf("fall_2"), "fall");
  EXPECT_EQ(HintHelper::sectionOf("dev_man"), "dev");
  EXPECT_EQ(HintHelper::sectionOf("sandbox"), "sandbox");
  // The resource name has no extension; the lookup adds .json.
  EXPECT_EQ(HintHelper::hintResource("fall", "fall_2"), "Hints/Release/fall/fall_2");
}

}  // namespace
}  // namespace hint_testing
