// Tweens of objects: moves, scales, turns, fades and shakes, and how they end with their
// target.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/log.h"
#include "tween_fixture.h"

using namespace eng;
using tween_test::near;
using tween_test::Tint;
using tween_test::TweenTest;

namespace {

// Starts tweens on objects and components, advances the engine by a known number of 1/60 s frames
// and compares the pose or colour with the value due at that moment. The tweens are run by the
// shared TweenManager, so a tween goes on after its handle is dropped, and the tests keep a handle
// only to ask whether it is still active. Much of the checking is about endings: a tween stops by
// arriving, by being killed or by losing its target, and the shakes draw from a random generator
// that tests seed when they need to compare two runs.
Vec3 pos(GameObject* o) {
  return o->transform().position();
}

TEST_F(TweenTest, PoolBobsBackAndForthForeverAfterItsDelay) {
  GameObject* pool = GameObject::create("Pool");
  pool->transform().setPosition({1, 2, 0});
  // Relative means that 0.2 is added to the starting y instead of being the target, and -1 loops
  // means without end.
  Tween t = tween::moveY(pool, 0.2f, 0.8f)
                .setRelative()
                .setEase(Ease::Linear)
                .setLoops(-1, LoopType::Yoyo)
                .setDelay(0.5f);
  // Half of the delay of 0.5 s, so the move on the next line falls inside it. The start value is
  // taken when the delay is over, not when the tween is made.
  frames(15);
  pool->transform().setPosition({1, 3, 0});  // moved during the delay: it bobs from here
  frames(15);
  EXPECT_TRUE(near(pos(pool), {1, 3, 0}));
  // 24 frames are 0.4 s, half of one 0.8 s leg, so each round moves y by 0.1 and the direction
  // turns at 3.2 and at 3.0.
  for (float y : {3.1f, 3.2f, 3.1f, 3.0f, 3.1f, 3.2f}) {
    frames(24);
    EXPECT_TRUE(near(pos(pool), {1, y, 0}));
  }
  // A minute of looping, to show that the start and end do not drift as the loops add up.
  frames(60 * 60);
  EXPECT_TRUE(t.isActive());
  EXPECT_GE(pos(pool).y, 3 - 1e-4f);
  EXPECT_LE(pos(pool).y, 3.2f + 1e-4f);
}

TEST_F(TweenTest, MovesReachWorldOrLocalTargetsAndSingleAxesCombine) {
  GameObject* parent = GameObject::create("Parent");
  parent->transform().setPosition({10, 0, 0});
  GameObject* world = GameObject::create("World", parent);
  GameObject* local = GameObject::create("Local", parent);
  GameObject* localAxes = GameObject::create("LocalAxes", parent);
  GameObject* axes = GameObject::create("Axes");
  axes->transform().setPosition({0, 0, 5});
  GameObject* flat = GameObject::create("Flat");
  flat->transform().setPosition({0, 0, 7});

  // The parent stands at x = 10, so reaching world x = 1 takes the local x to 1 - 10 = -9.
  tween::move(world, {1, 1, 0}, 1);
  tween::moveLocal(local, {1, 1, 0}, 1);
  tween::moveLocalX(localAxes, 2, 1);
  tween::moveLocalY(localAxes, 3, 0.5f);
  // Two tweens with different lengths share this object. Each must write its own axis alone, or
  // the one that runs longer would undo the other.
  tween::moveX(axes, 3, 1);
  tween::moveY(axes, 4, 0.5f);
  tween::moveXY(flat, {2, 2}, 1);
  frames(30);
  // No ease was set, and the default gives 0.75 at half time, which is the value of OutQuad there.
  // So x is at 2.25 and not at 1.5.
  EXPECT_NEAR(pos(axes).x, 3 * 0.75f, 1e-4) << "x goes on while y has arrived";
  EXPECT_NEAR(pos(axes).y, 4, 1e-4);
  frames(30);
  EXPECT_TRUE(near(pos(world), {1, 1, 0}));
  EXPECT_TRUE(near(world->transform().localPosition(), {-9, 1, 0}));
  EXPECT_TRUE(near(local->transform().localPosition(), {1, 1, 0}));
  EXPECT_TRUE(near(localAxes->transform().localPosition(), {2, 3, 0}));
  EXPECT_TRUE(near(pos(axes), {3, 4, 5}));
  EXPECT_TRUE(near(pos(flat), {2, 2, 7})) << "z is kept";
}

TEST_F(TweenTest, ScaleRevealPlaysInRealTimeWhileTheTimeScaleIsZero) {
  GameObject* panel = GameObject::create("Panel");
  panel->transform().setLocalScale({0, 0, 0});
  GameObject* wide = GameObject::create("Wide");
  GameObject* still = GameObject::create("Still");
  Time::setTimeScale(0);  // a dialog holds the game still while it opens

  Sequence reveal = tween::sequence();
  reveal.append(tween::scale(panel, 1.2f, 0.12f)).append(tween::scale(panel, 1, 0.083f));
  // Set on the sequence alone, and it covers both appended steps. They would otherwise stand still
  // at time scale 0, like the last tween here.
  reveal.setRealTime();
  tween::scale(wide, Vec3{2, 3, 1}, 0.1f).setRealTime();
  tween::scale(still, 2, 0.1f);
  // Seven frames are 0.1167 s, just short of the 0.12 s that the first step takes, so the scale is
  // close to 1.2 but has not reached it.
  frames(7);
  float grown = panel->transform().localScale().x;
  EXPECT_GT(grown, 1.1f);
  EXPECT_LT(grown, 1.2f);
  // Both steps last 0.203 s together, which is a little over 12 frames, so the thirteenth frame
  // ends the sequence.
  frames(6);
  EXPECT_FALSE(reveal.isActive());
  EXPECT_TRUE(near(panel->transform().localScale(), {1, 1, 1}, 0));
  EXPECT_TRUE(near(wide->transform().localScale(), {2, 3, 1}, 0));
  EXPECT_TRUE(near(still->transform().localScale(), {1, 1, 1}, 0));
}

TEST_F(TweenTest, RotationsTurnTheShortWayOrToTheNumberGiven) {
  // The angles in mid and end are not wrapped into 0 to 360, so they also tell which way and how
  // far the object turned. Mid is the linear halfway value.
  struct Turn {
    const char* name;
    float start, value;
    RotateMode mode;
    bool relative;
    float mid, end;
  };
  // From 350 to 10 the short way is 20 degrees forwards, ending at 370 with 360 halfway. Beyond360
  // takes the number as it stands and goes back 340 degrees, through 180. A relative turn adds its
  // value to the start: 30 + 720 = 750.
  const Turn turns[] = {
      {"shortest, forwards across 0", 350, 10, RotateMode::Shortest, false, 360, 370},
      {"shortest, backwards across 0", 10, 350, RotateMode::Shortest, false, 0, -10},
      {"a wheel spinning 3.5 turns", 0, 1260, RotateMode::Beyond360, false, 630, 1260},
      {"beyond 360 takes the long way", 350, 10, RotateMode::Beyond360, false, 180, 10},
      {"relative turns by the amount", 30, 720, RotateMode::Shortest, true, 390, 750},
  };
  for (const Turn& c : turns) {
    SCOPED_TRACE(c.name);
    GameObject* o = GameObject::create("Wheel");
    o->transform().setRotation(c.start);
    tween::rotate(o, c.value, 1, c.mode).setEase(Ease::Linear).setRelative(c.relative);
    frames(30);
    EXPECT_NEAR(o->transform().rotation(), c.mid, 1e-2);
    frames(30);
    EXPECT_NEAR(o->transform().rotation(), c.end, 1e-3);
  }

  GameObject* arm = GameObject::create("Arm");
  arm->transform().setRotation(90);
  GameObject* local = GameObject::create("Local", arm);
  GameObject* world = GameObject::create("World", arm);
  // Both children hang on an arm turned by 90 degrees. A local 45 therefore reads as 135 in the
  // world, and a world 45 needs a local -45.
  tween::rotateLocal(local, 45, 1);
  tween::rotate(world, 45, 1);
  frames(60);
  EXPECT_FLOAT_EQ(local->transform().localRotation(), 45);
  EXPECT_FLOAT_EQ(local->transform().rotation(), 135);
  EXPECT_FLOAT_EQ(world->transform().rotation(), 45);
  EXPECT_FLOAT_EQ(world->transform().localRotation(), -45);
}

TEST_F(TweenTest, FadeAndColorAnimateAColorTarget) {
  GameObject* o = GameObject::create("Sprite");
  Tint* faded = o->addComponent<Tint>();
  faded->value = {1, 0.5f, 0.25f, 1};
  // A second tint on the same object: the tween animates the component it was given, not the first
  // one it finds on the object.
  Tint* colored = o->addComponent<Tint>();
  colored->value = Color::black();
  tween::fade(faded, 0, 1).setEase(Ease::Linear);
  tween::color(colored, {1, 1, 1, 0.5f}, 1).setEase(Ease::Linear);
  frames(30);
  EXPECT_NEAR(faded->value.a, 0.5f, 1e-4);
  EXPECT_EQ(faded->value.r, 1);
  EXPECT_EQ(faded->value.g, 0.5f);
  EXPECT_EQ(faded->value.b, 0.25f);
  EXPECT_NEAR(colored->value.r, 0.5f, 1e-4);
  // Alpha goes from 1 to 0.5 and is at 0.75 halfway, so the colour tween includes alpha, while the
  // fade leaves red, green and blue alone.
  EXPECT_NEAR(colored->value.a, 0.75f, 1e-4);
  frames(30);
  EXPECT_EQ(faded->value, (Color{1, 0.5f, 0.25f, 0}));
  EXPECT_EQ(colored->value, (Color{1, 1, 1, 0.5f}));

  struct Plain : Component {};
  LogCapture log;
  // A component that offers no colour does not stop the program: the call logs an error and
  // returns a handle that is not active. A null object also gives an inactive handle.
  Tween none = tween::fade(o->addComponent<Plain>(), 0, 1);
  EXPECT_FALSE(none.isActive());
  EXPECT_TRUE(log.contains("ColorTarget", LogLevel::Error));
  EXPECT_FALSE(tween::moveX(nullptr, 1, 1).isActive());
}

// Destroys its object in lateUpdate when armed: after the tweens ran, so the next frame's
// tweens find the object already freed.
struct LateDestroyer : Component {
  bool armed = false;
  void lateUpdate() override {
    if (armed) GameObject::destroy(gameObject());
  }
};

TEST_F(TweenTest, TweensEndSilentlyWithTheirTarget) {
  int callbacks = 0;
  auto count = [&] { ++callbacks; };
  GameObject* moved = GameObject::create("Moved");
  GameObject* freed = GameObject::create("Freed");
  LateDestroyer* destroyer = freed->addComponent<LateDestroyer>();
  GameObject* owner = GameObject::create("Owner");
  GameObject* faded = GameObject::create("Faded");
  Tint* tint = faded->addComponent<Tint>();
  GameObject* sequenced = GameObject::create("Sequenced");
  float value = 0;

  // One tween for each way of being tied to a target: the object itself, a plain value with an
  // object set as its target, and a component.
  std::vector<Tween> tweens = {
      tween::moveX(moved, 5, 1).onUpdate(count).onComplete(count),
      tween::moveY(freed, 5, 1).onUpdate(count).onComplete(count),
      tween::fromTo(0.0f, 1.0f, 1, [&](float v) { value = v; })
          .setTarget(owner)
          .onUpdate(count)
          .onComplete(count),
      tween::fade(tint, 0, 1).onUpdate(count).onComplete(count),
  };
  Sequence s = tween::sequence();
  s.append(tween::moveX(sequenced, 5, 1)).appendCallback(count).onUpdate(count);
  // The sequence joins the list as an ordinary tween, so the loop below can check it with the
  // others.
  tweens.push_back(s);
  frames(30);
  destroyer->armed = true;
  // The armed object goes in lateUpdate of this frame. Its tween still ran before that and called
  // back, which is why the counter starts again from 0 afterwards.
  frames(1);
  callbacks = 0;

  // Watches the object whose tint is destroyed, to tell the loss of a component from the loss of
  // the whole object.
  Ref<GameObject> fadedRef(faded);
  GameObject::destroy(moved);
  GameObject::destroy(owner);
  Component::destroy(tint);
  GameObject::destroy(sequenced);
  // Taken after the owner is destroyed: from here on the setter must not run again, not even for a
  // last update.
  float valueThen = value;
  frames(60);
  EXPECT_EQ(callbacks, 0);
  for (const Tween& t : tweens) EXPECT_FALSE(t.isActive());
  EXPECT_EQ(value, valueThen);
  EXPECT_TRUE(fadedRef) << "losing a component ends its tweens, not its object";
  // Being inactive is not enough. The manager must also have let go of the ended tweens, or they
  // would pile up over a long game.
  EXPECT_EQ(TweenManager::get().activeCount(), 0u);
}

TEST_F(TweenTest, KillTweensOfEndsOnlyThatObjectsTweens) {
  GameObject* a = GameObject::create("A");
  GameObject* b = GameObject::create("B");
  GameObject* c = GameObject::create("C");
  Tint* tint = a->addComponent<Tint>();
  float value = 0;
  int completes = 0;
  tween::moveX(a, 5, 1).setEase(Ease::Linear);
  tween::fade(tint, 0, 1).setEase(Ease::Linear);
  tween::fromTo(0.0f, 1.0f, 1, [&](float v) { value = v; }).setTarget(a);
  tween::moveX(b, 5, 1).setEase(Ease::Linear);
  tween::moveX(c, 5, 1).onComplete([&] { ++completes; });
  frames(30);
  // The three are the move of the object, the fade of its component and the value tween that names
  // it as target.
  EXPECT_EQ(tween::killTweensOf(a), 3);
  // With true the tween jumps to its end value and calls onComplete before it goes. The kill of
  // the first object leaves the values where they were.
  EXPECT_EQ(tween::killTweensOf(c, true), 1);
  EXPECT_EQ(pos(c).x, 5.0f) << "completed";
  EXPECT_EQ(completes, 1);
  float ax = pos(a).x, alpha = tint->value.a, v = value;
  frames(30);
  EXPECT_EQ(pos(a).x, ax);
  EXPECT_EQ(tint->value.a, alpha);
  EXPECT_EQ(value, v);
  EXPECT_EQ(pos(b).x, 5.0f);
  // Nothing is left to kill, so the count is 0 and a second call does no harm.
  EXPECT_EQ(tween::killTweensOf(a), 0);
}

TEST_F(TweenTest, ShakeJittersAlongItsStrengthFadesOutAndEndsWhereItStarted) {
  const Vec3 start{2, 1, 0.5f};
  GameObject* faded = GameObject::create("Faded");
  GameObject* steady = GameObject::create("Steady");
  faded->transform().setPosition(start);
  steady->transform().setPosition(start);
  // The same seed for both: the same directions, with and without the fade-out.
  TweenManager::get().seedRandom(3);
  // The last argument turns the fade-out on, and the one before it is snapping to whole values,
  // which is off for both shakes.
  Tween t = tween::shakePosition(faded, 0.4f, {0.3f, 0, 0}, 30, 90, false, true);
  // Seeding again gives the second shake the same random numbers as the first. Otherwise the
  // comparison below would also measure different directions.
  TweenManager::get().seedRandom(3);
  tween::shakePosition(steady, 0.4f, {0.3f, 0, 0}, 30, 90, false, false);
  std::vector<float> dx, full;
  // The shake lasts 0.4 s or 24 frames. The loop stops one frame early so that the last frame,
  // which restores the start, can be checked separately.
  for (int i = 0; i < 23; ++i) {
    frames(1);
    Vec3 p = pos(faded);
    // Exact equality, because an axis with strength 0 must not move at all.
    ASSERT_EQ(p.y, start.y);
    ASSERT_EQ(p.z, start.z);
    ASSERT_LE(std::fabs(p.x - start.x), 0.3f + 1e-6f);
    dx.push_back(p.x - start.x);
    full.push_back(pos(steady).x - start.x);
  }
  // Largest distance from the start in the frames from the first index up to, but not including,
  // the second.
  auto largest = [](const std::vector<float>& v, size_t from, size_t to) {
    float m = 0;
    for (size_t i = from; i < to; ++i) m = std::max(m, std::fabs(v[i]));
    return m;
  };
  int crossings = 0;
  // A negative product means that two neighbouring frames lie on opposite sides of the start. A
  // frame exactly on the start does not count as a crossing.
  for (size_t i = 1; i < dx.size(); ++i)
    if (dx[i] * dx[i - 1] < 0) ++crossings;
  EXPECT_GT(largest(dx, 0, 8), 0.1f);
  // Measured against the steady shake in the same six frames and not against a fixed number, since
  // the random directions could happen to be small there.
  EXPECT_LT(largest(dx, 17, 23), 0.5f * largest(full, 17, 23)) << "fades out";
  EXPECT_GE(crossings, 5) << "jitters to either side instead of drifting";
  frames(1);
  // The start comes back exactly, with no tolerance, so repeated shakes cannot move an object bit
  // by bit. This also holds for the shake without a fade-out.
  EXPECT_EQ(pos(faded), start);
  EXPECT_EQ(pos(steady), start);
  EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, RotationAndScaleShakesReturnExactlySnappingKeepsWholeValues) {
  GameObject* turned = GameObject::create("Turned");
  turned->transform().setRotation(30);
  GameObject* scaled = GameObject::create("Scaled");
  GameObject* snapped = GameObject::create("Snapped");
  snapped->transform().setPosition({5, 5, 0});
  tween::shakeRotation(turned, 0.5f, {0, 0, 15}, 20);
  tween::shakeScale(scaled, 0.5f, {0.2f, 0.2f, 0}, 20);
  // The start and the strength are whole numbers here and snapping is on, so each position on the
  // way must be whole too.
  tween::shakePosition(snapped, 0.5f, {3, 3, 0}, 10, 90, true);
  float turnedMost = 0, scaledMost = 0;
  bool snappedMoved = false;
  // 29 of the 30 frames that half a second takes. The largest values are collected on the way, as
  // a shake that did nothing would pass all the limits in this loop.
  for (int i = 0; i < 29; ++i) {
    frames(1);
    float r = turned->transform().rotation() - 30;
    ASSERT_LE(std::fabs(r), 15 + 1e-4f);
    turnedMost = std::max(turnedMost, std::fabs(r));
    Vec3 s = scaled->transform().localScale();
    // The strength along z is 0, so this scale stays exactly 1 while x and y shake.
    ASSERT_EQ(s.z, 1);
    scaledMost = std::max(scaledMost, std::max(std::fabs(s.x - 1), std::fabs(s.y - 1)));
    Vec3 p = pos(snapped);
    ASSERT_EQ(p.x, std::round(p.x));
    ASSERT_EQ(p.y, std::round(p.y));
    snappedMoved = snappedMoved || p != Vec3{5, 5, 0};
  }
  EXPECT_GT(turnedMost, 5);
  EXPECT_GT(scaledMost, 0.05f);
  EXPECT_TRUE(snappedMoved);
  frames(1);
  EXPECT_EQ(turned->transform().rotation(), 30);
  EXPECT_EQ(scaled->transform().localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(pos(snapped), (Vec3{5, 5, 0}));
}

TEST_F(TweenTest, ShakesRepeatForTheSameSeed) {
  // Seeds, then shakes a new object from the same starting pose. The 18 frames cover the full 0.3
  // s, so the first shake is over before the second run begins.
  auto run = [&] {
    TweenManager::get().seedRandom(7);
    GameObject* o = GameObject::create("Shaken");
    tween::shakePosition(o, 0.3f, {1, 1, 0});
    std::vector<float> path;
    for (int i = 0; i < 18; ++i) {
      frames(1);
      path.push_back(pos(o).x);
      path.push_back(pos(o).y);
    }
    return path;
  };
  std::vector<float> first = run();
  EXPECT_EQ(first, run());
  // Two paths full of zeros would be equal as well, so this makes sure that the object really
  // moved.
  EXPECT_NE(first, std::vector<float>(first.size(), 0.0f));
}

}  // namespace
