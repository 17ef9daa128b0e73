// A catapult's whoosh: only for fast upward motion, and only once.

#include "mechanisms/catapult_sound.h"

#include <gtest/gtest.h>

#include <string>

#include "contraption_fixture.h"

namespace douse {
namespace {

using contraption_testing::ContraptionTest;

// Judges the sound by how far the play count of the Catapult effect moves. arm() must come first:
// it loads a scene with a gravity-free body and runs the frame in which the component starts.
// fling() then sets the velocity and gives the component two frames to react.
class CatapultSoundTest : public ContraptionTest {
 protected:
  void arm() {
    load(R"({"name": "Arm", "components": {
              "Rigidbody2D": {"gravityScale": 0}, "CircleCollider2D": {"radius": 0.1},
              "CatapultSound": {}}})");
    frames(1);
  }
  void fling(eng::Vec2 v) {
    comp<eng::Rigidbody2D>("Arm")->setVelocity(v);
    frames(2);
  }
};

TEST_F(CatapultSoundTest, OnlyFastUpwardMotionSounds) {
  struct Case {
    eng::Vec2 velocity;
    int plays;
  };
  // Height alone does not decide: {8, 0.5} sounds at a speed of about 8.02, while {3, -5} at about
  // 5.83 is silent because it falls.
  for (const Case& c : {Case{{0, -20}, 0}, Case{{3, -5}, 0}, Case{{0, 4.9f}, 0}, Case{{0, 5}, 1},
                        Case{{8, 0.5f}, 1}}) {
    SCOPED_TRACE(std::to_string(c.velocity.x) + ", " + std::to_string(c.velocity.y));
    int before = plays("Catapult");
    arm();
    fling(c.velocity);
    EXPECT_EQ(plays("Catapult") - before, c.plays);
  }
}

TEST_F(CatapultSoundTest, AFallWaitsForTheWayUpAndSoundsOnce) {
  arm();
  fling({0, -15});
  EXPECT_EQ(plays("Catapult"), 0);
  fling({0, 12});
  fling({0, 12});
  EXPECT_EQ(plays("Catapult"), 1);
  EXPECT_TRUE(comp<CatapultSound>("Arm")->played());
}

}  // namespace
}  // namespace douse
