// A spring's twang: once, when the free end first reaches its rest length, and never while
// the end is held (kinematic or static).

#include "mechanisms/spring_sound.h"

#include <gtest/gtest.h>

#include <string>

#include "contraption_fixture.h"

namespace douse {
namespace {

using contraption_testing::ContraptionTest;

class SpringSoundTest : public ContraptionTest {
 protected:
  // A top pinned at (0, 0) and the spring's end `below` units under it, rest length 1.
  void spring(const std::string& bodyType, float below) {
    load(R"({"name": "Top", "components": {
              "Rigidbody2D": {"gravityScale": 0}, "HingeJoint2D": {}}},
            {"name": "End", "position": [0, )" +
         std::to_string(-below) + R"(], "components": {
               "Rigidbody2D": {"bodyType": ")" +
         bodyType + R"(", "gravityScale": 0},
               "CircleCollider2D": {"radius": 0.1},
               "SpringJoint2D": {"connectedBody": "Top", "distance": 1,
                                 "autoConfigureDistance": false, "frequency": 2},
               "SpringSound": {}}})");
  }
};

TEST_F(SpringSoundTest, SoundsOnceWhenTheFreeEndIsStretchedToItsLength) {
  struct Case {
    const char* bodyType;
    float below;
    int plays;
  };
  for (const Case& c : {Case{"Dynamic", 3, 1}, Case{"Kinematic", 3, 0}, Case{"Static", 3, 0},
                        Case{"Kinematic", 10, 0}, Case{"Dynamic", 0.5f, 0}}) {
    SCOPED_TRACE(std::string(c.bodyType) + " " + std::to_string(c.below));
    int before = plays("spring");
    spring(c.bodyType, c.below);
    // Compressed, the end is pushed out but does not reach 1 within the first frames.
    seconds(c.below < 1 ? 0.05 : 2);
    EXPECT_EQ(plays("spring") - before, c.plays);
    if (std::string(c.bodyType) != "Dynamic") {
      EXPECT_FLOAT_EQ(y("End"), -c.below) << "held where it is, stretched all the while";
    }
  }
}

TEST_F(SpringSoundTest, AHeldEndSoundsOnceItIsLetGo) {
  spring("Kinematic", 0.5f);
  seconds(1);
  ASSERT_EQ(plays("spring"), 0);
  comp<eng::Rigidbody2D>("End")->setBodyType(eng::RigidbodyType2D::Dynamic);
  seconds(2);  // it springs out past its length and back, more than once
  EXPECT_EQ(plays("spring"), 1);
  EXPECT_TRUE(comp<SpringSound>("End")->played());
}

}  // namespace
}  // namespace douse
