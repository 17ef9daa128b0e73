// The hair dryer: it comes on when its trigger is tapped away, and its air pushes the loose
// bodies in the stream.

#include "mechanisms/hair_dryer.h"

#include <gtest/gtest.h>

#include "contraption_fixture.h"
#include "mechanisms/click_dismiss.h"

namespace douse {
namespace {

using contraption_testing::ContraptionTest;

class HairDryerTest : public ContraptionTest {
 protected:
  // A dryer blowing along +x from (0, 0), turned by `rotation`, over a 4 x 1 area.
  void dryer(float rotation = 0) {
    load(R"({"name": "Level", "components": {"ClickDismiss": {}, "LevelRoot": {}}},
            {"name": "Plug", "tag": "clickable", "position": [0, -3],
             "components": {"CircleCollider2D": {"isTrigger": true}}},
            {"name": "Other", "tag": "clickable", "position": [2, -3],
             "components": {"CircleCollider2D": {"isTrigger": true}}},
            {"name": "Dryer", "rotation": )" +
         std::to_string(rotation) + R"(, "components": {
               "HairDryer": {"effect": "Dryer/Air", "particle": "Dryer/Stream", "trigger": "Plug"}},
             "children": [
               {"name": "Air", "active": false, "components": {
                  "BoxCollider2D": {"isTrigger": true, "size": [4, 1], "offset": [2, 0]},
                  "AreaForce": {"direction": [1, 0], "acceleration": 20}}},
               {"name": "Stream", "active": false}]},
            {"name": "Crate", "position": [1, 0], "components": {
               "Rigidbody2D": {"gravityScale": 0}, "BoxCollider2D": {"size": [0.4, 0.4]}}},
            {"name": "Held", "position": [2.5, 0.38], "components": {
               "Rigidbody2D": {"bodyType": "Kinematic"}, "BoxCollider2D": {"size": [0.2, 0.2]}}},
            {"name": "Up", "position": [0, 1], "components": {
               "Rigidbody2D": {"gravityScale": 0}, "BoxCollider2D": {"size": [0.4, 0.4]}}})");
    frames(1);
  }
  ClickDismiss* taps() { return comp<ClickDismiss>("Level"); }
};

TEST_F(HairDryerTest, StartsWhenItsTriggerIsRemovedAndStaysOn) {
  dryer();
  ASSERT_TRUE(taps()->dismiss(obj("Other")));
  seconds(0.5);
  EXPECT_FALSE(obj("Dryer/Air")->activeSelf());
  EXPECT_FALSE(obj("Dryer/Stream")->activeSelf());
  EXPECT_FLOAT_EQ(x("Crate"), 1) << "no air yet";
  ASSERT_TRUE(taps()->dismiss(obj("Plug")));
  EXPECT_TRUE(obj("Dryer/Air")->activeSelf());
  EXPECT_TRUE(obj("Dryer/Stream")->activeSelf());
  seconds(2);
  EXPECT_TRUE(obj("Dryer/Air")->activeSelf());
  comp<HairDryer>("Dryer")->stop();
  EXPECT_FALSE(obj("Dryer/Air")->activeSelf());
  EXPECT_FALSE(obj("Dryer/Stream")->activeSelf());
}

TEST_F(HairDryerTest, TheAirPushesLooseBodiesInTheStreamAlongTheNozzle) {
  struct Case {
    float rotation;
    eng::Vec2 crate, up;  // velocities after about half a second of 20 units/s²
  };
  for (const Case& c : {Case{0, {10, 0}, {0, 0}}, Case{90, {0, 0}, {0, 10}}}) {
    SCOPED_TRACE(c.rotation);
    dryer(c.rotation);
    comp<HairDryer>("Dryer")->work();
    seconds(0.5);
    eng::Vec2 crate = comp<eng::Rigidbody2D>("Crate")->velocity();
    eng::Vec2 up = comp<eng::Rigidbody2D>("Up")->velocity();
    EXPECT_NEAR(crate.x, c.crate.x, 1);
    EXPECT_NEAR(crate.y, c.crate.y, 1e-3f);
    EXPECT_NEAR(up.x, c.up.x, 1e-3f);
    EXPECT_NEAR(up.y, c.up.y, 1);
    EXPECT_FLOAT_EQ(x("Held"), 2.5f) << "a kinematic body is not blown";
  }
}

TEST_F(HairDryerTest, TheAirBlowsABodyThatFellAsleepInTheStreamBeforeItStarted) {
  // A body at rest goes to sleep after a while, and a sleeping body raises no trigger
  // entry of its own when the air appears around it.
  dryer();
  seconds(2);
  ASSERT_TRUE(comp<eng::Rigidbody2D>("Crate")->isSleeping());
  ASSERT_TRUE(taps()->dismiss(obj("Plug")));
  seconds(0.5);
  EXPECT_GT(comp<eng::Rigidbody2D>("Crate")->velocity().x, 5);
}

}  // namespace
}  // namespace douse
