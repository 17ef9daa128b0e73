// The animator: key frames, trigger and end-of-clip transitions, events, update modes, the
// errors of broken controller files, and the two controllers the game ships.

#include "platform/animation/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"
#include "test_support.h"

using namespace eng;
using testing::HasSubstr;

namespace {

// Receives animation events; with 5 it sends the animator elsewhere from inside the event.
class EventLog : public Component {
 public:
  // Numbers in the order the events arrived. A test clears it before a second phase.
  std::vector<int> got;
  void hit(int n) {
    // Recorded before the trigger is set, since setTrigger() changes the state within the call.
    got.push_back(n);
    if (n == 5) gameObject()->getComponent<Animator>()->setTrigger("away");
  }
  // Registering the method by name is what lets a clip's "method": "hit" reach it.
  static void reflect(TypeBuilder<EventLog>& t) { t.method("hit", &EventLog::hit); }
};
ENG_COMPONENT(EventLog, "AnimatorTestEventLog");

// Both sprites share this drawing, so the tests tell them apart by path and not by looks.
const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";

// Tests write a controller as JSON and hand it to make(), which builds the objects its tracks
// name. The pointers to those objects are replaced by each call to make() and don't own anything.
class Anim : public testing_support::EngineTest {
 protected:
  Anim() {
    assets.write("Art/a.svg", kSvg);
    assets.write("Art/b.svg", kSvg);
  }
  // "Dialog" holding the animator and an event log, with children "Panel" and "Badge" that
  // draw sprites (colour and sprite targets).
  Animator* make(const std::string& controller,
                 AnimatorUpdateMode mode = AnimatorUpdateMode::Normal) {
    assets.write("Animations/Test.controller.json", controller);
    root = GameObject::create("Dialog");
    // The object stays inactive while it is put together, so the animator first runs with its
    // controller, children and update mode in place. Activating it then enters the default state.
    root->setActive(false);
    panel = GameObject::create("Panel", root)->addComponent<SpriteRenderer>();
    badge = GameObject::create("Badge", root)->addComponent<SpriteRenderer>();
    events = root->addComponent<EventLog>();
    Animator* a = root->addComponent<Animator>();
    a->updateMode = mode;
    // An ASSERT would not compile here, because it returns without a value and this method returns
    // a pointer.
    EXPECT_TRUE(a->setController("Animations/Test.controller.json"));
    root->setActive(true);
    return a;
  }
  testing_support::TempAssets assets;
  GameObject* root = nullptr;
  SpriteRenderer* panel = nullptr;
  SpriteRenderer* badge = nullptr;
  EventLog* events = nullptr;
};

// One clip drives every kind of property at once, and each row gives the full pose at one time.
// Numbers are blended between keys, while "active" and "sprite" hold the last key reached. The
// last track has no path, so it moves the animator's own object.
TEST_F(Anim, KeysRunLinearlyBetweenTimesAndSteppedOnesJump) {
  Animator* a = make(R"({
    "clips": {"A": {"length": 2, "tracks": [
      {"path": "Panel", "property": "position", "keys": [[0, [0, 0]], [1, [2, 4]]]},
      {"path": "Panel", "property": "rotation", "keys": [[0.5, 0], [1.5, 90]]},
      {"path": "Panel", "property": "scale", "keys": [[0, 1], [2, [2, 3]]]},
      {"path": "Panel", "property": "opacity", "keys": [[0, 0], [1, 1]]},
      {"path": "Badge", "property": "color", "keys": [[0, "#000000"], [2, [1, 1, 1, 0.5]]]},
      {"path": "Badge", "property": "active", "keys": [[0, true], [1, false], [1.5, true]]},
      {"path": "Badge", "property": "sprite", "keys": [[0, "Art/a"], [1, "Art/b"]]},
      {"property": "position.y", "keys": [[0, 0], [2, -4]]}
    ]}},
    "states": [{"name": "S", "clip": "A"}]})");
  struct Row {
    // Time since the start of the clip, not since the previous row.
    float t;
    Vec2 pos;
    float rot;
    Vec2 scale;
    float alpha;
    float gray;  // badge colour channels; its alpha runs 1 -> 0.5
    bool badgeOn;
    const char* sprite;
    float rootY;
  };
  // At 0.25 the position is a quarter of the way to (2, 4), so (0.5, 1). The scale is an eighth of
  // the way from 1 to (2, 3), so (1.125, 1.25). The rotation still holds its first value, as its
  // first key lies at 0.5.
  const Row rows[] = {
      {0, {0, 0}, 0, {1, 1}, 0, 0, true, "Art/a", 0},
      {0.25f, {0.5f, 1}, 0, {1.125f, 1.25f}, 0.25f, 0.125f, true, "Art/a", -0.5f},
      {1, {2, 4}, 45, {1.5f, 2}, 1, 0.5f, false, "Art/b", -2},
      {1.25f, {2, 4}, 67.5f, {1.625f, 2.25f}, 1, 0.625f, false, "Art/b", -2.5f},
      {1.75f, {2, 4}, 90, {1.875f, 2.75f}, 1, 0.875f, true, "Art/b", -3.5f},
      {3, {2, 4}, 90, {2, 3}, 1, 1, true, "Art/b", -4},  // past the end: the last pose holds
  };
  float now = 0;
  for (const Row& r : rows) {
    // advance() takes a step, so the row's absolute time becomes the distance from the last one.
    // The first row advances by 0 and checks the starting pose.
    a->advance(r.t - now);
    now = r.t;
    Transform& p = panel->transform();
    EXPECT_NEAR(p.localPosition().x, r.pos.x, 1e-4f) << "t=" << r.t;
    EXPECT_NEAR(p.localPosition().y, r.pos.y, 1e-4f) << "t=" << r.t;
    EXPECT_NEAR(p.localRotation(), r.rot, 1e-3f) << "t=" << r.t;
    EXPECT_NEAR(p.localScale().x, r.scale.x, 1e-4f) << "t=" << r.t;
    EXPECT_NEAR(p.localScale().y, r.scale.y, 1e-4f) << "t=" << r.t;
    EXPECT_NEAR(panel->color.a, r.alpha, 1e-4f) << "t=" << r.t;
    EXPECT_EQ(panel->color.r, 1) << "opacity leaves the colour be";
    EXPECT_NEAR(badge->color.g, r.gray, 1e-4f) << "t=" << r.t;
    // Gray climbs from 0 to 1 while alpha falls from 1 to 0.5 over the same two seconds; at gray
    // 0.5 the alpha is 0.75.
    EXPECT_NEAR(badge->color.a, 1 - r.gray / 2, 1e-4f) << "t=" << r.t;
    EXPECT_EQ(badge->gameObject()->activeSelf(), r.badgeOn) << "t=" << r.t;
    EXPECT_EQ(badge->sprite.path(), r.sprite) << "t=" << r.t;
    EXPECT_NEAR(root->transform().localPosition().y, r.rootY, 1e-4f) << "t=" << r.t;
    EXPECT_EQ(root->transform().localPosition().x, 0) << "position.y leaves x be";
  }
}

// Show returns to Idle by its "next", while Hide has none and holds its last pose. "show" is taken
// only from Idle, but "hide" from any state, and the tests below rely on that difference.
const char* kDialog = R"({
  "defaultState": "Idle",
  "clips": {
    "Idle": {"tracks": [{"path": "Panel", "property": "scale", "keys": [[0, 1]]}]},
    "Show": {"length": 0.3, "tracks": [{"path": "Panel", "property": "scale", "keys": [[0, 0.6], [0.3, 1]]}]},
    "Hide": {"length": 0.2, "tracks": [{"path": "Panel", "property": "opacity", "keys": [[0, 1], [0.2, 0]]}]}
  },
  "states": [
    {"name": "Idle", "clip": "Idle"},
    {"name": "Show", "clip": "Show", "next": "Idle"},
    {"name": "Hide", "clip": "Hide"}
  ],
  "transitions": [
    {"from": "Idle", "trigger": "show", "to": "Show"},
    {"from": "*", "trigger": "hide", "to": "Hide"}
  ]})";

TEST_F(Anim, TriggersMoveBetweenStatesAndTheRevealFallsBackToIdle) {
  Animator* a = make(kDialog);
  EXPECT_EQ(a->currentStateName(0), "Idle");
  EXPECT_FLOAT_EQ(a->clipLength("Hide"), 0.2f);

  // The transition and its first pose come at once, not a frame later.
  a->setTrigger("show");
  EXPECT_TRUE(a->isInState("Show"));
  EXPECT_FALSE(a->isTriggerSet("show")) << "used triggers are consumed";
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.6f);
  // 0.2 seconds is inside the 0.3 second clip; the further 0.15 takes it past the end, where
  // "next" applies.
  seconds(0.2);
  EXPECT_TRUE(a->isInState("Show"));
  seconds(0.15);
  EXPECT_TRUE(a->isInState("Idle"));
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1);

  // From any state; then held at the clip's end.
  a->setTrigger("hide");
  EXPECT_TRUE(a->isInState("Hide"));
  seconds(1);
  EXPECT_TRUE(a->isInState("Hide"));
  EXPECT_FLOAT_EQ(panel->color.a, 0);

  // A trigger no transition of this state takes waits for one that does.
  a->setTrigger("show");
  // Only Idle has a transition for "show", so in Hide the trigger stays set however many frames
  // pass.
  frames(2);
  EXPECT_TRUE(a->isInState("Hide"));
  EXPECT_TRUE(a->isTriggerSet("show"));
  // play() changes the state without a trigger. The waiting "show" is then picked up on the next
  // frame.
  a->play("Idle");
  frames(1);
  EXPECT_TRUE(a->isInState("Show"));

  // "*" into the state it is in: used up, no restart.
  a->setTrigger("hide");
  // A few frames give the state a time above 0, so a restart would show as a drop in stateTime().
  frames(3);
  float t = a->stateTime();
  a->setTrigger("hide");
  EXPECT_FALSE(a->isTriggerSet("hide"));
  EXPECT_FLOAT_EQ(a->stateTime(), t);

  // A trigger no transition uses is a mistake worth a warning.
  LogCapture logs;
  // The misspelling is deliberate. Such a trigger is not kept, as no transition could ever use it
  // up.
  a->setTrigger("shwo");
  EXPECT_FALSE(a->isTriggerSet("shwo"));
  EXPECT_TRUE(logs.contains("shwo", LogLevel::Warning));

  // Switched off and on, it starts over in its default state.
  root->setActive(false);
  root->setActive(true);
  // The animator was in Hide before it was switched off, so finding Idle here shows that neither
  // the state nor its time was kept.
  EXPECT_TRUE(a->isInState("Idle"));
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1);
}

struct EventCase {
  const char* what;
  // Smaller steps land on or near the event times, and larger ones jump over several of them in
  // one call.
  float step;  // seconds per advance
};

// GoogleTest finds this by argument type and prints the case's name in a failure instead of its
// raw bytes.
void PrintTo(const EventCase& c, std::ostream* os) {
  *os << c.what;
}

class AnimEvents : public Anim, public testing::WithParamInterface<EventCase> {};

// The loop's events are listed out of time order, yet must fire by time. The one at 1 belongs to
// the pass that ends there and comes before the next pass's event at 0.
TEST_P(AnimEvents, FireOncePerPassHoweverTheTimeIsCut) {
  Animator* a = make(R"({
    "clips": {
      "Loop": {"length": 1, "loop": true, "events": [
        {"time": 0.25, "method": "hit", "int": 1}, {"time": 0, "method": "hit", "int": 0},
        {"time": 1, "method": "hit", "int": 2}]},
      "Close": {"length": 0.4, "events": [{"time": 0.4, "method": "hit", "int": 9}]}
    },
    "states": [{"name": "Loop", "clip": "Loop"}, {"name": "Close", "clip": "Close", "next": "Closed"},
               {"name": "Closed"}],
    "transitions": [{"from": "*", "trigger": "close", "to": "Close"}]})");
  float step = GetParam().step;
  // The last step is shortened so that the total is 2.5 seconds for every case: steps of 0.3 make
  // eight full ones and a last of 0.1. The small tolerance keeps rounding errors from adding a
  // tiny extra step.
  for (float t = 0; t < 2.5f - 1e-4f; t += step) a->advance(std::min(step, 2.5f - t));
  // Two full passes give 0, 1, 2 each, and the remaining half pass reaches only the events at 0
  // and 0.25.
  EXPECT_EQ(events->got, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1}));

  // The closing clip's end event fires once, whether the frame lands on it or jumps over.
  events->got.clear();
  a->setTrigger("close");
  // At least 3 seconds pass after a 0.4 second clip, leaving plenty of time for a wrongly repeated
  // end event to show up.
  for (float t = 0; t < 3; t += step) a->advance(step);
  EXPECT_EQ(events->got, (std::vector<int>{9}));
  EXPECT_TRUE(a->isInState("Closed"));
}

INSTANTIATE_TEST_SUITE_P(Anim, AnimEvents,
                         testing::Values(EventCase{"frames", 1.0f / 60}, EventCase{"tenths", 0.1f},
                                         EventCase{"thirds", 0.3f}, EventCase{"one jump", 2.5f}),
                         [](const testing::TestParamInfo<EventCase>& i) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the one with a space is replaced.
                           return std::string(
                               i.param.what == std::string("one jump") ? "one_jump" : i.param.what);
                         });

// A jump of 10 seconds covers ten passes, each with an event at 0.5. The first event sends the
// animator to Away, so the rest of the jump must not go on firing events of the loop it has left.
TEST_F(Anim, AnEventThatChangesTheStateEndsTheJumpItCameIn) {
  Animator* a = make(R"({
    "clips": {"Loop": {"length": 1, "loop": true, "events": [{"time": 0.5, "method": "hit", "int": 5}]}},
    "states": [{"name": "Loop", "clip": "Loop"}, {"name": "Away"}],
    "transitions": [{"from": "Loop", "trigger": "away", "to": "Away"}]})");
  a->advance(10);
  EXPECT_EQ(events->got, (std::vector<int>{5}));
  EXPECT_TRUE(a->isInState("Away"));
}

// The trigger works in both modes even with time stopped, so both reach the first pose of Show,
// scale 0.6. Only the unscaled animator then plays the 0.3 second clip to its end within the half
// second and returns to Idle.
TEST_F(Anim, UnscaledModeAnimatesWhileTheTimeScaleIsZero) {
  for (AnimatorUpdateMode mode : {AnimatorUpdateMode::Normal, AnimatorUpdateMode::UnscaledTime}) {
    Animator* a = make(kDialog, mode);
    Time::setTimeScale(0);
    a->setTrigger("show");
    seconds(0.5);
    bool unscaled = mode == AnimatorUpdateMode::UnscaledTime;
    EXPECT_EQ(a->currentStateName(), unscaled ? "Idle" : "Show");
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, unscaled ? 1.0f : 0.6f);
    // The time scale is global and would carry over into the next round and the tests that follow.
    Time::setTimeScale(1);
    // The next round makes another "Dialog", so this one is removed and a frame is run first.
    GameObject::destroy(root);
    frames(1);
  }
}

TEST_F(Anim, ABrokenPathIsReportedWithItsPlaceAndTheRestStillPlays) {
  // Capturing begins before make(), because the missing object may be reported as soon as the
  // controller is set or the object activated.
  LogCapture logs;
  make(R"({
    "clips": {"A": {"length": 1, "tracks": [
      {"path": "Missing/Arm", "property": "rotation", "keys": [[0, 0], [1, 90]]},
      {"path": "Panel", "property": "rotation", "keys": [[0, 0], [1, 90]]}]}},
    "states": [{"name": "S", "clip": "A"}]})");
  EXPECT_TRUE(logs.contains(
      R"(Animations/Test.controller.json:3:7: animator on "Dialog": no object "Missing/Arm")",
      LogLevel::Error))
      << logs.all();
  // Halfway through the clip the intact track must have turned the panel by half of 90 degrees.
  seconds(0.5);
  EXPECT_NEAR(panel->transform().localRotation(), 45, 1e-3f);
  EXPECT_EQ(logs.count("Missing/Arm"), 1) << "reported once, not every frame";
}

struct BrokenController {
  const char* what;
  const char* controller;  // one line
  // The first occurrence in the text is used, so the string must not appear earlier than the error
  // itself.
  const char* at;          // the text the error points at
  const char* message;
  // When given, both the text searched and the file named in the error are the clip's and not the
  // controller's.
  const char* clipFile = nullptr;  // Animations/A.clip.json, where the error then is
};

void PrintTo(const BrokenController& c, std::ostream* os) {
  *os << c.what;
}

class AnimBrokenControllers : public Anim, public testing::WithParamInterface<BrokenController> {};

// A broken controller must stop the scene from loading and name the exact place of the mistake, so
// that it can be found from the log alone.
TEST_P(AnimBrokenControllers, FailTheSceneThatUsesThemWithFileLineAndColumn) {
  const BrokenController& c = GetParam();
  assets.write(
      "Scenes/Main.json",
      R"({"objects": [{"name": "D", "components": {"Animator": {"controller": "Animations/Bad.controller.json"}}}]})");
  assets.write("Animations/Bad.controller.json", c.controller);
  if (c.clipFile) assets.write("Animations/A.clip.json", c.clipFile);
  std::string text = c.clipFile ? c.clipFile : c.controller;
  std::string file = c.clipFile ? "Animations/A.clip.json" : "Animations/Bad.controller.json";
  size_t at = text.find(c.at);
  // Guards the case itself: if its JSON changes and the marked text is gone, the test stops here
  // instead of expecting a meaningless column.
  ASSERT_NE(at, std::string::npos);
  // The line is always 1, as each text is a single line, and columns count from 1. For the unknown
  // clip "B" the text is found at offset 47, so the error must begin with
  // "Animations/Bad.controller.json:1:48: ".
  std::string expected = file + ":1:" + std::to_string(at + 1) + ": ";
  LogCapture logs;
  EXPECT_FALSE(SceneManager::loadScene("Main"));
  EXPECT_THAT(logs.all(), HasSubstr(expected));
  EXPECT_THAT(logs.all(), HasSubstr(c.message));
  frames(1);  // and the game goes on
}

// Wraps tracks in a complete controller with one clip of length 1 and one state. Neighbouring
// string literals are joined by the compiler, so the argument must be a literal and not a
// variable, and it must stay on one line for the column to hold.
#define CLIP(tracks)                                    \
  R"({"clips": {"A": {"length": 1, "tracks": [)" tracks \
  R"(]}}, "states": [{"name": "S", "clip": "A"}]})"

// Each case breaks one thing and is otherwise well formed, so the error can only come from that
// mistake. The last two cover clips kept in their own files, first with the file absent and then
// with a mistake inside it.
INSTANTIATE_TEST_SUITE_P(
    Anim, AnimBrokenControllers,
    testing::Values(
        BrokenController{"unknown property", CLIP(R"({"property": "alpha", "keys": [[0, 1]]})"),
                         R"("alpha")",
                         R"(unknown property "alpha" (expected one of: position, position.x)"},
        BrokenController{
            "broken path",
            CLIP(R"({"path": "Panel//Title", "property": "rotation", "keys": [[0, 1]]})"),
            R"("Panel//)", R"("Panel//Title" is not a path of child names)"},
        BrokenController{"keys going back",
                         CLIP(R"({"property": "rotation", "keys": [[0.5, 1], [0.2, 0]]})"), "0.2",
                         "key times must not go down"},
        BrokenController{"a key past the end",
                         CLIP(R"({"property": "rotation", "keys": [[0, 1], [1.5, 0]]})"), "1.5",
                         "past the clip's end"},
        BrokenController{"a value of the wrong kind",
                         CLIP(R"({"property": "position", "keys": [[0, 1]]})"), "1]]",
                         "a position key needs [x, y], found the number 1"},
        BrokenController{"opacity out of range",
                         CLIP(R"({"property": "opacity", "keys": [[0, 1.5]]})"), "1.5",
                         "opacity runs from 0 to 1"},
        BrokenController{"a missing sprite",
                         CLIP(R"({"property": "sprite", "keys": [[0, "Art/zz"]]})"), R"("Art/zz")",
                         R"(no sprite "Art/zz")"},
        BrokenController{"no keys", CLIP(R"({"property": "rotation", "keys": []})"), "[]",
                         "expected a list of [time, value] keys"},
        BrokenController{"misspelt track key",
                         CLIP(R"({"property": "rotation", "kyes": [[0, 1]]})"), "[[0",
                         R"(unknown key "kyes" in a track)"},
        BrokenController{"an unknown clip",
                         R"({"clips": {}, "states": [{"name": "S", "clip": "B"}]})", R"("B")",
                         R"(no clip named "B")"},
        BrokenController{"an unknown next state", R"({"states": [{"name": "S", "next": "T"}]})",
                         R"("T")", R"(no state named "T")"},
        BrokenController{
            "a transition to nowhere",
            R"({"states": [{"name": "S"}], "transitions": [{"from": "*", "trigger": "go", "to": "X"}]})",
            R"("X")", R"(no state named "X")"},
        BrokenController{"no states", R"({"clips": {}})", "{", R"(missing key "states")"},
        BrokenController{
            "an event without a method",
            R"({"clips": {"A": {"events": [{"time": 0, "method": ""}]}}, "states": [{"name": "S"}]})",
            R"("")", "an event needs the name of a method"},
        BrokenController{
            "a missing clip file",
            R"({"clips": {"A": "Animations/Gone.clip"}, "states": [{"name": "S", "clip": "A"}]})",
            R"("Animations/Gone)", R"(no clip file "Animations/Gone.clip")"},
        BrokenController{
            "an error in a clip file",
            R"({"clips": {"A": "Animations/A.clip"}, "states": [{"name": "S", "clip": "A"}]})",
            R"("rotaton")", R"(unknown property "rotaton")",
            R"({"length": 1, "tracks": [{"property": "rotaton", "keys": [[0, 1]]}]})"}),
    [](const testing::TestParamInfo<BrokenController>& i) {
      // Other characters become underscores, which GoogleTest requires. Two descriptions that
      // differ only in punctuation would therefore clash.
      std::string n;
      for (const char* c = i.param.what; *c; ++c)
        n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return n;
    });

// The controller names its clip file without the final ".json". The component's speed and the
// state's speed multiply: 0.5 x 2 = 1, so the clip runs at its own pace.
TEST_F(Anim, ClipsFromTheirOwnFilesAndScenesThatNameAController) {
  assets.write(
      "Animations/Spin.clip.json",
      R"({"length": 1, "loop": true, "tracks": [{"property": "rotation", "keys": [[0, 0], [1, 360]]}]})");
  assets.write(
      "Animations/Spin.controller.json",
      R"({"clips": {"Spin": "Animations/Spin.clip"}, "states": [{"name": "Spin", "clip": "Spin", "speed": 2}]})");
  assets.write("Scenes/Main.json", R"({"objects": [{"name": "Wheel", "components": {"Animator": {
    "controller": "Animations/Spin.controller.json", "updateMode": "UnscaledTime", "speed": 0.5}}}]})");
  ASSERT_TRUE(SceneManager::loadScene("Main"));
  frames(1);
  GameObject* wheel = GameObject::find("Wheel");
  ASSERT_NE(wheel, nullptr);
  auto* a = wheel->getComponent<Animator>();
  EXPECT_EQ(a->updateMode, AnimatorUpdateMode::UnscaledTime);
  EXPECT_FLOAT_EQ(a->clipLength("Spin"), 1);
  // The frame above has already turned the wheel a little, so the test measures the change from
  // here and not the absolute angle.
  float before = wheel->transform().localRotation();
  // A quarter second of a one second clip that turns 360 degrees gives 90, far enough from the
  // loop's end not to wrap round.
  a->advance(0.25f);  // at 0.5 x 2 speed: a quarter turn
  EXPECT_NEAR(wheel->transform().localRotation() - before, 90, 1e-3f);
}

// The controllers shipped under assets/Animations, as the game uses them.
class AnimShippedControllers : public testing_support::EngineTest {};

TEST_F(AnimShippedControllers, DialogOpensInIdleShowsAndHides) {
  GameObject* dialog = GameObject::create("Dialog");
  dialog->setActive(false);
  auto* panel = GameObject::create("Panel", dialog)->addComponent<SpriteRenderer>();
  auto* a = dialog->addComponent<Animator>();
  // Kept for the whole test, so a warning at any step, from loading to hiding, is caught by the
  // last check.
  LogCapture logs;
  ASSERT_TRUE(a->setController("Animations/Dialog.controller.json"));
  dialog->setActive(true);
  EXPECT_TRUE(a->isInState("Idle"));
  a->setTrigger("show");
  frames(1);
  // One frame into the reveal the panel must be both smaller and fainter than at rest, so this
  // controller animates opacity along with scale.
  EXPECT_LT(panel->transform().localScale().x, 1);
  EXPECT_LT(panel->color.a, 1);
  seconds(0.5);
  EXPECT_TRUE(a->isInState("Idle"));
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(panel->color.a, 1);
  a->setTrigger("hide");
  // Read from the controller, so the test still waits long enough if the length of the clip is
  // changed.
  float hide = a->clipLength("Hide");
  ASSERT_GT(hide, 0);
  // The small extra time takes it past the end, where the state must stay in Hide with the panel
  // invisible instead of falling back to Idle.
  seconds(hide + 0.05);
  EXPECT_TRUE(a->isInState("Hide"));
  EXPECT_FLOAT_EQ(panel->color.a, 0);
  // The empty string is contained in every message, so this fails on any warning at all.
  EXPECT_FALSE(logs.contains("", LogLevel::Warning)) << logs.all();
}

// Stands in for the component that waits for the cover to close. The clip calls it by the name
// registered in reflect(), and it only counts the calls.
class FadeOutReceiver : public Component {
 public:
  int calls = 0;
  void onFadeOutEnd() { ++calls; }
  static void reflect(TypeBuilder<FadeOutReceiver>& t) {
    t.method("onFadeOutEnd", &FadeOutReceiver::onFadeOutEnd);
  }
};
ENG_COMPONENT(FadeOutReceiver, "AnimatorTestFadeOutReceiver");

// Goes through the cover's whole cycle: opening by itself when activated, closing on "start" and
// opening again on "end". Only the closing may call the receiver.
TEST_F(AnimShippedControllers, CoverSlidesOutThenInAndCallsOnFadeOutEndOnce) {
  GameObject* fader = GameObject::create("Fader");
  fader->setActive(false);
  GameObject* cover = GameObject::create("Cover", fader);
  auto* receiver = fader->addComponent<FadeOutReceiver>();
  auto* a = fader->addComponent<Animator>();
  // Needed because the test sets the time scale to 0 below; in normal mode the cover would never
  // move.
  a->updateMode = AnimatorUpdateMode::UnscaledTime;
  LogCapture logs;
  ASSERT_TRUE(a->setController("Animations/Cover.controller.json"));
  fader->setActive(true);
  EXPECT_TRUE(cover->activeSelf()) << "a scene starts covered";
  EXPECT_FLOAT_EQ(cover->transform().localPosition().x, 0);
  Time::setTimeScale(0);  // the game pauses while it changes scenes
  seconds(1);
  EXPECT_TRUE(a->isInState("Open"));
  EXPECT_FALSE(cover->activeSelf());
  a->setTrigger("start");
  // Checked without running a frame: the trigger must show the cover and put it at its first pose
  // at once.
  EXPECT_TRUE(cover->activeSelf());
  // The cover comes in from the right, starting more than 600 units from the centre, and ends at
  // 0.
  EXPECT_GT(cover->transform().localPosition().x, 600);
  seconds(1);
  EXPECT_EQ(receiver->calls, 1);
  EXPECT_TRUE(a->isInState("Closed"));
  EXPECT_FLOAT_EQ(cover->transform().localPosition().x, 0);
  a->setTrigger("end");
  seconds(1);
  EXPECT_FALSE(cover->activeSelf());
  // Still 1, so opening again must not report a second end of the closing.
  EXPECT_EQ(receiver->calls, 1);
  EXPECT_FALSE(logs.contains("", LogLevel::Warning)) << logs.all();
}

}  // namespace
