// Value tweens and what every tween shares: start, delay, loops, time modes, callbacks and
// the handle.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "tween_fixture.h"

using namespace eng;
using testing::ElementsAre;
using tween_test::TweenTest;

namespace {

// Runs a function once, from inside a component's update.
struct RunInUpdate : Component {
  std::function<void()> fn;
  // fn is moved out and cleared before the call, since a moved-from std::function holds an
  // unspecified value. It also lets the function set a new fn for a later update without that
  // being wiped afterwards.
  void update() override {
    if (!fn) return;
    auto f = std::move(fn);
    fn = nullptr;
    f();
  }
};

TEST_F(TweenTest, ValueRunsWithAnUpdateEachFrameAndCompletesOnceAtTheEnd) {
  float angle = 0;
  int updates = 0, completes = 0;
  // 45 units in 45 s is one unit per second, so the value equals the seconds played.
  Tween t = tween::to([&] { return angle; }, [&](float v) { angle = v; }, 45.0f, 45)
                .setEase(Ease::Linear)
                .onUpdate([&] { ++updates; })
                .onComplete([&] { ++completes; });
  frames(600);
  EXPECT_NEAR(angle, 10, 1e-3);
  EXPECT_EQ(updates, 600);
  // Frame 2699 of 2700, one short of the end. The summed frame times must not drift by as much as
  // a frame over 45 s, or the checks on either side of the next step fail.
  frames(2099);
  EXPECT_LT(angle, 45);
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(t.isActive());
  frames(1);
  // An exact comparison: the last update writes the end value itself, not a sum that comes close
  // to it.
  EXPECT_EQ(angle, 45.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(updates, 2700);
  EXPECT_FALSE(t.isActive());
  frames(10);
  EXPECT_EQ(updates, 2700);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, KilledValueStopsWhereItIsWithoutCompleting) {
  float angle = 0;
  int updates = 0, completes = 0;
  Tween t = tween::to([&] { return angle; }, [&](float v) { angle = v; }, 45.0f, 45)
                .setEase(Ease::Linear)
                .onUpdate([&] { ++updates; })
                .onComplete([&] { ++completes; });
  frames(120);
  t.kill();
  // Kept right after the kill, to show that the next 60 frames do not move it.
  float at = angle;
  frames(60);
  EXPECT_NEAR(at, 2, 1e-3);
  EXPECT_EQ(angle, at);
  EXPECT_EQ(updates, 120);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, StartsTheFrameAfterItsCreationAndReadsItsStartAfterTheDelay) {
  float v = 0;
  int reads = 0;
  Tween t;
  GameObject::create("Starter")->addComponent<RunInUpdate>()->fn = [&] {
    t = tween::to(
            [&] {
              // Counts calls of the getter, which is asked for the start value once, after the
              // delay.
              ++reads;
              return v;
            },
            [&](float x) { v = x; }, 10.0f, 1)
            .setEase(Ease::Linear)
            .setDelay(0.49f);
  };
  frames(1);  // created during this frame's update: its delay counts from the next frame
  ASSERT_TRUE(t.isActive());
  // Changed after the tween was made but before its delay is over, so the tween has to start from
  // 3 and not from 0.
  v = 3;
  // 29 frames are 0.483 s, just under the 0.49 s delay.
  frames(29);
  EXPECT_EQ(reads, 0) << "still in its delay";
  EXPECT_EQ(v, 3);
  frames(1);
  EXPECT_EQ(reads, 1);
  // 30 frames are 0.5 s, so 0.01 s of the 1 s run has passed: 3 + 7 * 0.01 = 3.07.
  EXPECT_NEAR(v, 3.07f, 1e-3) << "the frame's time past the delay counts";
  frames(30);
  // 0.51 s into the run: 3 + 7 * 0.51 = 6.57.
  EXPECT_NEAR(v, 6.57f, 1e-3) << "from the value it found at its start";
  EXPECT_EQ(reads, 1);
}

TEST_F(TweenTest, EveryValueTypeMovesFromItsStartToItsEnd) {
  float f = 0, fixed = -1;
  int i = 0;
  Vec2 v2;
  Vec3 v3;
  Color c = Color::black();
  // The returned handles are dropped at once and the tweens still run, so a tween's life does not
  // hang on its handle.
  tween::to([&] { return f; }, [&](float x) { f = x; }, 1.0f, 1);  // default ease
  tween::to([&] { return i; }, [&](int x) { i = x; }, 10, 1).setEase(Ease::Linear);
  tween::to([&] { return v2; }, [&](Vec2 x) { v2 = x; }, Vec2{2, 4}, 1).setEase(Ease::Linear);
  tween::to([&] { return v3; }, [&](Vec3 x) { v3 = x; }, Vec3{3, 6, 9}, 1).setEase(Ease::Linear);
  tween::to([&] { return c; }, [&](Color x) { c = x; }, Color{1, 0.5f, 0, 0}, 1)
      .setEase(Ease::Linear);
  tween::fromTo(5.0f, 7.0f, 1, [&](float x) { fixed = x; }).setEase(Ease::Linear);

  frames(30);
  EXPECT_NEAR(f, 0.75f, 1e-4) << "OutQuad unless told otherwise";
  EXPECT_EQ(i, 5);
  EXPECT_NEAR(v2.x, 1, 1e-4);
  EXPECT_NEAR(v2.y, 2, 1e-4);
  EXPECT_TRUE(tween_test::near(v3, {1.5f, 3, 4.5f}));
  // Halfway from black, with alpha 1, to (1, 0.5, 0, 0): alpha is interpolated along with the
  // other channels.
  EXPECT_NEAR(c.r, 0.5f, 1e-4);
  EXPECT_NEAR(c.g, 0.25f, 1e-4);
  EXPECT_EQ(c.b, 0);
  EXPECT_NEAR(c.a, 0.5f, 1e-4);
  EXPECT_NEAR(fixed, 6, 1e-4);
  frames(5);
  EXPECT_EQ(i, 6) << "5.83 rounds to 6";
  frames(25);
  EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(i, 10);
  EXPECT_EQ(v2, (Vec2{2, 4}));
  EXPECT_EQ(v3, (Vec3{3, 6, 9}));
  EXPECT_EQ(c, (Color{1, 0.5f, 0, 0}));
  EXPECT_EQ(fixed, 7.0f);
}

TEST_F(TweenTest, RelativeEndIsAChangeFromTheStart) {
  float v = 5;
  int n = 10;
  // The end becomes start + change when the tween runs: 5 + 3 = 8, and 10 - 4 = 6 below.
  tween::to([&] { return v; }, [&](float x) { v = x; }, 3.0f, 0.5f).setRelative();
  tween::to([&] { return n; }, [&](int x) { n = x; }, -4, 0.5f).setRelative();
  frames(30);
  EXPECT_EQ(v, 8.0f);
  EXPECT_EQ(n, 6);
}

// One row of the loop test. Each loop lasts 1 s, the sample frames must rise because the test
// steps by their differences, and the last one must come before frame loops * 60 - 1.
struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  Ease ease;
  std::vector<std::pair<int, float>> samples;  // frames from the start, value
  float end;                                   // after loops seconds
};

// Yoyo at frame 75 is 0.25 s into the way back, hence 0.75. Incremental starts a loop where the
// last one ended, so frame 150 gives 2 + 0.5 = 2.5.
TEST_F(TweenTest, LoopsRestartGoBackAndForthOrAddUp) {
  const LoopCase cases[] = {
      {"restart", LoopType::Restart, 3, Ease::Linear, {{30, 0.5f}, {90, 0.5f}, {150, 0.5f}}, 1},
      {"yoyo", LoopType::Yoyo, 2, Ease::Linear, {{30, 0.5f}, {75, 0.75f}, {105, 0.25f}}, 0},
      // Going back replays the forward curve in reverse: OutQuad at 0.75, then at 0.25.
      {"yoyo eased", LoopType::Yoyo, 2, Ease::OutQuad, {{75, 0.9375f}, {105, 0.4375f}}, 0},
      {"incremental", LoopType::Incremental, 3, Ease::Linear, {{90, 1.5f}, {150, 2.5f}}, 3},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    float v = -1;
    int steps = 0, completes = 0;
    Tween t = tween::fromTo(0.0f, 1.0f, 1, [&](float x) { v = x; })
                  .setEase(c.ease)
                  .setLoops(c.loops, c.type)
                  .onStepComplete([&] { ++steps; })
                  .onComplete([&] { ++completes; });
    int at = 0;
    for (auto [frame, value] : c.samples) {
      frames(frame - at);
      at = frame;
      EXPECT_NEAR(v, value, 1e-4) << "at frame " << frame;
    }
    // Stops one frame before the end, where the last loop's step callback is still to come.
    frames(c.loops * 60 - 1 - at);
    EXPECT_TRUE(t.isActive());
    EXPECT_EQ(steps, c.loops - 1);
    frames(1);
    // The last loop keeps its end value: a restart tween stays at 1 and does not rewind to 0.
    EXPECT_NEAR(v, c.end, 1e-6);
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.isActive());
  }
}

TEST_F(TweenTest, ReportsElapsedDurationAndLoops) {
  Tween t = tween::fromTo(0.0f, 1.0f, 1, [](float) {}).setLoops(3);
  Tween forever = tween::fromTo(0.0f, 1.0f, 1, [](float) {}).setLoops(-1);
  frames(90);
  // Without an argument duration and elapsed span all loops; with false they cover one. At 1.5 s
  // that is 0.5 s into the second of three loops.
  EXPECT_FLOAT_EQ(t.duration(), 3);
  EXPECT_FLOAT_EQ(t.duration(false), 1);
  EXPECT_NEAR(t.elapsed(), 1.5f, 1e-4);
  EXPECT_NEAR(t.elapsed(false), 0.5f, 1e-4);
  EXPECT_EQ(t.completedLoops(), 1);
  EXPECT_TRUE(std::isinf(forever.duration()));
  EXPECT_EQ(forever.completedLoops(), 1);
}

TEST_F(TweenTest, ScaledTweensStandStillAtTimeScaleZeroRealTimeOnesRun) {
  float scaled = -1, real = -1;
  int scaledUpdates = 0;
  tween::fromTo(0.0f, 1.0f, 1, [&](float x) { scaled = x; }).setEase(Ease::Linear).onUpdate([&] {
    ++scaledUpdates;
  });
  tween::fromTo(0.0f, 1.0f, 1, [&](float x) { real = x; }).setEase(Ease::Linear).setRealTime();
  Time::setTimeScale(0);
  frames(30);
  EXPECT_EQ(scaled, -1) << "not even started";
  EXPECT_EQ(scaledUpdates, 0);
  EXPECT_NEAR(real, 0.5f, 1e-4);
  Time::setTimeScale(2);
  frames(15);
  // 15 frames at scale 2 are 0.5 s of scaled time but 0.25 s of real time, which takes the other
  // tween from 0.5 to 0.75.
  EXPECT_NEAR(scaled, 0.5f, 1e-4);
  EXPECT_NEAR(real, 0.75f, 1e-4);
}

TEST_F(TweenTest, PausedTweensWaitDelayIncluded) {
  float v = -1;
  Tween t =
      tween::fromTo(0.0f, 1.0f, 1, [&](float x) { v = x; }).setEase(Ease::Linear).setDelay(0.25f);
  t.pause();
  frames(60);
  EXPECT_EQ(v, -1);
  EXPECT_TRUE(t.isActive());
  // A paused tween still counts as active; isPlaying() is what tells the two states apart.
  EXPECT_FALSE(t.isPlaying());
  t.play();
  EXPECT_TRUE(t.isPlaying());
  frames(15);
  // 15 frames use up the 0.25 s delay exactly, so the tween has just started and written its 0
  // over the -1.
  EXPECT_NEAR(v, 0, 1e-4) << "the delay ran only while playing";
  frames(30);
  EXPECT_NEAR(v, 0.5f, 1e-4);
}

TEST_F(TweenTest, CompleteJumpsToTheEndWithItsCallbacks) {
  struct Run {
    float v = -1;
    int steps = 0, completes = 0;
    Tween t;
    // The callbacks capture this, so a Run must stay at its address once make() was called.
    void make(float to, float seconds) {
      t = tween::fromTo(0.0f, to, seconds, [this](float x) {
            v = x;
          }).onStepComplete([this] {
              ++steps;
            }).onComplete([this] { ++completes; });
    }
  };
  Run looped, delayed, forever, fromInside;
  looped.make(1, 1);
  looped.t.setLoops(3);
  delayed.make(2, 1);
  delayed.t.setDelay(5);
  forever.make(1, 1);
  forever.t.setLoops(-1, LoopType::Yoyo).setEase(Ease::Linear);
  fromInside.make(4, 1);
  fromInside.t.onUpdate([&] {
    // Completes the tween from inside its own update; onComplete must still run just once.
    if (fromInside.v > 1) fromInside.t.complete();
  });
  frames(90);
  // At 1.5 s one loop is done. Completing ends the other two as well, with their step callbacks,
  // which makes three.
  looped.t.complete();
  // kill(true) completes before it ends the tween. At 1.5 s this one is still in its 5 s delay,
  // yet its end value gets written.
  delayed.t.kill(true);
  // An endless tween has no last loop, so it ends with the loop it is in.
  forever.t.complete();

  EXPECT_EQ(looped.v, 1.0f);
  EXPECT_EQ(looped.steps, 3);
  EXPECT_EQ(delayed.v, 2.0f) << "started, then ended";
  EXPECT_EQ(forever.v, 0.0f) << "its second loop (going back) ends at the start";
  EXPECT_EQ(fromInside.v, 4.0f);
  for (Run* r : {&looped, &delayed, &forever, &fromInside}) {
    EXPECT_EQ(r->completes, 1);
    EXPECT_FALSE(r->t.isActive());
  }
}

TEST_F(TweenTest, HandleOutlivesItsTween) {
  Tween empty;
  // A handle without a tween accepts the whole chain and drops it; FAIL() would show if the
  // callback had been kept.
  empty.setEase(Ease::InBack).setLoops(3).onComplete([] { FAIL(); });
  empty.complete();
  EXPECT_FALSE(empty.isActive());
  EXPECT_EQ(empty.elapsed(), 0);

  float v = 0;
  int completes = 0;
  Tween t =
      tween::fromTo(0.0f, 1.0f, 0.1f, [&](float x) { v = x; }).onComplete([&] { ++completes; });
  frames(10);
  ASSERT_FALSE(t.isActive());
  // These come too late to change anything: a revived tween would add 100 to completes.
  t.setLoops(5).setDelay(1).onComplete([&] { completes += 100; });
  t.play();
  t.complete();
  t.kill(true);
  frames(30);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(v, 1.0f);

  Tween orphan;
  {
    // A second engine, alive for this block only, owns the tween made inside it.
    Engine inner;
    orphan = tween::fromTo(5.0f, 9.0f, 1, [&](float x) { v = x; });
    EXPECT_TRUE(orphan.isActive());
  }
  EXPECT_FALSE(orphan.isActive()) << "its engine, and so the tween, is gone";
  // A live tween would jump to its end here and write 9 into v.
  orphan.complete();
  EXPECT_EQ(v, 1.0f) << "nothing ran";
}

TEST_F(TweenTest, ACallbackThatThrowsEndsOnlyItsTween) {
  LogCapture log;
  Tween bad =
      tween::fromTo(0.0f, 1.0f, 1, [](float) {}).onUpdate([] { throw std::runtime_error("boom"); });
  float v = 0;
  Tween good = tween::fromTo(0.0f, 1.0f, 1, [&](float x) { v = x; });
  // The exception is caught and logged for the one tween, so the same frames go on to advance the
  // other.
  frames(2);
  EXPECT_FALSE(bad.isActive());
  EXPECT_TRUE(good.isActive());
  EXPECT_GT(v, 0);
  EXPECT_TRUE(log.contains("boom", LogLevel::Error));
}

TEST_F(TweenTest, DelayedCallsFireAfterTheirTime) {
  std::vector<std::string> fired;
  auto note = [&](const char* what) { return [&fired, what] { fired.push_back(what); }; };
  tween::delayedCall(0.5f, note("half"));
  // A delay of 0 does not call at once: it fires during the next frame.
  tween::delayedCall(0, note("zero"));
  Tween killed = tween::delayedCall(0.25f, note("killed"));
  tween::delayedCall(0.25f, note("real")).setRealTime();
  tween::delayedCall(0.2f, note("loop")).setLoops(3);
  frames(1);
  EXPECT_THAT(fired, ElementsAre("zero"));
  killed.kill();
  Time::setTimeScale(0);
  // 0.5 s in real time only, so the real-time call fires while the scaled ones stand still.
  frames(30);
  EXPECT_THAT(fired, ElementsAre("zero", "real"));
  Time::setTimeScale(1);
  frames(60);
  // The looping call comes due at 0.2, 0.4 and 0.6 s of scaled time, which puts "half" between its
  // second and third.
  EXPECT_THAT(fired, ElementsAre("zero", "real", "loop", "loop", "half", "loop"));
}

}  // namespace
