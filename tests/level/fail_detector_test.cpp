// The fail detector: off from the level's first frame until the level's ActivateAfter
// switches it on, wherever it stands in the file.

#include "level/fail_detector.h"

#include <gtest/gtest.h>

#include "level/level_fixture.h"

namespace douse {
namespace {

using level_testing::LevelTest;

class FailDetectorTest : public LevelTest {
 protected:
  static eng::GameObject* prompt() { return eng::SceneManager::activeScene().find("Hud/Try"); }
};

// A detector whose rule holds at once (nothing to tap, the man standing still), placed
// before or after the controller, with or without the level switching it on after 1 s.
TEST_F(FailDetectorTest, ItStaysOffUntilTheLevelSwitchesItOn) {
  const std::string detector =
      R"({"name": "Detector", "components": {"FailDetector": {"checkManInScreen": false}}})";
  const std::string switchOn =
      R"({"name": "DetectorOn", "components": {"ActivateAfter": {"target": "Detector", "delay": 1}}})";
  struct Case {
    bool beforeController;
    bool switchedOn;
  };
  for (Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
    SCOPED_TRACE(std::string(c.beforeController ? "before" : "after") + " the controller, " +
                 (c.switchedOn ? "switched on after 1 s" : "never switched on"));
    const std::string extra = c.switchedOn ? detector + "," + switchOn : detector;
    level(floorAt(-2) + "," + manAt(0, -2), c.beforeController ? "" : extra, "fall_1",
          c.beforeController ? extra : "");
    eng::GameObject* d = eng::SceneManager::activeScene().find("Detector");
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->activeSelf()) << "the controller switched it off";
    seconds(0.9);
    EXPECT_FALSE(prompt()->activeSelf());
    seconds(1.5);
    EXPECT_EQ(prompt()->activeSelf(), c.switchedOn);
  }
}

}  // namespace
}  // namespace douse
