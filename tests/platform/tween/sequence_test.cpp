// Sequences: layout of their items, loops and ease over the whole timeline, and the tweens
// they drive.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "tween_fixture.h"

using namespace eng;
using testing::ElementsAre;
using tween_test::near;
using tween_test::Tint;
using tween_test::TweenTest;

namespace {

// Drives composed timelines in steps of 1/60 s and compares what they leave behind with times
// worked out by hand. A test chains items onto a Sequence, advances the engine with frames(n),
// then reads locals that the tweens' setters and callbacks write by reference, so those locals
// must stay alive while frames run. Most targets start at -1, a value the tweens do not produce,
// which tells "not reached yet" from "at its start". The helper here sets a linear ease because
// the default curve would bend the values away from plain fractions of the elapsed time.
Tween linear(float& v, float from, float to, float seconds) {
  return tween::fromTo(from, to, seconds, [&v](float x) { v = x; }).setEase(Ease::Linear);
}

TEST_F(TweenTest, HandHintFadesInMovesFadesOutAndRestartsFromItsStart) {
  const Vec3 start{0, 0, 0}, end{2, 1, 0};
  GameObject* hand = GameObject::create("Hand");
  Tint* tint = hand->addComponent<Tint>();
  int loops = 0;
  Sequence s = tween::sequence();
  // The zero-second fade puts alpha at 0 whatever the tint held before, so the next fade starts
  // from transparent.
  s.append(tween::fade(tint, 0, 0))
      .append(tween::fade(tint, 0.5f, 0.1f))
      .append(tween::move(hand, end, 4))
      .appendInterval(0.1f)
      .append(tween::fade(tint, 0, 0.55f))
      .setEase(Ease::InSine)
      .setLoops(-1, LoopType::Restart)
      .onStepComplete([&] { ++loops; });
  // With false the duration is that of one loop: 0 + 0.1 + 4 + 0.1 + 0.55 = 4.75 s, or 285 frames.
  // With endless loops the full duration would be infinite.
  EXPECT_FLOAT_EQ(s.duration(false), 4.75f);

  for (int loop = 0; loop < 3; ++loop) {
    SCOPED_TRACE(loop);
    frames(1);
    EXPECT_EQ(hand->transform().position(), start);
    EXPECT_NEAR(tint->value.a, 0, 1e-2) << "back to transparent, fading in";
    // Frame 178 of 285: InSine(0.625) is about 0.444, which is 2.1 s along. The fade in ended at
    // 0.1 s and the fade out waits until 4.2 s, so alpha rests at 0.5 while the hand is about
    // midway through its 4 s.
    frames(177);
    EXPECT_NEAR(tint->value.a, 0.5f, 1e-6);
    Vec3 p = hand->transform().position();
    EXPECT_GT(p.x, 0.2f);
    EXPECT_LT(p.x, 1.8f);
    // Frame 284, the last before the loop ends, is about 4.72 s along: the move is over since 4.1
    // s and the fade out is nearly done.
    frames(106);
    EXPECT_TRUE(near(hand->transform().position(), end));
    EXPECT_LT(tint->value.a, 0.01f);
    EXPECT_EQ(loops, loop);
    frames(1);
    EXPECT_EQ(loops, loop + 1);
    EXPECT_EQ(hand->transform().position(), start) << "the restart rewinds the move";
  }
  EXPECT_TRUE(s.isActive());
}

TEST_F(TweenTest, SequencePlacesItemsByAppendJoinInsertAndIntervals) {
  std::vector<std::pair<std::string, float>> done;
  Sequence s = tween::sequence();
  auto mark = [&](const char* name) {
    // The time is read when the callback fires, so s is captured by reference while name is
    // copied.
    return [&done, &s, name] { done.push_back({name, s.elapsed()}); };
  };
  auto part = [&](const char* name, float seconds) {
    return tween::fromTo(0.0f, 1.0f, seconds, [](float) {}).onComplete(mark(name));
  };
  s.append(part("A", 1))                         // 0 - 1
      .join(part("B", 0.5f))                     // 0 - 0.5
      .appendInterval(0.5f)                      // 1 - 1.5
      .appendCallback(mark("c1"))                // 1.5
      .append(part("C", 1))                      // 1.5 - 2.5
      .insert(0.25f, part("D", 0.5f))            // 0.25 - 0.75
      .join(part("F", 0.35f))                    // 0.25 - 0.6
      .insertCallback(2, mark("c2"))             // 2
      .prependInterval(1)                        // all of it 1 s later
      .append(part("E", 0.5f).setDelay(0.25f));  // 3.5, 0.25 s delay, - 4.25
  EXPECT_FLOAT_EQ(s.duration(), 4.25f);
  // 5 s, enough to run past the end at 4.25 s.
  frames(300);
  const std::pair<std::string, float> expected[] = {{"B", 1.5f}, {"F", 1.6f},  {"D", 1.75f},
                                                    {"A", 2},    {"c1", 2.5f}, {"c2", 3},
                                                    {"C", 3.5f}, {"E", 4.25f}};
  // Must stop the test on a mismatch, because the loop below indexes expected by the size of done.
  ASSERT_EQ(done.size(), std::size(expected));
  for (size_t i = 0; i < done.size(); ++i) {
    EXPECT_EQ(done[i].first, expected[i].first);
    // A callback runs on the first frame at or past its time, so it may be up to one frame late
    // but not early.
    EXPECT_NEAR(done[i].second, expected[i].second, 1.0f / 60 + 1e-4f) << done[i].first;
    EXPECT_GE(done[i].second, expected[i].second - 1e-4f) << done[i].first;
  }
}

TEST_F(TweenTest, SequencedTweensReadTheirStartWhenReached) {
  GameObject* o = GameObject::create("O");
  Sequence s = tween::sequence();
  s.append(tween::move(o, {1, 0, 0}, 1).setEase(Ease::Linear))
      .append(tween::move(o, {1, 1, 0}, 1).setEase(Ease::Linear));
  frames(90);
  // Had both moves read their start at creation, the second would run from (0, 0) and the object
  // would now be at (0.5, 0.5).
  EXPECT_TRUE(near(o->transform().position(), {1, 0.5f, 0})) << "the second move began at (1, 0)";
  frames(30);
  EXPECT_TRUE(near(o->transform().position(), {1, 1, 0}));
}

TEST_F(TweenTest, SequenceCallbacksFireEachTimeThePlayheadPassesThem) {
  // The counts expected after all loops. The third case goes forward, back and forward: it meets
  // the start at 0 s and 2 s, the middle once per loop, and the end at 1 s and 3 s.
  struct Case {
    LoopType type;
    int loops;
    int atStart, atMiddle, atEnd;
  };
  // A yoyo turns at its ends, so what sits there fires once per turn.
  const Case cases[] = {
      {LoopType::Restart, 3, 3, 3, 3}, {LoopType::Yoyo, 2, 2, 2, 1}, {LoopType::Yoyo, 3, 2, 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loops);
    int atStart = 0, atMiddle = 0, atEnd = 0, steps = 0;
    Sequence s = tween::sequence();
    s.insertCallback(0, [&] { ++atStart; })
        .appendInterval(1)
        .insertCallback(0.5f, [&] { ++atMiddle; })
        .appendCallback([&] { ++atEnd; })
        .setLoops(c.loops, c.type)
        .onStepComplete([&] { ++steps; });
    // One frame more than the loops last, which leaves room for rounding in the summed frame
    // times.
    frames(60 * c.loops + 1);
    EXPECT_FALSE(s.isActive());
    EXPECT_EQ(atStart, c.atStart);
    EXPECT_EQ(atMiddle, c.atMiddle);
    EXPECT_EQ(atEnd, c.atEnd);
    EXPECT_EQ(steps, c.loops);
  }
}

TEST_F(TweenTest, ASequencesEaseSpansItsWholeLength) {
  float a = -1, b = -1;
  Sequence s = tween::sequence();
  s.append(linear(a, 0, 1, 1)).append(linear(b, 0, 1, 1)).setEase(Ease::OutQuad);
  frames(30);  // a quarter of the way: OutQuad(0.25) of 2 s is 0.875 s along
  EXPECT_NEAR(a, 0.875f, 1e-4);
  // Still untouched: the playhead is short of 1 s, where the second tween begins.
  EXPECT_EQ(b, -1);
  frames(30);  // halfway: 1.5 s along
  EXPECT_EQ(a, 1.0f);
  EXPECT_NEAR(b, 0.5f, 1e-4);
  frames(60);
  EXPECT_EQ(b, 1.0f);
}

TEST_F(TweenTest, YoyoSequencePlaysItsTweensBackwards) {
  float v = -1;
  Sequence s = tween::sequence();
  s.append(linear(v, 0, 1, 1)).append(linear(v, 1, 2, 1)).setLoops(2, LoopType::Yoyo);
  std::vector<float> path;
  for (int i = 0; i < 240; ++i) {
    frames(1);
    path.push_back(v);
  }
  // path[i] is the value after i + 1 frames, so index 89 is 1.5 s going forward, 149 is 2.5 s and
  // 209 is 3.5 s, both going back.
  EXPECT_NEAR(path[89], 1.5f, 1e-4);
  EXPECT_NEAR(path[149], 1.5f, 1e-4);
  EXPECT_NEAR(path[209], 0.5f, 1e-4);
  EXPECT_EQ(path.back(), 0.0f);
  // Both tweens write v: where they meet, the one the playhead is in has the last word.
  for (size_t i = 1; i < 120; ++i) ASSERT_GE(path[i], path[i - 1]) << "frame " << i;
  // The peak is path[119], at 2 s, so both values of the first pair checked here lie on the way
  // back.
  for (size_t i = 121; i < 240; ++i) ASSERT_LE(path[i], path[i - 1]) << "frame " << i;
  EXPECT_FALSE(s.isActive());
}

TEST_F(TweenTest, RestartRewindsAValueToItsFirstStart) {
  float v = -1;
  Sequence s = tween::sequence();
  s.appendInterval(0.5f).append(linear(v, 0, 1, 1)).append(linear(v, 1, 2, 1)).setLoops(2);
  // One loop is 2.5 s or 150 frames, so this is 0.25 s into the second loop's interval. Both
  // tweens share v, so the rewind has to leave the first one's 0 there and not the second one's 1.
  frames(150 + 15);
  EXPECT_EQ(v, 0) << "not the later tween's start";
}

TEST_F(TweenTest, TweensInASequenceAreDrivenOnlyByIt) {
  LogCapture log;
  float v = -1;
  Tween inner = linear(v, 0, 1, 1);
  Sequence s = tween::sequence();
  s.append(inner);
  s.pause();
  frames(30);
  EXPECT_EQ(v, -1) << "it does not run on its own";
  // Only the sequence counts as active, even while paused; the tween inside it does not add to the
  // number.
  EXPECT_EQ(TweenManager::get().activeCount(), 1u);
  // Neither call may take effect while a sequence owns the tween. They leave a warning in the log
  // instead.
  inner.kill();
  inner.complete();
  EXPECT_TRUE(inner.isActive());
  EXPECT_TRUE(log.contains("sequence", LogLevel::Warning));

  s.play();
  frames(30);
  EXPECT_NEAR(v, 0.5f, 1e-4);
  Sequence other = tween::sequence();
  other.append(inner);
  EXPECT_EQ(other.duration(), 0) << "a tween belongs to one sequence";
  float late = -1;
  s.append(linear(late, 0, 1, 1));
  EXPECT_EQ(s.duration(), 1) << "a started sequence takes nothing more";
  Sequence capped = tween::sequence();
  capped.append(linear(late, 0, 1, 1).setLoops(-1));
  EXPECT_EQ(capped.duration(), 1) << "a nested tween cannot loop forever";
  frames(30);
  EXPECT_EQ(v, 1.0f);
  EXPECT_FALSE(s.isActive());
  EXPECT_FALSE(inner.isActive());
}

TEST_F(TweenTest, NestedSequencesRewindAndReplayWithTheirParent) {
  int starts = 0;
  float v = -1;
  Sequence inner = tween::sequence();
  // The callback sits at the inner sequence's time 0, so starts counts how often the inner
  // sequence is entered.
  inner.appendCallback([&] { ++starts; }).append(linear(v, 0, 1, 1));
  Sequence outer = tween::sequence();
  // One outer loop is 0.5 + 1 = 1.5 s, or 90 frames.
  outer.appendInterval(0.5f).append(inner).setLoops(2, LoopType::Restart);
  frames(15);
  EXPECT_EQ(v, -1);
  EXPECT_EQ(starts, 0);
  frames(30);
  EXPECT_NEAR(v, 0.25f, 1e-4);
  EXPECT_EQ(starts, 1);
  // Frame 105 is 0.25 s into the second loop, before the inner sequence's place at 0.5 s.
  frames(60);
  EXPECT_EQ(v, 0) << "rewound, and not reached yet in the second loop";
  EXPECT_EQ(starts, 1);
  frames(30);
  EXPECT_NEAR(v, 0.25f, 1e-4);
  EXPECT_EQ(starts, 2);
  frames(45);
  EXPECT_EQ(v, 1.0f);
  EXPECT_FALSE(outer.isActive());
}

TEST_F(TweenTest, CompletingASequenceRunsEverythingLeftInOrder) {
  std::vector<std::string> calls;
  auto note = [&](const char* what) { return [&calls, what] { calls.push_back(what); }; };
  float a = -1, b = -1;
  Sequence s = tween::sequence();
  s.appendCallback(note("start"))
      .append(linear(a, 0, 1, 1).onComplete(note("a")))
      .appendCallback(note("middle"))
      .append(linear(b, 0, 2, 1).onComplete(note("b")))
      .onComplete(note("done"));
  // This frame fires "start", which complete() must then not fire again.
  frames(1);
  s.complete();
  EXPECT_THAT(calls, ElementsAre("start", "a", "middle", "b", "done"));
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  EXPECT_FALSE(s.isActive());
}

}  // namespace
