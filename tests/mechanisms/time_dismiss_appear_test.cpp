// Hiding an object for a while: the delay runs in game time, reaches the object while it
// is hidden, and is dropped with the component.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "mechanisms/time_dismiss_appear.h"
#include "parts_fixture.h"
#include "platform/render/sprite_renderer.h"
#include "platform/time/time.h"

namespace douse {
namespace {

class TimeDismissAppearTest : public parts_testing::PartsTest {
 protected:
  void SetUp() override {
    load(R"({"name": "Sign", "components": {"TimeDismissAppear": {}}})");
    sign = obj("Sign");
    tda = sign->getComponent<TimeDismissAppear>();
    ASSERT_NE(tda, nullptr);
  }
  eng::GameObject* sign = nullptr;
  TimeDismissAppear* tda = nullptr;
};

TEST_F(TimeDismissAppearTest, TwoClicksWithinTheDelayShowItWhenTheFirstEnds) {
  EXPECT_FLOAT_EQ(tda->disAppearTime, 2) << "the default";
  ASSERT_TRUE(sign->sendMessage("onClick")) << "levels reach it by name";
  EXPECT_FALSE(sign->activeSelf());
  seconds(1);
  tda->onClick();
  EXPECT_FALSE(sign->activeSelf());
  seconds(0.9);
  EXPECT_FALSE(sign->activeSelf());
  seconds(0.2);  // 2.1 s after the first click
  EXPECT_TRUE(sign->activeSelf());
  seconds(1);  // the second delay ends: it stays shown
  EXPECT_TRUE(sign->activeSelf());
}

TEST_F(TimeDismissAppearTest, TheDelayStandsStillWhileThePauseLasts) {
  tda->onClick();
  seconds(1);
  eng::Time::setTimeScale(0);
  seconds(3);
  EXPECT_FALSE(sign->activeSelf());
  eng::Time::setTimeScale(1);
  seconds(0.9);
  EXPECT_FALSE(sign->activeSelf());
  seconds(0.2);
  EXPECT_TRUE(sign->activeSelf());
}

TEST_F(TimeDismissAppearTest, ADestroyedComponentNoLongerShowsItsObject) {
  tda->onClick();
  eng::Component::destroy(tda);
  seconds(3);
  EXPECT_FALSE(sign->activeSelf());
}

// A ghost of a part 2 x 0.4 units, turned by 30 degrees: every dash point lies on its outline.
TEST_F(TimeDismissAppearTest, WhileAwayADashedGhostOutlinesWhereItWillComeBack) {
  assets.write(
      "Art/bar.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><rect width="20" height="20"/></svg>)");
  load(R"({"name": "Ramp", "position": [1, 2], "rotation": 30, "components": {
      "SpriteRenderer": {"sprite": "Art/bar", "drawMode": "Sliced", "size": [2, 0.4]},
      "TimeDismissAppear": {"disAppearTime": 1}}})");
  eng::GameObject* ramp = obj("Ramp");
  EXPECT_EQ(obj("Ramp (ghost)"), nullptr) << "no ghost while it is there";
  ramp->getComponent<TimeDismissAppear>()->onClick();
  frames(1);
  eng::GameObject* ghost = obj("Ramp (ghost)");
  ASSERT_NE(ghost, nullptr);
  EXPECT_TRUE(ghost->activeInHierarchy());
  ASSERT_GT(ghost->children().size(), 10u);
  for (eng::GameObject* d : ghost->children()) {
    for (eng::Vec3 p : d->getComponent<eng::LineRenderer>()->points) {
      eng::Vec3 local = ramp->transform().inverseTransformPoint(d->transform().transformPoint(p));
      float offX = std::fabs(std::fabs(local.x) - 1), offY = std::fabs(std::fabs(local.y) - 0.2f);
      EXPECT_LT(std::min(offX, offY), 1e-3f) << local.x << ", " << local.y << " is off the outline";
      EXPECT_LE(std::fabs(local.x), 1 + 1e-3f);
      EXPECT_LE(std::fabs(local.y), 0.2f + 1e-3f);
    }
  }
  seconds(1.1);
  EXPECT_TRUE(ramp->activeSelf());
  EXPECT_FALSE(ghost->activeSelf()) << "back again, the ghost goes";
  ramp->getComponent<TimeDismissAppear>()->onClick();
  frames(1);
  EXPECT_TRUE(ghost->activeSelf()) << "and comes with the next blink";
  eng::GameObject::destroy(ramp);
  frames(2);
  EXPECT_EQ(obj("Ramp (ghost)"), nullptr) << "a part that is gone for good leaves no ghost";
}

}  // namespace

// The driver blinks a part on a beat that starts with the level: shown for firstDelay, then
// hidden for the part's own span and shown for shownTime, over and over.
class TimeDismissAppearDriverTest : public parts_testing::PartsTest {};

TEST_F(TimeDismissAppearDriverTest, BlinksOnTheBeatAndStopsWithThePart) {
  load(R"({"name": "Ghost", "components": {"TimeDismissAppear": {"disAppearTime": 1}}},
            {"name": "Beat", "components": {"TimeDismissAppearDriver":
              {"target": "Ghost", "shownTime": 2, "firstDelay": 0.5}}})");
  eng::GameObject* ghost = obj("Ghost");
  // (time since load, shown) across two whole beats.
  const struct {
    double at;
    bool shown;
  } beats[] = {{0.4, true},  {0.6, false}, {1.4, false}, {1.6, true}, {3.4, true},
               {3.6, false}, {4.4, false}, {4.6, true},  {6.4, true}, {6.6, false}};
  double now = 0;
  for (const auto& b : beats) {
    seconds(b.at - now);
    now = b.at;
    EXPECT_EQ(ghost->activeSelf(), b.shown) << "at " << b.at << " s";
  }
  seconds(1.0);  // shown again from 7.5 s; then the part goes for good
  ASSERT_TRUE(ghost->activeSelf());
  eng::GameObject::destroy(ghost);
  seconds(5);  // the driver finds no part and stops instead of touching a dead one
  EXPECT_EQ(obj("Ghost"), nullptr);
}

}  // namespace douse
