// Particle systems: how many particles come out and when, how they move in local and world
// space, how they end, repeatability, over-lifetime keys, scene files and drawing.

#include "platform/particles/particle_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/base/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"
#include "test_support.h"

using namespace eng;
using testing::HasSubstr;

namespace {

// Base of the fixtures below. make() builds a system that does nothing by itself, so each test's
// counts come only from the emission it switches on.
class Particles : public testing_support::EngineTest {
 protected:
  // A still, long-lived, seeded system set up before its first enable (so playOnAwake
  // starts what the test describes).
  ParticleSystem* make(const std::function<void(ParticleSystem&)>& setup = {},
                       GameObject* parent = nullptr) {
    GameObject* o = parent ? GameObject::create("Fx", parent) : GameObject::create("Fx");
    o->setActive(false);
    auto* ps = o->addComponent<ParticleSystem>();
    ps->seed = 7;
    ps->startSpeed = 0;
    // Longer than any test here runs, so counts only grow unless a test shortens the lifetime
    // itself.
    ps->startLifetime = 100;
    ps->rateOverTime = 0;
    ps->shape = ParticleShape::Point;
    // Runs after the defaults, so a test can override any of them, and before setActive(true), so
    // nothing starts half configured.
    if (setup) setup(*ps);
    o->setActive(true);
    return ps;
  }
  // Local-space particles are stored relative to the emitter and need its current transform;
  // world-space ones are stored in world coordinates already.
  static Vec2 worldPosition(const ParticleSystem& ps, const ParticleSystem::Particle& p) {
    if (ps.simulationSpace == ParticleSpace::World) return p.position;
    return ps.gameObject()->transform().localToWorld().apply(p.position);
  }
};

// One row of the emission table: the setup to apply, how long to run it and how many particles
// must be alive at the end.
struct EmissionCase {
  const char* what;
  std::function<void(ParticleSystem&)> setup;
  float seconds;
  bool oneCall;  // simulate() once instead of frame by frame
  int expected;
};

// googletest finds this overload by argument lookup and prints the case's name in failures instead
// of its raw bytes.
void PrintTo(const EmissionCase& c, std::ostream* os) {
  *os << c.what;
}

class ParticleEmission : public Particles, public testing::WithParamInterface<EmissionCase> {};

TEST_P(ParticleEmission, EmitsTheExpectedCountOverAKnownTime) {
  // No frame runs between make() and the advance below, so the count covers exactly the given time
  // from the start of play.
  ParticleSystem* ps = make(GetParam().setup);
  if (GetParam().oneCall)
    ps->simulate(GetParam().seconds);
  else
    seconds(GetParam().seconds);
  EXPECT_EQ(ps->particleCount(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Particle, ParticleEmission,
    testing::Values(EmissionCase{"rate", [](ParticleSystem& p) { p.rateOverTime = 10; }, 1.0f,
                                 false, 10},
                    EmissionCase{"rate in one long step",
                                 [](ParticleSystem& p) { p.rateOverTime = 10; }, 1.0f, true, 10},
                    EmissionCase{"rate over part of a second",
                                 [](ParticleSystem& p) { p.rateOverTime = 30; }, 0.5f, false, 15},
                    EmissionCase{"bursts at their times",
                                 [](ParticleSystem& p) {
                                   // 5 + 7 = 12 by one second; the burst at 1.5 s lies past the
                                   // end of the run and must not show up.
                                   p.bursts = {{0, 5}, {0.5f, 7}, {1.5f, 100}};
                                 },
                                 1.0f, false, 12},
                    EmissionCase{"bursts of every cycle while looping",
                                 [](ParticleSystem& p) {
                                   // Cycles start at 0, 0.25, 0.5 and 0.75 s, so the burst falls
                                   // at 0.1, 0.35, 0.6 and 0.85 s: 4 times 3 is 12.
                                   p.duration = 0.25f;
                                   p.bursts = {{0.1f, 3}};
                                 },
                                 1.0f, false, 12},
                    EmissionCase{"bursts of every cycle in one long step",
                                 [](ParticleSystem& p) {
                                   // Same numbers as the case above, but a single step now spans
                                   // four cycles; firing only one cycle's bursts per step would
                                   // give 3 instead of 12.
                                   p.duration = 0.25f;
                                   p.bursts = {{0.1f, 3}};
                                 },
                                 1.0f, true, 12},
                    EmissionCase{"a one-shot cycle stops emitting",
                                 [](ParticleSystem& p) {
                                   // 20 a second for the 0.5 s cycle gives 10, and the remaining
                                   // 1.5 s must add nothing.
                                   p.rateOverTime = 20;
                                   p.duration = 0.5f;
                                   p.looping = false;
                                 },
                                 2.0f, false, 10},
                    EmissionCase{"start delay",
                                 [](ParticleSystem& p) {
                                   // Emission has only the half second after the delay: 20 * 0.5 =
                                   // 10, plus the burst of 4. The burst's time 0 counts from the
                                   // end of the delay, not from play.
                                   p.rateOverTime = 20;
                                   p.startDelay = 0.5f;
                                   p.bursts = {{0, 4}};
                                 },
                                 1.0f, false, 14},
                    EmissionCase{"max particles",
                                 [](ParticleSystem& p) {
                                   // Uncapped this would reach 100, and none die within the
                                   // second, so the count stops at the cap of 30.
                                   p.rateOverTime = 100;
                                   p.maxParticles = 30;
                                 },
                                 1.0f, false, 30},
                    EmissionCase{"short lives end",
                                 [](ParticleSystem& p) {
                                   p.rateOverTime =
                                       60;  // one a frame, each living 15 frames and a bit
                                   // 0.255 s is 15.3 frames. Particles born a frame apart with
                                   // ages from 0 to 15/60 = 0.25 s are still alive, which makes
                                   // 16; one aged 16/60 = 0.267 s is gone.
                                   p.startLifetime = 0.255f;
                                 },
                                 2.0f, false, 16}),
    [](const testing::TestParamInfo<EmissionCase>& i) {
      // Test names may hold only letters, digits and underscores, so "start delay" becomes
      // "start_delay". Two descriptions that differ only in punctuation would clash.
      std::string n;
      // The cast matters because std::isalnum is undefined for negative char values.
      for (const char* c = i.param.what; *c; ++c)
        n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return n;
    });

TEST_F(Particles, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem* ps = make([](ParticleSystem& p) {
    p.bursts = {{0, 5}};
    p.startLifetime = 0.5f;
    p.looping = false;
    p.duration = 2;
  });
  frames(1);
  ASSERT_EQ(ps->particleCount(), 5);
  // The burst is due at time 0, so its particles have lived through the whole first frame of 1/60
  // s.
  float age = ps->particles()[0].age;
  EXPECT_NEAR(age, 1.0f / 60.0f, 1e-5f);
  frames(28);  // 29 frames: just short of half a second
  EXPECT_EQ(ps->particleCount(), 5);
  // 31 frames are 0.517 s. The check skips frame 30, which lands on 0.5 s itself, where float
  // rounding would decide the result.
  frames(2);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying()) << "the cycle runs on until its duration";
}

// Expected state of the game object after each stop action. When existsAfter is false, activeAfter
// is not looked at.
struct StopActionCase {
  ParticleStopAction action;
  bool activeAfter;
  bool existsAfter;
};

void PrintTo(const StopActionCase& c, std::ostream* os) {
  // Indexed by the enum's numeric value, so the order here has to follow the enum's, and a new
  // action needs a new name.
  const char* names[] = {"none", "disable", "destroy"};
  *os << "stop action " << names[static_cast<int>(c.action)];
}

class ParticleStopActions : public Particles, public testing::WithParamInterface<StopActionCase> {};

TEST_P(ParticleStopActions, AOneShotEffectCleansItselfUpOnceItsLastParticleDies) {
  ParticleSystem* ps = make([](ParticleSystem& p) {
    p.looping = false;
    p.duration = 0.2f;
    p.bursts = {{0, 8}};
    p.startLifetime = 0.5f;
    p.stopAction = GetParam().action;
  });
  // Holds the object through a Ref because the Destroy case removes it along with ps; the Ref then
  // reads as null, while the raw pointer could not be tested.
  Ref<GameObject> obj = ps->gameObject();
  // At 0.4 s the 0.2 s cycle is over but the particles live until 0.5 s: no longer emitting, still
  // playing, and the stop action has not run yet.
  seconds(0.4);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying()) << "particles are still out";
  EXPECT_TRUE(obj->activeSelf());
  // Now at 0.6 s, past the last particle's death at 0.5 s, so the stop action must have run.
  seconds(0.2);
  ASSERT_EQ(obj.get() != nullptr, GetParam().existsAfter);
  // ps may be used only while its object exists, so these checks are skipped after Destroy.
  if (obj) {
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(obj->activeSelf(), GetParam().activeAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(Particle, ParticleStopActions,
                         testing::Values(StopActionCase{ParticleStopAction::None, true, true},
                                         StopActionCase{ParticleStopAction::Disable, false, true},
                                         StopActionCase{ParticleStopAction::Destroy, false, false}),
                         testing_support::PrintedName());

// Each 0.5 s cycle has particles out for 0.2 s and then none for 0.3 s. A looping system must not
// take that gap for its end and run the Disable action.
TEST_F(Particles, LoopingKeepsGoingAndStopEndsIt) {
  ParticleSystem* ps = make([](ParticleSystem& p) {
    p.duration = 0.5f;
    p.bursts = {{0, 4}};
    p.startLifetime = 0.2f;
    p.stopAction = ParticleStopAction::Disable;
  });
  // 20 frames are 0.33 s: the first burst died at 0.2 s and the next is due at 0.5 s.
  frames(20);
  EXPECT_EQ(ps->particleCount(), 0);
  frames(11);  // into the second cycle
  EXPECT_EQ(ps->particleCount(), 4);
  // Six more cycles, each with an empty gap in which the stop action could wrongly fire.
  seconds(3);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->gameObject()->activeSelf());

  // Stopping lets the particles out finish; then the stop action runs.
  for (int i = 0; i < 60 && ps->particleCount() == 0; ++i) frames(1);
  // The loop above waits at most 60 frames, two whole cycles, for a burst, since stop() must be
  // called with particles out for the checks below to mean anything.
  ASSERT_GT(ps->particleCount(), 0);
  ps->stop();
  frames(1);
  EXPECT_GT(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
  // Longer than the 0.2 s lifetime, so the last particles die and Disable then switches the object
  // off.
  seconds(0.5);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->gameObject()->activeSelf());
}

TEST_F(Particles, StopAndClearEndsAtOnceAndPlayStartsAgain) {
  ParticleSystem* ps = make([](ParticleSystem& p) {
    p.rateOverTime = 60;
    p.playOnAwake = false;
  });
  // Without playOnAwake, enabling the object must start nothing, however many frames pass.
  frames(10);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
  ps->play();
  frames(10);
  EXPECT_EQ(ps->particleCount(), 10);
  // The particles must be gone when the call returns, so the count is checked before another frame
  // runs.
  ps->stop(ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
  frames(1);
  EXPECT_FALSE(ps->isPlaying());
  ps->play();
  // 30 frames at one particle a frame give 30; anything kept from the first run would raise the
  // count.
  frames(30);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 30);
  ps->clear();
  EXPECT_EQ(ps->particleCount(), 0);
  frames(6);
  EXPECT_EQ(ps->particleCount(), 6) << "clear() does not stop emission";
}

TEST_F(Particles, WorldSpaceParticlesStayWhereTheyWereEmittedLocalOnesFollow) {
  for (ParticleSpace space : {ParticleSpace::Local, ParticleSpace::World}) {
    ParticleSystem* ps = make([&](ParticleSystem& p) {
      p.simulationSpace = space;
      p.bursts = {{0, 1}};
    });
    // The particle has to be born at the origin before the emitter moves, or both spaces would
    // give the same position.
    frames(1);
    ps->transform().setPosition({5, 2, 0});
    ps->transform().setRotation(90);
    frames(1);
    ASSERT_EQ(ps->particleCount(), 1);
    Vec2 w = worldPosition(*ps, ps->particles()[0]);
    // The particle has no speed and sits at the emitter's own origin, so the local one lands
    // exactly on the new position, and the rotation does not shift it.
    Vec2 expected = space == ParticleSpace::World ? Vec2{0, 0} : Vec2{5, 2};
    EXPECT_NEAR(w.x, expected.x, 1e-4f) << (space == ParticleSpace::World ? "world" : "local");
    EXPECT_NEAR(w.y, expected.y, 1e-4f);
    GameObject::destroy(ps->gameObject());
    frames(1);
  }
}

// In local space the pull has to be turned into the emitter's frame first. Applied as a plain
// local down, it would move the particle along world x after the 90 degree turn, which the check
// on w.x catches.
TEST_F(Particles, GravityPullsDownInWorldSpaceWhateverTheEmitterRotation) {
  for (ParticleSpace space : {ParticleSpace::Local, ParticleSpace::World}) {
    ParticleSystem* ps = make([&](ParticleSystem& p) {
      p.simulationSpace = space;
      p.bursts = {{0, 1}};
      p.gravityModifier = 2;
    });
    ps->transform().setRotation(90);
    seconds(0.5);
    ASSERT_EQ(ps->particleCount(), 1);
    Vec2 w = worldPosition(*ps, ps->particles()[0]);
    // y = -g t^2 / 2 with g = 2 * 9.81, within the error of 1/60 s steps.
    EXPECT_NEAR(w.x, 0, 1e-3f);
    // About -2.45. Stepping velocity before position in 1/60 s frames ends roughly g t dt / 2 =
    // 0.08 off that, which the tolerance of 0.1 allows.
    EXPECT_NEAR(w.y, -2 * 9.81f * 0.25f / 2, 0.1f);
    GameObject::destroy(ps->gameObject());
    frames(1);
  }
}

TEST_F(Particles, WorldEmissionSpreadsAlongThePathTheEmitterTook) {
  ParticleSystem* ps = make([](ParticleSystem& p) {
    p.simulationSpace = ParticleSpace::World;
    p.rateOverTime = 600;  // 10 a frame
  });
  frames(1);
  int before = ps->particleCount();
  // The emitter jumps a whole unit between two frames. The ten particles due in that frame must be
  // spread over the path from x = 0 to x = 1.
  ps->transform().setPosition({1, 0, 0});
  frames(1);
  ASSERT_EQ(ps->particleCount() - before, 10);
  // The bounds start swapped, at the far ends of the path, so the first particle read can pull
  // either one in.
  float lo = 1, hi = 0;
  // The new particles are those from index `before` on: newcomers join at the end, and none has
  // died to shift the order.
  for (size_t i = before; i < ps->particles().size(); ++i) {
    lo = std::min(lo, ps->particles()[i].position.x);
    hi = std::max(hi, ps->particles()[i].position.x);
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f + 1e-5f);
  // Ten particles evenly spaced a tenth apart span 0.9, so 0.8 leaves some room for where in the
  // frame each is born.
  EXPECT_GT(hi - lo, 0.8f) << "the frame's particles should not clump at one end";
}

TEST_F(Particles, ShapesEmitFromWhereTheySay) {
  struct ShapeCase {
    const char* what;
    std::function<void(ParticleSystem&)> setup;
    // Judges one particle by its birth point and its direction of travel; it must hold for all
    // 200.
    std::function<bool(Vec2 pos, Vec2 dir)> holds;
  };
  const float kCos30 = std::cos(30 * kDegToRad);
  std::vector<ShapeCase> cases = {
      {"point", [](ParticleSystem& p) { p.shape = ParticleShape::Point; },
       [](Vec2 pos, Vec2 dir) {
         // A point has no preferred direction, so only the length of the direction is checked.
         return pos.length() < 1e-5f && std::fabs(dir.length() - 1) < 1e-4f;
       }},
      {"circle rim",
       [](ParticleSystem& p) {
         p.shape = ParticleShape::Circle;
         p.shapeRadius = 2;
         p.emitFromEdge = true;
       },
       [](Vec2 pos, Vec2 dir) {
         // The dot product near 1 says that rim particles head straight out from the centre.
         return std::fabs(pos.length() - 2) < 1e-4f && Vec2::dot(pos.normalized(), dir) > 0.9999f;
       }},
      {"circle inside",
       [](ParticleSystem& p) {
         p.shape = ParticleShape::Circle;
         p.shapeRadius = 2;
       },
       [](Vec2 pos, Vec2) { return pos.length() <= 2 + 1e-4f; }},
      {"cone",
       [](ParticleSystem& p) {
         p.shape = ParticleShape::Cone;
         p.shapeRadius = 0.5f;
         p.coneAngle = 30;
       },
       [=](Vec2 pos, Vec2 dir) {
         // Leaning the way the point sits across the base.
         return pos.y == 0 && std::fabs(pos.x) <= 0.5f && dir.y >= kCos30 - 1e-4f &&
                pos.x * dir.x >= 0;
       }},
      {"box",
       [](ParticleSystem& p) {
         p.shape = ParticleShape::Box;
         // Sizes are full extents around the centre, so x stays within 2 and y within 0.5.
         p.boxSize = {4, 1};
       },
       [](Vec2 pos, Vec2 dir) {
         return std::fabs(pos.x) <= 2 && std::fabs(pos.y) <= 0.5f && dir == Vec2{0, 1};
       }},
      {"edge",
       [](ParticleSystem& p) {
         p.shape = ParticleShape::Edge;
         p.edgeLength = 3;
       },
       [](Vec2 pos, Vec2 dir) {
         return pos.y == 0 && std::fabs(pos.x) <= 1.5f && dir == Vec2{0, 1};
       }},
  };
  for (const ShapeCase& c : cases) {
    ParticleSystem* ps = make([&](ParticleSystem& p) {
      c.setup(p);
      // With speed 1 the velocity is also the unit direction that holds() expects.
      p.startSpeed = 1;
      p.bursts = {{0, 200}};
    });
    ps->simulate(1e-6f);  // born, barely moved
    ASSERT_EQ(ps->particleCount(), 200) << c.what;
    // Starts inside out so that the first particle sets both corners.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const auto& p : ps->particles()) {
      // Takes back the distance travelled since birth, because the exact limits in holds() are
      // about the birth point.
      Vec2 pos = p.position - p.velocity * p.age;
      ASSERT_TRUE(c.holds(pos, p.velocity)) << c.what << " at " << pos.x << ", " << pos.y;
      lo = {std::min(lo.x, pos.x), std::min(lo.y, pos.y)};
      hi = {std::max(hi.x, pos.x), std::max(hi.y, pos.y)};
    }
    if (std::string(c.what) != "point") {
      // Guards against a shape that passes holds() by emitting everything from one spot. The
      // narrowest base here, the cone's, is 1 wide; a point has no spread to check.
      EXPECT_GT(hi.x - lo.x, 0.5f) << c.what << ": spread out";
    }
    GameObject::destroy(ps->gameObject());
    frames(1);
  }
}

TEST_F(Particles, AdvancingByHandWhileTheGameIsPausedOrOnUnscaledTime) {
  // Scaled time now stands still, so a system left on it can only move forward through simulate().
  Time::setTimeScale(0);
  ParticleSystem* scaled = make([](ParticleSystem& p) { p.rateOverTime = 60; });
  ParticleSystem* unscaled = make([](ParticleSystem& p) {
    p.rateOverTime = 60;
    p.useUnscaledTime = true;
  });
  frames(30);
  EXPECT_EQ(scaled->particleCount(), 0);
  EXPECT_EQ(unscaled->particleCount(), 30);
  for (int i = 0; i < 30; ++i) {
    // simulate() takes the time it is given without applying the time scale: 30 steps of one frame
    // at 60 a second give 30. The frames between them add nothing to this system.
    scaled->simulate(Time::unscaledDeltaTime());
    frames(1);
  }
  EXPECT_EQ(scaled->particleCount(), 30);
}

// Nearly every start value is a range, so one random draw taken in a different order would show up
// in the comparison.
TEST_F(Particles, TheSameSeedRepeatsAndAnotherDiffers) {
  auto setup = [](int seed) {
    return [seed](ParticleSystem& p) {
      p.seed = seed;
      p.shape = ParticleShape::Cone;
      p.rateOverTime = 40;
      p.startSpeed = FloatRange(1, 3);
      p.startSize = FloatRange(0.1f, 0.4f);
      p.startRotation = FloatRange(0, 360);
      p.startLifetime = FloatRange(0.5f, 1.5f);
      p.startColor = ColorRange(Color(1, 0, 0), Color(0, 0, 1));
      p.gravityModifier = 0.5f;
    };
  };
  ParticleSystem* a = make(setup(11));
  ParticleSystem* b = make(setup(11));
  ParticleSystem* c = make(setup(12));
  seconds(1.5);
  // 40 a second over 1.5 s emits 60. The 20 from the last half second cannot have died yet, and
  // some older ones must also be alive.
  ASSERT_GT(a->particleCount(), 20);
  ASSERT_EQ(a->particleCount(), b->particleCount());
  // Another seed may change the lifetimes and so the count; if not, some position must differ. The
  // index check below keeps c within its own size.
  bool anyDiffers = c->particleCount() != a->particleCount();
  for (int i = 0; i < a->particleCount(); ++i) {
    const auto& p = a->particles()[i];
    const auto& q = b->particles()[i];
    // Exact equality on purpose: the same seed and the same steps must give the same bits, not
    // merely close values.
    EXPECT_EQ(p.position, q.position);
    EXPECT_EQ(p.lifetime, q.lifetime);
    EXPECT_EQ(p.color, q.color);
    if (i < c->particleCount() && !(c->particles()[i].position == p.position)) anyDiffers = true;
  }
  EXPECT_TRUE(anyDiffers);

  // Played again, it starts the same pattern again.
  std::vector<Vec2> first;
  // Copied out first, since the clear below empties the particle list.
  for (const auto& p : a->particles()) first.push_back(p.position);
  a->stop(ParticleStopBehavior::StopEmittingAndClear);
  // play() has to start the random sequence from the seed again; carrying on from where it stood
  // would give other positions.
  a->play();
  seconds(1.5);
  ASSERT_EQ(a->particleCount(), static_cast<int>(first.size()));
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(a->particles()[i].position, first[i]);
}

TEST_F(Particles, ColourAndSizeOverLifetimeAtMidLife) {
  ParticleSystem* ps = make([](ParticleSystem& p) {
    p.bursts = {{0, 1}};
    p.startLifetime = 2;
    p.startSize = 0.5f;
    p.startColor = ColorRange(Color(1, 0.5f, 1, 1));
    // Three keys: mid-life falls between the last two.
    p.colorOverLifetime.keys = {
        {0, Color(1, 1, 1, 1)}, {0.25f, Color(1, 1, 1, 1)}, {1, Color(0, 1, 0.5f, 0)}};
    // Halfway from 1 to 3 is 2, and it multiplies the start size of 0.5.
    p.sizeOverLifetime.keys = {{0, 1}, {1, 3}};
  });
  // One second of a two-second life puts the particle at 0.5 on the key time scale.
  ps->simulate(1.0f);
  ASSERT_EQ(ps->particleCount(), 1);
  const auto& p = ps->particles()[0];
  ASSERT_NEAR(p.age, 1.0f, 1e-4f);
  // u = (0.5 - 0.25) / 0.75 = 1/3 of the way from white to (0, 1, 0.5, 0), times the start.
  Color c = ps->currentColor(p);
  EXPECT_NEAR(c.r, 2.0f / 3, 1e-4f);
  // Green stays 1 in all the keys, so this is the start colour's 0.5 alone; it fails if the curve
  // replaces the start colour instead of multiplying it.
  EXPECT_NEAR(c.g, 0.5f, 1e-4f);
  EXPECT_NEAR(c.b, 1 - 0.5f / 3, 1e-4f);
  EXPECT_NEAR(c.a, 2.0f / 3, 1e-4f);
  EXPECT_NEAR(ps->currentSize(p), 0.5f * 2, 1e-4f);
}

class ParticleFiles : public Particles {
 protected:
  // Holds the scene files the tests write; loadScene("Main") reads Scenes/Main.json from it.
  testing_support::TempAssets assets;
};

TEST_F(ParticleFiles, EveryFieldReadsFromASceneFile) {
  // Uses both spellings where a field has two: a single number or a [min, max] pair for ranges,
  // and a hex string or an array of channels for colours.
  assets.write("Scenes/Main.json",
               R"({"objects": [{"name": "Rain", "components": {"ParticleSystem": {
    "duration": 2, "looping": false, "startDelay": 0.5, "playOnAwake": false, "maxParticles": 50,
    "simulationSpace": "World", "useUnscaledTime": true, "stopAction": "Destroy", "seed": 3,
    "rateOverTime": 12, "bursts": [[0, 5], [1.5, 2]],
    "startLifetime": [1, 2], "startSpeed": 4, "startSize": [0.1, 0.2], "startRotation": 45,
    "startColor": ["#FFFFFF", [0, 0, 1, 0.5]], "gravityModifier": 1.5,
    "shape": "Box", "shapeRadius": 2, "emitFromEdge": true, "coneAngle": 10, "boxSize": [6, 0.5],
    "edgeLength": 4, "colorOverLifetime": [[0, "#FFFFFF"], [1, "#FFFFFF00"]],
    "sizeOverLifetime": [[0, 1], [0.5, 2], [1, 0]], "sortingOrder": 3,
    "collision": true, "collisionMode": "Bounce", "collisionDampen": 0.2, "collisionBounce": 0.6}}}]})");
  ASSERT_TRUE(SceneManager::loadScene("Main"));
  frames(1);
  auto* ps = GameObject::find("Rain")->getComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  // Still idle after a frame, because the file sets playOnAwake to false.
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->simulationSpace, ParticleSpace::World);
  EXPECT_EQ(ps->stopAction, ParticleStopAction::Destroy);
  EXPECT_EQ(ps->bursts, (std::vector<Burst>{{0, 5}, {1.5f, 2}}));
  EXPECT_EQ(ps->startLifetime, FloatRange(1, 2));
  EXPECT_EQ(ps->startSpeed, FloatRange(4));
  EXPECT_EQ(ps->startColor, ColorRange(Color(1, 1, 1, 1), Color(0, 0, 1, 0.5f)));
  EXPECT_EQ(ps->shape, ParticleShape::Box);
  EXPECT_EQ(ps->boxSize, Vec2(6, 0.5f));
  ASSERT_EQ(ps->colorOverLifetime.keys.size(), 2u);
  // The last two hex digits are alpha, so "#FFFFFF00" is white and fully transparent.
  EXPECT_EQ(ps->colorOverLifetime.keys[1].color, Color(1, 1, 1, 0));
  ASSERT_EQ(ps->sizeOverLifetime.keys.size(), 3u);
  EXPECT_FLOAT_EQ(ps->sizeOverLifetime.keys[1].value, 2);
  EXPECT_EQ(ps->collisionMode, ParticleCollisionMode::Bounce);
  EXPECT_FLOAT_EQ(ps->collisionBounce, 0.6f);

  // Written back, each value reads the same again.
  const ComponentType& type = ps->type();
  for (const char* f :
       {"startLifetime", "startColor", "bursts", "colorOverLifetime", "sizeOverLifetime"}) {
    JsonWriter w;
    type.field(f)->write(*ps, w);
    // A fresh system with make()'s defaults, so matching text can only come from what read()
    // stored.
    ParticleSystem& copy = *make();
    JsonDocument doc = JsonDocument::parse(w.text(), "written");
    // read() needs a FieldReader, but these fields hold only numbers and colours, with no objects,
    // templates or resources to look up, so the hooks can stay empty.
    struct NoReader : FieldReader {
      void deferObject(const JsonNode&, std::function<void(GameObject*)>) override {}
      void checkTemplate(const JsonNode&, const std::string&) override {}
      void checkResource(const JsonNode&, const std::string&) override {}
    } r;
    type.field(f)->read(copy, doc.root(), r);
    JsonWriter again;
    type.field(f)->write(copy, again);
    // Comparing the two texts covers every element of the lists and ranges without a comparison
    // for each type.
    EXPECT_EQ(again.text(), w.text()) << f;
  }
}

TEST_F(ParticleFiles, BadValuesFailTheSceneAtTheirPosition) {
  // One faulty field and the error it must give. `at` is searched for in `fields`, so its first
  // match has to be the faulty spot.
  struct Bad {
    const char* fields;
    const char* at;  // where in `fields` the error points
    const char* field;
    const char* message;
  };
  const std::string head = R"({"objects": [{"name": "P", "components": {"ParticleSystem": {)";
  for (const Bad& b : {
           Bad{R"("startSpeed": [3, 1])", "[3", "startSpeed", "the range's max is below its min"},
           Bad{R"("bursts": [[0.5]])", "[0.5", "bursts", "expected a burst [time, count]"},
           Bad{R"("bursts": [[0.5, -2]])", "-2", "bursts", "a burst's count cannot be negative"},
           Bad{R"("sizeOverLifetime": [[0, 1], [1.5, 0]])", "1.5", "sizeOverLifetime",
               "key times run from 0 to 1"},
           Bad{R"("colorOverLifetime": [[0, "#FFF"]])", "\"#FFF", "colorOverLifetime",
               "\"#FFF\" is not a colour"},
           Bad{R"("colorOverLifetime": [[0.5, "#FFFFFF"], [0.2, "#FFFFFF"]])", "0.2",
               "colorOverLifetime", "key times must not go down"},
           Bad{R"("shape": "Sphere")", "\"Sphere", "shape",
               "unknown value \"Sphere\" (expected one of: Point, Circle, Cone, Box, Edge)"},
       }) {
    // The suffix closes what head opened: the component, the component map, the object, the list
    // and the root.
    assets.write("Scenes/Bad.json", head + b.fields + "}}}]}");
    // Everything is on one line, so the column is the offset plus 1. In the first case "[3" is 14
    // characters into fields, which gives head.size() + 15.
    size_t column = head.size() + std::string(b.fields).find(b.at) + 1;
    std::string expected = "Scenes/Bad.json:1:" + std::to_string(column) +
                           ": object \"P\", component \"ParticleSystem\", field \"" + b.field +
                           "\": " + b.message;
    // Made anew for each case, so an earlier case's error cannot satisfy the match.
    LogCapture logs;
    EXPECT_FALSE(SceneManager::loadScene("Bad")) << b.fields;
    EXPECT_THAT(logs.all(), HasSubstr(expected));
  }
}

// Drawing: the soft dot lands where the particle is, tinted by its colour.
TEST_F(Particles, DrawsTintedDotsWhereTheParticlesAre) {
  Screen::setSize(720, 1280);
  Renderer& r = Renderer::get();
  // The target is a tenth of the screen size in both directions, which keeps the proportions and
  // gives the small pixel grid read below.
  ASSERT_TRUE(r.useHeadless(72, 128));
  GameObject* cam = GameObject::create("Camera");
  cam->setTag("MainCamera");
  // On black, any colour read back must come from the dot.
  cam->addComponent<Camera>()->backgroundColor = Color::black();
  make([](ParticleSystem& p) {
    p.bursts = {{0, 1}};
    // Size is the diameter, so the dot's radius is 1.
    p.startSize = 2;
    p.startColor = ColorRange(Color(1, 0, 0, 1));
  })
      ->transform()
      .setPosition({-2, 3, 0});
  frames(1);
  r.drawFrame();
  auto pixel = [&](Vec2 world) {
    // 10 target pixels per world unit; the view is centred on the origin.
    int x = static_cast<int>(36 + world.x * 10), y = static_cast<int>(64 - world.y * 10);
    // World y points up and pixel y down, hence the minus sign: (-2, 3) is read at pixel (16, 34).
    SDL_Rect at{x, y, 1, 1};
    uint32_t px = 0;
    SDL_RenderReadPixels(r.sdl(), &at, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    return px;
  };
  uint32_t centre = pixel({-2, 3});
  // In ARGB8888 red is in bits 16 to 23 and green in bits 8 to 15. High red with low green shows
  // that the tint was applied to the dot.
  EXPECT_GT((centre >> 16) & 0xFF, 200u) << std::hex << centre;
  EXPECT_LT((centre >> 8) & 0xFF, 40u) << std::hex << centre;
  uint32_t shoulder = (pixel({-2, 3.65f}) >> 16) & 0xFF;  // 0.65 of the radius out: half faded
  EXPECT_GT(shoulder, 60u);
  EXPECT_LT(shoulder, 200u);
  // 1.2 units above the centre, beyond the radius of 1. The mask drops alpha, so only colour
  // counts.
  EXPECT_EQ(pixel({-2, 4.2f}) & 0xFFFFFF, 0u) << "nothing past the dot's rim";
  // The dot's position mirrored through the origin, which would light up if both axes were
  // flipped.
  EXPECT_EQ(pixel({2, -3}) & 0xFFFFFF, 0u);
  EXPECT_EQ(r.lastDrawCalls(), 1);
}

// Collision: rain falling on a head. The head is a static box whose top is at y = 0.5.
class RainCatcher : public Component, public PhysicsListener {
 public:
  // Gets one entry per report, repeats included, so its size is the number of reports.
  std::vector<GameObject*> from;
  void onParticleCollision(GameObject* system) override { from.push_back(system); }
};

class ParticleCollision : public Particles {
 protected:
  ParticleCollision() {
    head = GameObject::create("Head");
    // Centred on the origin, so the head covers x from -1 to 1 and its top is at 0.5.
    head->addComponent<BoxCollider2D>()->setSize({2, 1});
    catcher = head->addComponent<RainCatcher>();
  }
  // Drops from a line at y = 2, straight down under gravity.
  ParticleSystem* rain(ParticleCollisionMode mode, int count, float width, float bounce = 1) {
    ParticleSystem* ps = make([&](ParticleSystem& p) {
      p.shape = ParticleShape::Edge;
      p.edgeLength = width;
      p.bursts = {{0, count}};
      p.gravityModifier = 1;
      p.collision = true;
      p.collisionMode = mode;
      p.collisionBounce = bounce;
    });
    // Moved before any frame has run, so the burst at time 0 already comes out at y = 2.
    ps->transform().setPosition({0, 2, 0});
    return ps;
  }
  GameObject* head = nullptr;
  RainCatcher* catcher = nullptr;
};

TEST_F(ParticleCollision, DropsThatHitDieAndTellTheObjectWhichSystemHitIt) {
  ParticleSystem* ps = rain(ParticleCollisionMode::Die, 40, 6);
  frames(1);
  // Counted after one frame, when the drops have barely fallen and none has reached the head. The
  // emitter is at x = 0 and unturned, so local x is world x.
  int wide = 0;  // the drops that fall past the 2-wide head
  for (const auto& p : ps->particles()) wide += std::fabs(p.position.x) > 1 ? 1 : 0;
  // The random spread over 6 units must leave drops on both sides of the split, or the counts
  // below would prove nothing.
  ASSERT_GT(wide, 0);
  ASSERT_LT(wide, 40);
  // Falling 1.5 units from y = 2 to the top takes sqrt(2 * 1.5 / 9.81) = 0.55 s, so every drop
  // above the head has hit by now.
  seconds(0.8);
  EXPECT_EQ(ps->particleCount(), wide);
  ASSERT_FALSE(catcher->from.empty());
  for (GameObject* o : catcher->from) EXPECT_EQ(o, ps->gameObject());
  // Only an upper limit: the drops that died may share reports, but there must not be more reports
  // than drops.
  EXPECT_LE(static_cast<int>(catcher->from.size()), 40 - wide);
}

TEST_F(ParticleCollision, ABouncingDropStaysOutsideAndReportsOnlyItsFirstHit) {
  // Width 0 puts the single drop at x = 0, over the middle of the head, so it keeps landing on the
  // flat top.
  ParticleSystem* ps = rain(ParticleCollisionMode::Bounce, 1, 0, 0.5f);
  frames(1);
  ASSERT_EQ(ps->particleCount(), 1);
  float lowest = 10, vyBefore = 0, vyAfter = 0;
  for (int f = 0; f < 180; ++f) {
    // Read before the frame runs, since the bounce reverses the velocity within it.
    float vy = ps->particles()[0].velocity.y;
    frames(1);
    ASSERT_EQ(ps->particleCount(), 1);
    const auto& p = ps->particles()[0];
    // Positions are local to the emitter at y = 2, so adding 2 gives the world height.
    lowest = std::min(lowest, p.position.y + 2);
    // vyAfter doubles as a flag: once it is set, later and weaker bounces are ignored.
    if (vyAfter == 0 && p.velocity.y > 0) {
      vyBefore = vy;
      vyAfter = p.velocity.y;
    }
  }
  EXPECT_GE(lowest, 0.5f - 1e-3f) << "never inside the head";
  // A fall of 1.5 units reaches about 5.4 units a second, so a value short of -3 would mean the
  // drop turned back before a real impact.
  ASSERT_LT(vyBefore, -3.0f);
  // Half the speed into the surface comes back (less what gravity took in that frame).
  EXPECT_NEAR(vyAfter, -0.5f * vyBefore, 0.25f);
  EXPECT_EQ(catcher->from.size(), 1u) << "one drop, many bounces: one report";
}

}  // namespace
