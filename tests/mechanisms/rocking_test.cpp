// The rock spawner: the timing of its waves, where its rocks appear and how long they last.

#include "mechanisms/rocking.h"

#include <gtest/gtest.h>

#include <vector>

#include "contraption_fixture.h"
#include "platform/time/time.h"

namespace douse {
namespace {

using contraption_testing::ContraptionTest;

class RockingTest : public ContraptionTest {
 protected:
  RockingTest() {
    assets.write("Templates/Rock.json", R"({"name": "Rock", "active": false, "rotation": 45})");
  }
};

TEST_F(RockingTest, WavesOfThreeRocksThatEachLastThreeSeconds) {
  load(R"({"name": "Spawner", "position": [1, 4], "rotation": 30,
           "components": {"Rocking": {"rock": "Templates/Rock"}}})");
  struct Seen {
    eng::Ref<eng::GameObject> rock;
    double came, went = -1;  // seconds after the spawner started
  };
  std::vector<Seen> rocks;
  for (int f = 0; f < 6 * 60; ++f) {
    frames(1);
    double t = f / 60.0;
    for (Seen& s : rocks)
      if (s.went < 0 && !s.rock) s.went = t;
    for (eng::GameObject* r : eng::Engine::get().world().activeScene().roots()) {
      if (r->name() != "Rock" || r->isDestroying()) continue;
      bool known = false;
      for (const Seen& s : rocks) known = known || s.rock.get() == r;
      if (known) continue;
      rocks.push_back({r, t});
      EXPECT_TRUE(r->activeSelf());
      EXPECT_FLOAT_EQ(r->transform().position().x, 1);
      EXPECT_FLOAT_EQ(r->transform().position().y, 4);
      EXPECT_FLOAT_EQ(r->transform().rotation(), 0);
    }
  }
  // 0.3 s between the rocks of a wave, 0.3 + 1 s from the last rock of one to the first of the
  // next: the waves start 1.9 s apart.
  ASSERT_GE(rocks.size(), 9u);
  EXPECT_EQ(rocks[0].came, 0);
  for (size_t i = 1; i < 9; ++i) {
    double gap = i % 3 == 0 ? 1.3 : 0.3;
    EXPECT_NEAR(rocks[i].came - rocks[i - 1].came, gap, 1.5 / 60) << "rock " << i;
  }
  EXPECT_NEAR(rocks[3].came - rocks[0].came, 1.9, 3.5 / 60);
  for (size_t i = 0; i < 6; ++i)
    EXPECT_NEAR(rocks[i].went - rocks[i].came, 3, 1.5 / 60) << "rock " << i;
}

TEST_F(RockingTest, WaitsInGameTime) {
  load(
      R"({"name": "Spawner", "components": {"Rocking": {"rock": "Templates/Rock", "waveCount": 1}}})");
  frames(1);
  ASSERT_EQ(countRoots("Rock"), 1);
  eng::Time::setTimeScale(0);
  seconds(5);
  EXPECT_EQ(countRoots("Rock"), 1) << "no rock comes and none goes while the game is held";
  eng::Time::setTimeScale(1);
  seconds(1.35);  // 0.3 s after the rock, then the 1 s interval
  EXPECT_EQ(countRoots("Rock"), 2);
}

}  // namespace
}  // namespace douse
