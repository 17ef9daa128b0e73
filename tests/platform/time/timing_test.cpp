// Delayed calls, routines and physics steps under the time scale and in real time.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "test_support.h"

using namespace eng;
using testing::ElementsAre;

namespace {

// Advances an engine by hand and checks on which frame delayed calls, coroutines and fixed updates
// take effect. A test registers work, runs it forward with frames() or seconds(), and compares
// what has been recorded so far. Changing the time scale between those runs separates scaled
// waits, which stop at 0, from real-time waits, which go on. The callbacks and routines write
// through references into locals of the test body, so those locals must outlive the work.
class Timing : public testing_support::EngineTest {};

// A component that exposes the owned helpers to the tests.
struct Owner : Component {
  using Component::invoke;
  using Component::startRoutine;
  using Component::stopAllRoutines;
};

TEST_F(Timing, DelayedCallsInScaledAndRealTime) {
  Owner* o = GameObject::create("O")->addComponent<Owner>();
  std::vector<std::string> fired;
  o->invoke(1.0f, [&] { fired.push_back("scaled"); });
  o->invoke(
      1.0f, [&] { fired.push_back("real"); }, TimeMode::Real);
  Time::setTimeScale(0);
  seconds(2);
  EXPECT_THAT(fired, ElementsAre("real")) << "scaled time stands still at time scale 0";
  Time::setTimeScale(1);
  // The 2 s at scale 0 counted for nothing, so 0.9 s is still short of the 1 s delay; the next
  // 0.15 s takes it to 1.05 s.
  seconds(0.9);
  EXPECT_THAT(fired, ElementsAre("real"));
  seconds(0.15);
  EXPECT_THAT(fired, ElementsAre("real", "scaled"));
}

TEST_F(Timing, CallsComeInDueOrderAndOnTheRightFrame) {
  std::vector<int> order;
  auto& s = engine.scheduler();
  s.add(0.5, TimeMode::Scaled, [&] { order.push_back(2); });
  s.add(0.25, TimeMode::Scaled, [&] { order.push_back(1); });
  // Shares its due time of 0.5 s with the first call, so the order of adding decides and 2 comes
  // before 3.
  s.add(0.5, TimeMode::Scaled, [&] { order.push_back(3); });
  // 15 frames of 1/60 s make exactly 0.25 s, so a call that ran one frame late would fail here.
  frames(15);
  EXPECT_THAT(order, ElementsAre(1));
  frames(15);
  EXPECT_THAT(order, ElementsAre(1, 2, 3));
}

Routine countdown(std::vector<std::string>& out) {
  out.push_back("3");
  co_await waitSeconds(1);
  out.push_back("2");
  co_await waitRealSeconds(1);
  out.push_back("1");
  co_await nextFrame();
  out.push_back("go");
}

TEST_F(Timing, RoutinesWaitInScaledAndRealTime) {
  Owner* o = GameObject::create("O")->addComponent<Owner>();
  std::vector<std::string> out;
  o->startRoutine(countdown(out));
  EXPECT_THAT(out, ElementsAre("3")) << "runs at once up to its first wait";
  Time::setTimeScale(0);
  seconds(3);
  EXPECT_THAT(out, ElementsAre("3"));
  Time::setTimeScale(1);
  // One frame short of the scaled second, so the 60th frame must be the one that resumes the
  // routine.
  frames(59);
  EXPECT_THAT(out, ElementsAre("3"));
  frames(1);
  EXPECT_THAT(out, ElementsAre("3", "2"));
  Time::setTimeScale(0);  // the real-time wait goes on
  frames(60);
  EXPECT_THAT(out, ElementsAre("3", "2", "1"));
  frames(1);
  EXPECT_THAT(out, ElementsAre("3", "2", "1", "go"));
  EXPECT_EQ(engine.routines().count(), 0u);
}

Routine inner(std::vector<std::string>& out) {
  out.push_back("inner begins");
  co_await waitSeconds(0.5f);
  out.push_back("inner ends");
}

Routine outer(std::vector<std::string>& out, bool& flag) {
  out.push_back("outer begins");
  co_await inner(out);
  out.push_back("after inner");
  co_await waitUntil([&] { return flag; });
  out.push_back("flag seen");
  // The exception ends the routine and becomes an error in the log instead of reaching the test
  // that runs the frames.
  throw std::runtime_error("boom");
}

TEST_F(Timing, NestedRoutinesConditionsAndFailures) {
  LogCapture logs;
  std::vector<std::string> out;
  bool flag = false;
  engine.routines().start(outer(out, flag));
  EXPECT_THAT(out, ElementsAre("outer begins", "inner begins"));
  seconds(0.6);
  EXPECT_THAT(out, ElementsAre("outer begins", "inner begins", "inner ends", "after inner"));
  frames(5);
  flag = true;
  frames(1);
  EXPECT_EQ(out.back(), "flag seen");
  EXPECT_TRUE(logs.contains("routine failed: boom", LogLevel::Error));
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(Timing, PhysicsStepsFollowScaledTime) {
  struct Stepper : Component {
    int steps = 0;
    void fixedUpdate() override { ++steps; }
  };
  Stepper* s = GameObject::create("S")->addComponent<Stepper>();
  frames(60);
  EXPECT_EQ(s->steps, 60) << "one fixed step per 1/60 s frame";
  Time::setTimeScale(0.5f);
  // At half speed 60 frames cover 0.5 s of scaled time, which adds 30 steps to the first 60.
  frames(60);
  EXPECT_EQ(s->steps, 90);
  Time::setTimeScale(0);
  frames(60);
  EXPECT_EQ(s->steps, 90);
  // Scaled time is 1 + 0.5 + 0 s over the three runs, while unscaled time counts a full second for
  // each.
  EXPECT_NEAR(Time::time(), 1.5, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 3.0, 1e-6);
}

}  // namespace
