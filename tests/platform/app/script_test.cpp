// Scripted input: taps, drags, waits and assertions played frame by frame.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/app/script.h"
#include "platform/app/script_probes.h"
#include "platform/base/log.h"
#include "platform/data/prefs_store.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "test_support.h"

using namespace eng;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Writes small JSON-lines scripts to a file, lets a ScriptRunner play them on an engine, and
// judges the run by its exit code, the captured log and the input that components saw. The runner
// reads the whole script when it is constructed, is then attached to an engine, and works as that
// engine is stepped, until it asks the engine to quit. Tests that need one script use the
// fixture's engine; tables of cases give each script a fresh one, so no exit code carries over.
struct PointerLog : Component {
  std::vector<std::string> events;
  // Input is polled once a frame. Press is checked before release, so the two would be listed in
  // that order even within one frame. Positions are rounded to whole pixels to keep float noise
  // out of the comparison.
  void update() override {
    auto at = [](Vec2 p) {
      return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y));
    };
    if (Input::pointerDown()) events.push_back("down " + at(Input::pointerPosition()));
    if (Input::pointerUp()) events.push_back("up " + at(Input::pointerPosition()));
    if (Input::backDown()) events.push_back("back");
  }
};

class Scripts : public testing_support::EngineTest {
 protected:
  // Plays a script to its end; returns the exit code it asked for.
  int play(const std::string& text, int maxFrames = 3000) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // runner opens the file.
    std::ofstream(file_) << text;
    ScriptRunner runner(file_);
    runner.attach(engine);
    for (int i = 0; i < maxFrames && !engine.quitRequested(); ++i) frames(1);
    // -1 means the script never finished within maxFrames, which no expected exit code matches.
    return engine.quitRequested() ? engine.exitCode() : -1;
  }
  std::filesystem::path file_ = Paths::dataDir() / "test-script.jsonl";
  testing_support::TempAssets assets;
};

TEST_F(Scripts, TapsDragsAndBackReachInput) {
  auto* log = GameObject::create("Log")->addComponent<PointerLog>();
  GameObject* cam = GameObject::create("Cam");
  cam->setTag("MainCamera");
  cam->addComponent<Camera>();
  GameObject* target = GameObject::create("Target");
  target->transform().setPosition({1, 2, 0});  // 100 px per unit with the default camera
  LogCapture logs;
  int rc = play(R"(# a comment line
{"do": "log", "text": "target", "object": "Target"}
{"do": "tap", "at": [100, 200]}
{"do": "tap", "object": "Target"}
{"do": "drag", "from": [10, 10], "to": [50, 10], "seconds": 0.1}
{"do": "back"}
{"do": "wait", "frames": 2}
)");
  EXPECT_EQ(rc, 0);
  // Target lies at 1,2 in the world: with the screen's centre at 360,640 and 100 px per unit that
  // is 460,840, with y growing upwards. The drag shows only its two ends, because the log records
  // presses and releases, not moves.
  EXPECT_THAT(log->events, ElementsAre("down 100,200", "up 100,200", "down 460,840", "up 460,840",
                                       "down 10,10", "up 50,10", "back"));
  // Where a tap on it lands, for a driver outside the game.
  EXPECT_THAT(logs.all(), HasSubstr("script: target at 460,840"));
}

TEST_F(Scripts, AssertionsAndTimeoutsEndTheRunWithAMessage) {
  // The scene file exists but nothing here loads it, so the Home cases fail because the scene is
  // not active, not because it is missing.
  assets.write("Scenes/Home.json", R"({"objects": []})");
  PrefsStore::setShared(PrefsStore::open(Paths::dataDir() / "script-test.db"));
  // One number and one string, since equals is given in either form: 400 for coin, "3" for
  // manStyle.
  PrefsStore::shared().setInt("coin", 400);
  PrefsStore::shared().setString("manStyle", "3");
  struct Case {
    const char* script;
    int code;
    const char* message;
  } cases[] = {
      {R"({"do": "assert_pref", "key": "coin", "equals": 400}
{"do": "assert_pref", "key": "manStyle", "equals": "3"})",
       0, "all 2 steps done"},
      {R"({"do": "assert_pref", "key": "coin", "equals": 5})", 1, "\"coin\" is 400"},
      {R"({"do": "assert_pref", "key": "nothing", "equals": 5})", 1, "\"nothing\" is not set"},
      {R"({"do": "assert_scene", "scene": "Home"})", 1, "the scene is \"\""},
      {R"({"do": "wait_scene", "scene": "Home", "timeout": 0.5})", 1, "scene \"Home\" not loaded"},
      {R"({"do": "tap", "object": "Nowhere", "timeout": 0.2})", 1, "no active object \"Nowhere\""},
  };
  for (const Case& c : cases) {
    LogCapture logs;
    eng::Engine fresh;  // each case on a clean engine
    std::ofstream(file_) << c.script;
    ScriptRunner runner(file_);
    runner.attach(fresh);
    // 600 steps of 1/60 s make 10 s of game time, well past the longest timeout in the table, 0.5
    // s.
    for (int i = 0; i < 600 && !fresh.quitRequested(); ++i) fresh.step(1.0 / 60);
    EXPECT_TRUE(fresh.quitRequested()) << c.script;
    EXPECT_EQ(fresh.exitCode(), c.code) << c.script;
    EXPECT_THAT(logs.all(), HasSubstr(c.message)) << c.script;
  }
  // Takes the test's store out of the shared slot so that later tests do not see its values.
  PrefsStore::setShared(nullptr);
}

TEST_F(Scripts, WaitForASceneThatLoadsLater) {
  assets.write("Scenes/Home.json", R"({"objects": [{"name": "Marker"}]})");
  // The load comes half a second into the run, when the script is already waiting. The steps name
  // no timeout, so this also needs the default to be longer than that.
  engine.scheduler().add(0.5, TimeMode::Scaled, [] { SceneManager::loadScene("Home"); });
  EXPECT_EQ(play(R"({"do": "wait_scene", "scene": "Home"}
{"do": "wait_object", "object": "Marker"}
{"do": "assert_scene", "scene": "Home"})"),
            0);
}

// Logs an error when tapped (a press anywhere), a stand-in for a fault a tap sets off.
struct ErrorOnTap : Component {
  // Reacts to the release, the end of a tap, so the error arrives when the tap step has already
  // done its work.
  void update() override {
    if (Input::pointerUp()) Log::error("tapped into a fault");
  }
};

TEST_F(Scripts, AnErrorLineFailsTheStepThatLastRanUnlessItAllowsErrors) {
  struct Case {
    const char* script;
    int code;
    const char* message;
  } cases[] = {
      // The error of a tap is logged after the tap's step ended: it counts against the tap.
      {R"({"do": "tap", "at": [10, 10]}
{"do": "wait", "frames": 3})",
       1,
       ":1: step {\"do\": \"tap\", \"at\": [10, 10]} failed: an error was logged: tapped into a "
       "fault"},
      {R"({"do": "tap", "at": [10, 10], "allow_errors": true}
{"do": "wait", "frames": 3}
{"do": "assert_log", "contains": "into a fault", "level": "error"})",
       0, "all 3 steps done"},
      // Allowed on another step than the one it counts against: still a failure.
      {R"({"do": "tap", "at": [10, 10]}
{"do": "wait", "frames": 3, "allow_errors": true})",
       1, "an error was logged"},
      // An error in the last frame, after the last step, still fails the run.
      {R"({"do": "wait", "frames": 1}
{"do": "tap", "at": [10, 10]})",
       1, ":2: step"},
  };
  for (const Case& c : cases) {
    LogCapture logs;
    eng::Engine fresh;
    // Created after the fresh engine, whose steps have to update it.
    GameObject::create("Fault")->addComponent<ErrorOnTap>();
    std::ofstream(file_) << c.script;
    ScriptRunner runner(file_);
    runner.attach(fresh);
    for (int i = 0; i < 600 && !fresh.quitRequested(); ++i) fresh.step(1.0 / 60);
    EXPECT_TRUE(fresh.quitRequested()) << c.script;
    EXPECT_EQ(fresh.exitCode(), c.code) << c.script;
    EXPECT_THAT(logs.all(), HasSubstr(c.message)) << c.script;
  }
}

// In the last case the assertion stands before the step that logs the text, so that step cannot
// satisfy it.
TEST_F(Scripts, AbsentObjectsTopDialogAndLogLines) {
  struct Case {
    const char* script;
    int code;
    const char* message;
  } cases[] = {
      {R"({"do": "assert_absent", "object": "Gone"}
{"do": "assert_dialog", "kind": "shop"}
{"do": "log", "text": "hello there"}
{"do": "assert_log", "contains": "hello there"})",
       0, "all 4 steps done"},
      {R"({"do": "assert_absent", "object": "Here"})", 1, "\"Here\" is there"},
      {R"({"do": "log", "text": "where", "object": "Gone", "timeout": 0.1})", 1,
       "no active object \"Gone\""},
      {R"({"do": "assert_dialog", "kind": "none"})", 1, "the dialog on top is \"shop\""},
      {R"({"do": "assert_dialog", "kind": "win"})", 1, "the dialog on top is \"shop\""},
      {R"({"do": "assert_log", "contains": "hello there", "level": "warning"}
{"do": "log", "text": "hello there"})",
       1, "no line of the log holds \"hello there\""},
  };
  for (const Case& c : cases) {
    LogCapture logs;
    eng::Engine fresh;
    GameObject::create("Here");
    // Gone exists but is inactive: assert_absent accepts that as absent, and a step that needs the
    // object times out on it.
    GameObject::create("Gone")->setActive(false);
    // The runner asks this function for the dialog's kind, so the test can name one without
    // opening any dialog.
    fresh.service<ScriptProbes>().topDialog = [] { return std::string("shop"); };
    std::ofstream(file_) << c.script;
    ScriptRunner runner(file_);
    runner.attach(fresh);
    for (int i = 0; i < 600 && !fresh.quitRequested(); ++i) fresh.step(1.0 / 60);
    EXPECT_EQ(fresh.exitCode(), c.code) << c.script;
    EXPECT_THAT(logs.all(), HasSubstr(c.message)) << c.script;
  }
  // Without the game's probe the dialog step cannot pass.
  eng::Engine bare;
  // Asks for "none" on purpose: a missing probe must not pass for a game with no dialog open.
  std::ofstream(file_) << R"({"do": "assert_dialog", "kind": "none"})";
  ScriptRunner runner(file_);
  runner.attach(bare);
  for (int i = 0; i < 10 && !bare.quitRequested(); ++i) bare.step(1.0 / 60);
  EXPECT_EQ(bare.exitCode(), 1);
}

// No engine is attached, so each error has to come from reading the file. Blank lines count in the
// reported position: two of them put the bad step at :3:.
TEST_F(Scripts, BadLinesAreRefusedWhenTheScriptIsRead) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"{\"do\": \"wait\"}", ":1:"},
      {"\n\n{\"do\": \"jump\"}", ":3:"},
      {"{\"do\": \"tap\", \"at\": [1]}", "expected a point"},
      {"{\"do\": \"tap\"", "syntax error"},
      {"{\"do\": \"assert_log\", \"contains\": \"x\", \"level\": \"loud\"}",
       "info, warning or error"},
      {"{\"do\": \"wait\", \"frames\": 1, \"allow_errors\": 1}", ":1:"},
  };
  for (const Case& c : cases) {
    std::ofstream(file_) << c.text;
    try {
      ScriptRunner runner(file_);
      // Records the failure without throwing, so the remaining cases still run.
      ADD_FAILURE() << c.text;
    } catch (const DataError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
    }
  }
}

}  // namespace
