// The fail detector: off from the level's first frame until the level's ActivateAfter
// switches it on, wherever it stands in the file; a dead end reported only once it has held
// for 0.2 s; and the rules: the screen's edges, what counts as moving, each level's rule.

#include "level/fail_detector.h"

#include <gtest/gtest.h>

#include <functional>

#include "level/level_fixture.h"
#include "mechanisms/click_dismiss.h"
#include "mechanisms/parts_fixture.h"

namespace douse {
namespace {

using level_testing::LevelTest;

// Looks the prompt up afresh in the active scene on each call, so after another level() the answer
// belongs to the new level. A pointer kept from before would belong to the scene that was left.
class FailDetectorTest : public LevelTest {
 protected:
  static eng::GameObject* prompt() { return eng::SceneManager::activeScene().find("Hud/Try"); }
};

// A detector whose rule holds at once (nothing to tap, the man standing still), placed
// before or after the controller, with or without the level switching it on after 1 s.
TEST_F(FailDetectorTest, ItStaysOffUntilTheLevelSwitchesItOn) {
  // With checkManInScreen off, the man's place in the view does not matter: only the tap count and
  // what still moves decide.
  const std::string detector =
      R"({"name": "Detector", "components": {"FailDetector": {"checkManInScreen": false}}})";
  const std::string switchOn =
      R"({"name": "DetectorOn", "components": {"ActivateAfter": {"target": "Detector", "delay": 1}}})";
  struct Case {
    bool beforeController;
    bool switchedOn;
  };
  // All four pairings of file order and switching on. The order matters because the detector must
  // be off from the first frame whether it is loaded before or after the controller that switches
  // it off.
  for (Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
    SCOPED_TRACE(std::string(c.beforeController ? "before" : "after") + " the controller, " +
                 (c.switchedOn ? "switched on after 1 s" : "never switched on"));
    const std::string extra = c.switchedOn ? detector + "," + switchOn : detector;
    level(floorAt(-2) + "," + manAt(0, -2), c.beforeController ? "" : extra, "fall_1",
          c.beforeController ? extra : "");
    eng::GameObject* d = eng::SceneManager::activeScene().find("Detector");
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->activeSelf()) << "the controller switched it off";
    // 0.9 s is still short of the 1 s delay, so the prompt must be down in all four cases, also in
    // those that switch the detector on later.
    seconds(0.9);
    EXPECT_FALSE(prompt()->activeSelf());
    // 2.4 s in all, well past the 1 s delay plus the 0.2 s a dead end has to hold. The cases
    // without a switch wait just as long, which shows that the detector stays off and is not
    // merely late.
    seconds(1.5);
    EXPECT_EQ(prompt()->activeSelf(), c.switchedOn);
  }
}

// The count of parts left follows every tap of the level, also those made while the
// detector is still off.
TEST_F(FailDetectorTest, TapsMadeBeforeItIsSwitchedOnCount) {
  // The only part counts as the one tap left. The tap comes in the first frames, while the
  // detector waits for its 1 s switch. Had it been missed, the count would stay at 1 and the rule
  // could not hold.
  level(
      floorAt(-2) + "," + manAt(0, -2) +
          R"(, {"name": "Part", "tag": "clickable", "position": [0, 3],
                 "components": {"BoxCollider2D": {"size": [1, 1]}}})",
      R"({"name": "Detector", "components": {"FailDetector": {"clickableCount": 1, "checkManInScreen": false}}},
          {"name": "DetectorOn", "components": {"ActivateAfter": {"target": "Detector", "delay": 1}}})");
  frames(1);
  // Dismisses the part directly, without a simulated touch. It is asserted because a refused tap
  // would leave the count at 1 and make the later check fail for the wrong reason.
  ASSERT_TRUE(eng::findObjectOfType<ClickDismiss>()->dismiss(
      eng::SceneManager::activeScene().find("sprites/Part")));
  // Past 1 s for the switch and 0.2 s for the hold, so a count that reached 0 beforehand has had
  // time to raise the prompt.
  seconds(1.5);
  EXPECT_TRUE(prompt()->activeSelf()) << "nothing left to tap, the man still";
}

// A spinner keeps the level alive while it turns; the man stands still.
TEST_F(FailDetectorTest, ADeadEndIsReportedOnceItHasHeldForAFifthOfASecond) {
  // The spinner is kinematic, so gravity leaves it in place and it keeps the spin the test gives
  // it. Being listed under "rigid" is what makes the detector watch it.
  level(
      floorAt(-2) + "," + manAt(0, -2),
      R"({"name": "Spinner", "position": [0, 2], "components": {"Rigidbody2D": {"bodyType": "Kinematic"}}},
          {"name": "Detector", "components": {"FailDetector": {"rigid": ["Spinner"], "checkManInScreen": false}}})");
  frames(1);
  auto* spinner =
      eng::SceneManager::activeScene().find("Spinner")->getComponent<eng::Rigidbody2D>();
  // 90 degrees per second is far above the 5 from which a body counts as moving.
  spinner->setAngularVelocity(90);
  eng::GameObject* d = eng::SceneManager::activeScene().find("Detector");
  // A Ref rather than a plain pointer: it turns false when the component is destroyed, which the
  // last check relies on.
  eng::Ref<FailDetector> detector = d->getComponent<FailDetector>();
  // No ActivateAfter stands in this level, so the test switches the detector on itself.
  d->setActive(true);
  seconds(1);
  EXPECT_FALSE(prompt()->activeSelf());

  // One frame at rest is enough to start the confirming wait, but the spin returns before 0.2 s
  // are over. The wait must then be dropped, not merely paused, or short rests would add up to a
  // false dead end.
  spinner->setAngularVelocity(0);  // at the top of its swing for one frame
  frames(1);
  spinner->setAngularVelocity(90);
  seconds(0.5);
  EXPECT_FALSE(prompt()->activeSelf()) << "it moved again within 0.2 s";
  EXPECT_FALSE(detector->isConfirming) << "watching again";

  spinner->setAngularVelocity(0);  // for good
  // 0.15 s and then 0.1 s more put the two checks on either side of the 0.2 s hold: no prompt at
  // 0.15 s, the prompt at 0.25 s.
  seconds(0.15);
  EXPECT_FALSE(prompt()->activeSelf());
  seconds(0.1);
  EXPECT_TRUE(prompt()->activeSelf());
  frames(1);
  EXPECT_FALSE(detector) << "reported once: the detector is gone";
}

// The catapult's balloon: looked at 6 s after its trigger was tapped away.
TEST_F(FailDetectorTest, TheBalloonCheckLooksSixSecondsAfterTheTrigger) {
  struct Case {
    const char* tapped;
    float balloonY;
    bool failed;
  };
  // With minY at -3, a balloon at -4 is lost, while one exactly at -3 is not, so the limit itself
  // still passes. The third case has the lost balloon again but taps another part, which must not
  // start the 6 s wait.
  for (Case c : {Case{"Trigger", -4, true}, Case{"Trigger", -3, false}, Case{"Other", -4, false}}) {
    SCOPED_TRACE(std::string(c.tapped) + ", balloon at " + std::to_string(c.balloonY));
    level(floorAt(-2) + "," + manAt(0, -2),
          R"({"name": "Trigger", "tag": "clickable"}, {"name": "Other", "tag": "clickable"},
            {"name": "Balloon", "position": [3, )" +
              std::to_string(c.balloonY) + R"(]},
            {"name": "Detector", "components": {"FailDetector_catapult_5": {"trigger": "Trigger",
               "balloon": "Balloon", "minY": -3, "clickableCount": 5}}})");
    frames(1);
    eng::GameObject* d = eng::SceneManager::activeScene().find("Detector");
    eng::Ref<FailDetector_catapult_5> detector = d->getComponent<FailDetector_catapult_5>();
    d->setActive(true);
    // Gives the switched-on detector a frame of its own before the tap, so that it is already
    // running when the trigger goes.
    frames(1);
    auto* tap = eng::findObjectOfType<ClickDismiss>();
    ASSERT_TRUE(tap->dismiss(eng::SceneManager::activeScene().find(c.tapped)));
    // 5 - 1 = 4 for either part. With taps still left, the prompt expected below can only come
    // from the balloon check.
    EXPECT_EQ(detector->clickableCount, 4) << "the base count goes on";
    // 5.9 s and then 6.1 s after the tap bracket the 6 s look: the flag must still be clear at the
    // first and be decided by the second.
    seconds(5.9);
    EXPECT_FALSE(detector->failed);
    seconds(0.2);
    // The Ref is tested before it is read, since a detector that has reported is destroyed and
    // reading through it would then be invalid.
    EXPECT_EQ(detector && detector->failed, c.failed);
    // 6.4 s after the tap: the look at 6 s plus the 0.2 s hold have passed, so a failure has
    // reached the prompt.
    seconds(0.3);
    EXPECT_EQ(prompt()->activeSelf(), c.failed);
  }
}

// The rules on a small scene: a man that is a head and a link, a moving part, the objects
// the level rules look at, and one switched-off detector of every kind, asked directly.

class FailRulesTest : public parts_testing::PartsTest {
 protected:
  // Builds one scene for all the rules. The bodies have no gravity, so they stay where a case puts
  // them, and the detectors are inactive, so none reports by itself. The link, the trigger and the
  // ball carry no body: the rules read only their positions.
  void SetUp() override {
    auto body = [](const char* name) {
      return std::string(R"({"name": ")") + name +
             R"(", "components": {"Rigidbody2D": {"gravityScale": 0}}})";
    };
    // The fields are pasted as raw JSON into the component, so an empty string gives a detector
    // with its default settings.
    auto detector = [](const char* name, const char* kind, const std::string& fields) {
      return std::string(R"({"name": ")") + name + R"(", "active": false, "components": {")" +
             kind + R"(": {)" + fields + "}}}";
    };
    load(R"({"name": "Man", "components": {"Man": {"head": "Man/Head", "link": "Man/Link"}},
               "children": [)" +
         body("Head") + R"(, {"name": "Link"}]},)" + body("Part") + "," + body("Box1") + "," +
         body("Box2") + R"(, {"name": "Trigger"}, {"name": "Ball"}, {"name": "Balloon"},)" +
         detector("Base", "FailDetector", R"("rigid": ["Part"])") + "," +
         detector("BaseNoScreen", "FailDetector", R"("checkManInScreen": false)") + "," +
         detector("fall_3", "FailDetector_fall_3", "") + "," +
         detector("fall_4", "FailDetector_fall_4", "") + "," +
         detector("fall_6", "FailDetector_fall_6", "") + "," +
         detector("fall_10", "FailDetector_fall_10", "") + "," +
         detector("seesaw_7", "FailDetector_seesaw_7", "") + "," +
         detector("fan_7", "FailDetector_fan_7", R"("minY": -5, "rightTop": [1, 4.6])") + "," +
         detector("seesaw_9", "FailDetector_seesaw_9", R"("center": [-2.2, -4.4], "radio": 2)") +
         "," +
         detector("catapult_3", "FailDetector_catapult_3",
                  R"("center1": [0, 0], "center2": [3, 0], "radio1": 1, "radio2": 1, "minY": -5)") +
         "," + detector("catapult_5", "FailDetector_catapult_5", R"("minY": -3)") + "," +
         detector("shower_2", "FailDetector_shower_2",
                  R"("trigger": "Trigger", "box1": "Box1", "box2": "Box2")") +
         "," +
         detector("shower_2_alone", "FailDetector_shower_2", R"("box1": "Box1", "box2": "Box2")") +
         "," + detector("sliderA8", "FailDetector_sliderA8", R"("ball": "Ball")"));
  }
  /// Everything back at the middle of the screen and at rest, nothing left to tap.
  void reset() {
    // Undoes whatever a case may have changed: positions, speeds, tap counts and the failed flag.
    // A case that starts to change something else needs it put back here too, or the result would
    // depend on the order of the table.
    for (const char* o : {"Man/Head", "Man/Link", "Part", "Box1", "Box2", "Trigger", "Ball"})
      at(o, {0, 0});
    for (const char* o : {"Man/Head", "Part", "Box1", "Box2"}) speed(o, {0, 0});
    // Finds the detectors through their base type, so the level-specific kinds are reset along
    // with the plain ones. They have to stay at the root of the scene to be reached.
    for (eng::GameObject* r : eng::SceneManager::activeScene().roots())
      if (auto* d = r->getComponent<FailDetector>()) {
        // The detectors are never switched on in this fixture, so the man is handed to them here.
        d->man = comp<Man>("Man");
        d->clickableCount = 0;
      }
    // The flag belongs to this one kind, so the loop over the base type cannot clear it.
    comp<FailDetector_catapult_5>("catapult_5")->failed = false;
  }
  static void at(const std::string& o, eng::Vec2 p) {
    obj(o)->transform().setPosition(eng::Vec3(p));
  }
  static void speed(const std::string& o, eng::Vec2 v) {
    comp<eng::Rigidbody2D>(o)->setVelocity(v);
  }
  /// A point of the view, in viewport units.
  static eng::Vec2 view(float x, float y) {
    // Goes through the main camera, so the cases can name the screen's edges as 0 and 1 whatever
    // size the view has in world units.
    return eng::Camera::main()->viewportToWorldPoint({x, y}).xy();
  }
};

// A point exactly on an edge, at 0 or 1, is already outside, while 0.001 is inside. Both axes must
// pass: (1.2, 0.5) fails on x alone and (0.5, -0.1) on y alone.
TEST_F(FailRulesTest, OnScreenMeansStrictlyInsideTheView) {
  struct Case {
    eng::Vec2 viewport;
    bool inside;
  };
  const Case cases[] = {{{0.5f, 0.5f}, true},     {{0, 0.5f}, false},    {{1, 0.5f}, false},
                        {{0.5f, 0}, false},       {{0.5f, 1}, false},    {{0.001f, 0.5f}, true},
                        {{0.999f, 0.999f}, true}, {{1.2f, 0.5f}, false}, {{0.5f, -0.1f}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(FailDetector::isInScreen(eng::Vec3(view(c.viewport.x, c.viewport.y))), c.inside)
        << c.viewport.x << ", " << c.viewport.y;
  }
}

// Both limits belong to moving, and reaching one is enough. The speed is the length of the
// velocity: (0.06, 0.08) gives the square root of 0.0036 + 0.0064, which is 0.1, although neither
// part reaches it. The direction of the spin does not matter.
TEST_F(FailRulesTest, MovingMeansAtLeastATenthOfAUnitOrFiveDegreesPerSecond) {
  struct Case {
    eng::Vec2 velocity;
    float turning;
    bool moving;
  };
  const Case cases[] = {{{0, 0}, 0, false},      {{0.1f, 0}, 0, true},      {{0, -0.1f}, 0, true},
                        {{0.099f, 0}, 0, false}, {{0.06f, 0.08f}, 0, true}, {{0, 0}, 5, true},
                        {{0, 0}, -5, true},      {{0, 0}, 4.99f, false}};
  eng::Rigidbody2D* rb = comp<eng::Rigidbody2D>("Part");
  for (const Case& c : cases) {
    rb->setVelocity(c.velocity);
    rb->setAngularVelocity(c.turning);
    EXPECT_EQ(FailDetector::isMoving(rb), c.moving)
        << c.velocity.x << ", " << c.velocity.y << " turning " << c.turning;
  }
  // A missing body counts as standing still, so it can never keep a level alive.
  EXPECT_FALSE(FailDetector::isMoving(nullptr));
}

TEST_F(FailRulesTest, EachRuleFailsExactlyWhereItsLevelSaysSo) {
  const eng::Vec2 offLeft = view(0, 0.5f);  // on the edge: off screen
  struct Case {
    const char* detector;
    const char* state;
    std::function<void()> set;
    bool failed;
  };
  // Each row names only what differs from reset(): everything at (0, 0), at rest, with no taps
  // left. Rows that come in pairs sit on both sides of a limit, so changing a limit or its
  // comparison flips one of them.
  const Case cases[] = {
      {"Base", "all at rest on screen", [] {}, true},
      {"Base", "a part left to tap", [] { comp<FailDetector>("Base")->clickableCount = 1; }, false},
      {"Base", "a listed part moving on screen",
       [] {
         speed("Part", {0.2f, 0});
       },
       false},
      {"Base", "a listed part moving off screen",
       [] {
         // The same speed as in the row before, but at x = 20 the part is out of view and no
         // longer keeps the level alive.
         at("Part", {20, 0});
         speed("Part", {0.2f, 0});
       },
       true},
      {"Base", "the man moving",
       [] {
         speed("Man/Head", {0.5f, 0});
       },
       false},
      {"Base", "the man falling on the screen's edge",
       [&] {
         // Off screen, the man is lost even while he moves. The edge itself is enough, as
         // isInScreen is strict.
         at("Man/Head", offLeft);
         speed("Man/Head", {0, -3});
       },
       true},
      {"BaseNoScreen", "the man falling off screen",
       [] {
         // Without the screen check a falling man still counts as moving, however far down he is;
         // the next row shows that he fails once he rests.
         at("Man/Head", {0, -20});
         speed("Man/Head", {0, -3});
       },
       false},
      {"BaseNoScreen", "the man lying off screen",
       [] {
         at("Man/Head", {0, -20});
       },
       true},
      // The man lying still with his link low enough: the levels differ by the height.
      {"fall_3", "link at -6.5",
       [] {
         // Only the link is lowered and the head stays at (0, 0), so it is the link's height that
         // decides. -6.5 fails and -6.4 does not.
         at("Man/Link", {0, -6.5f});
       },
       true},
      {"fall_3", "link at -6.4",
       [] {
         at("Man/Link", {0, -6.4f});
       },
       false},
      {"fall_3", "link at -7, moving",
       [] {
         at("Man/Link", {0, -7});
         speed("Man/Head", {0, 0.3f});
       },
       false},
      {"fall_3", "a part left to tap does not count",
       [] {
         // Unlike the plain rule, this one fails with two taps still left.
         at("Man/Link", {0, -7});
         comp<FailDetector>("fall_3")->clickableCount = 2;
       },
       true},
      {"fall_4", "at rest anywhere",
       [] {
         at("Man/Link", {0, 5});
       },
       true},
      {"fall_4", "moving",
       [] {
         speed("Man/Head", {0.2f, 0});
       },
       false},
      {"fall_6", "link at -8",
       [] {
         at("Man/Link", {0, -8});
       },
       true},
      {"fall_6", "link at -7.9",
       [] {
         at("Man/Link", {0, -7.9f});
       },
       false},
      {"fall_10", "link at -4",
       [] {
         at("Man/Link", {0, -4});
       },
       true},
      {"fall_10", "link at -3.9",
       [] {
         at("Man/Link", {0, -3.9f});
       },
       false},
      {"seesaw_7", "link at -4",
       [] {
         at("Man/Link", {0, -4});
       },
       true},
      {"seesaw_7", "link at -3.9",
       [] {
         at("Man/Link", {0, -3.9f});
       },
       false},
      {"fan_7", "at rest in the middle", [] {}, false},
      {"fan_7", "link at minY, moving",
       [] {
         // Reaching minY fails at once, without waiting for the man to rest, and the limit itself
         // counts.
         at("Man/Link", {0, -5});
         speed("Man/Head", {0, -2});
       },
       true},
      {"fan_7", "link above and right of rightTop",
       [] {
         // The link must be beyond rightTop (1, 4.6) on both axes. The next two rows each leave
         // one coordinate exactly on the corner, and neither fails.
         at("Man/Link", {1.1f, 4.7f});
       },
       true},
      {"fan_7", "link right of rightTop at its height",
       [] {
         at("Man/Link", {1.1f, 4.6f});
       },
       false},
      {"fan_7", "link above rightTop at its x",
       [] {
         at("Man/Link", {1, 4.7f});
       },
       false},
      {"seesaw_9", "at rest far from the centre", [] {}, true},
      {"seesaw_9", "at rest within the radius",
       [] {
         // 1.4 from the centre (-2.2, -4.4), so inside the radius of 2. In the row before, the
         // head at (0, 0) is about 4.9 away and fails.
         at("Man/Head", {-2.2f, -3});
       },
       false},
      {"seesaw_9", "far from the centre, moving",
       [] {
         speed("Man/Head", {0.5f, 0});
       },
       false},
      {"catapult_3", "head at minY, moving",
       [] {
         at("Man/Head", {1.5f, -5});
         speed("Man/Head", {0, -2});
       },
       true},
      {"catapult_3", "at rest near the first centre",
       [] {
         // 0.5 from the first centre and 2.5 from the second: being within one of the two radii of
         // 1 is enough to go on. The next row mirrors this for the second centre.
         at("Man/Head", {0.5f, 0});
       },
       false},
      {"catapult_3", "at rest near the second centre",
       [] {
         at("Man/Head", {3.5f, 0});
       },
       false},
      {"catapult_3", "at rest away from both",
       [] {
         // 2.5 from either centre, since 1.5 and 2 are the sides of a right triangle, so outside
         // both radii.
         at("Man/Head", {1.5f, 2});
       },
       true},
      {"catapult_3", "away from both, moving",
       [] {
         at("Man/Head", {1.5f, 2});
         speed("Man/Head", {0.3f, 0});
       },
       false},
      {"catapult_5", "its flag clear", [] {}, false},
      {"catapult_5", "its flag set",
       [] { comp<FailDetector_catapult_5>("catapult_5")->failed = true; }, true},
      {"shower_2", "both boxes at rest more than 2 below the trigger",
       [] {
         // The boxes are 2.1 and 2.5 below the trigger. In the next row the first box is exactly 2
         // below, which is not enough, so both must be past the limit.
         at("Trigger", {0, 3});
         at("Box1", {-1, 0.9f});
         at("Box2", {1, 0.5f});
       },
       true},
      {"shower_2", "a box exactly 2 below the trigger",
       [] {
         at("Trigger", {0, 3});
         at("Box1", {-1, 1});
         at("Box2", {1, 0.5f});
       },
       false},
      {"shower_2", "a box falling",
       [] {
         at("Trigger", {0, 3});
         // Both boxes are 3 below the trigger, so only the second one's fall keeps this from
         // failing.
         speed("Box2", {0, -0.2f});
       },
       false},
      {"shower_2", "boxes at rest, one sliding sideways",
       [] {
         at("Trigger", {0, 3});
         // Only vertical speed counts here: sliding at 2 sideways with 0.1 upwards still passes as
         // rest.
         speed("Box1", {2, 0.1f});
       },
       true},
      {"shower_2", "a box off screen",
       [] {
         // The trigger and the other box are both at (0, 0), so the height rule does not hold. One
         // box out of view is enough by itself.
         at("Box2", {0, -20});
       },
       true},
      {"shower_2", "a box off screen, a part left to tap",
       [] {
         at("Box2", {0, -20});
         comp<FailDetector>("shower_2")->clickableCount = 1;
       },
       false},
      {"shower_2_alone", "no trigger, boxes on screen", [] {}, false},
      {"shower_2_alone", "no trigger, a box off screen",
       [] {
         at("Box1", {20, 0});
       },
       true},
      {"sliderA8", "ball at -10",
       [] {
         at("Ball", {0, -10});
       },
       true},
      {"sliderA8", "ball at -9.9",
       [] {
         at("Ball", {0, -9.9f});
       },
       false},
      {"sliderA8", "ball at -10, the man moving",
       [] {
         at("Ball", {0, -10});
         speed("Man/Head", {0, 0.2f});
       },
       false},
  };
  for (const Case& c : cases) {
    // Resetting before each case rather than after it keeps the rows independent, also when an
    // earlier one failed. No frame runs between here and isFail(), so the speeds set by a case do
    // not shift anything.
    reset();
    c.set();
    // Fetched as the base type, so isFail() is answered by the level's own rule.
    FailDetector* d = comp<FailDetector>(c.detector);
    ASSERT_NE(d, nullptr) << c.detector;
    EXPECT_EQ(d->isFail(), c.failed) << c.detector << ": " << c.state;
  }
}

}  // namespace
}  // namespace douse
