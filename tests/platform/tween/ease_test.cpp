// Easing curves against values worked out by hand from the standard formulas.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/tween/ease.h"

using eng::Ease;

namespace {

// Samples the easing function and compares it with known values and with the symmetries that tie
// the curves together. One table holds the value of each curve at the middle, and the tests for
// end points and for jumps both walk it. The symmetry tests need no expected values: they derive
// one half of a curve, or an Out curve, from its counterpart.
struct Mid {
  Ease ease;
  const char* name;
  float half;  // value at t = 0.5
};

// A curve missing from this table is skipped by both tests that loop over it. An Out value is 1
// minus its In value, such as 0.75 for OutQuad against 0.25 for InQuad, and each InOut curve
// passes through 0.5.
const std::vector<Mid>& curves() {
  static const std::vector<Mid> all = {
      {Ease::Linear, "Linear", 0.5f},
      {Ease::InSine, "InSine", 0.29289322f},  // 1 - cos(pi/4)
      {Ease::OutSine, "OutSine", 0.70710678f},
      {Ease::InOutSine, "InOutSine", 0.5f},
      {Ease::InQuad, "InQuad", 0.25f},
      {Ease::OutQuad, "OutQuad", 0.75f},
      {Ease::InOutQuad, "InOutQuad", 0.5f},
      {Ease::InCubic, "InCubic", 0.125f},
      {Ease::OutCubic, "OutCubic", 0.875f},
      {Ease::InOutCubic, "InOutCubic", 0.5f},
      {Ease::InQuart, "InQuart", 0.0625f},
      {Ease::OutQuart, "OutQuart", 0.9375f},
      {Ease::InOutQuart, "InOutQuart", 0.5f},
      {Ease::InQuint, "InQuint", 0.03125f},
      {Ease::OutQuint, "OutQuint", 0.96875f},
      {Ease::InOutQuint, "InOutQuint", 0.5f},
      {Ease::InExpo, "InExpo", 0.03125f},  // 2^-5
      {Ease::OutExpo, "OutExpo", 0.96875f},
      {Ease::InOutExpo, "InOutExpo", 0.5f},
      {Ease::InCirc, "InCirc", 0.1339746f},  // 1 - sqrt(3)/2
      {Ease::OutCirc, "OutCirc", 0.8660254f},
      {Ease::InOutCirc, "InOutCirc", 0.5f},
      {Ease::InBack, "InBack", -0.0876975f},  // 2.70158/8 - 1.70158/4
      {Ease::OutBack, "OutBack", 1.0876975f},
      {Ease::InOutBack, "InOutBack", 0.5f},
      {Ease::InElastic, "InElastic", -0.015625f},  // -2^-5 sin(pi/6)
      {Ease::OutElastic, "OutElastic", 1.015625f},
      {Ease::InOutElastic, "InOutElastic", 0.5f},
      {Ease::InBounce, "InBounce", 0.234375f},  // 1 - (7.5625 (0.5 - 1.5/2.75)^2 + 0.75)
      {Ease::OutBounce, "OutBounce", 0.765625f},
      {Ease::InOutBounce, "InOutBounce", 0.5f},
  };
  return all;
}

TEST(Ease, EndsAndMiddleOfEveryCurve) {
  for (const Mid& c : curves()) {
    SCOPED_TRACE(c.name);
    // Compared exactly, without a tolerance, so a curve may not leave a rounding error at either
    // end. This holds even for curves that overshoot on the way, such as OutBack.
    EXPECT_EQ(eng::ease(c.ease, 0), 0.0f);
    EXPECT_EQ(eng::ease(c.ease, 1), 1.0f);
    EXPECT_NEAR(eng::ease(c.ease, 0.5f), c.half, 1e-5f);
    EXPECT_EQ(eng::ease(c.ease, -0.5f), 0.0f) << "progress is clamped";
    EXPECT_EQ(eng::ease(c.ease, 1.5f), 1.0f);
  }
}

TEST(Ease, BounceInEachOfItsArcs) {
  // One t inside each of the four arcs. For t = 0.6 the second arc gives 7.5625 * (0.6 -
  // 1.5/2.75)^2 + 0.75 = 0.0225 + 0.75 = 0.7725.
  struct Case {
    float t, out;
  };
  // 7.5625 t^2, then the three smaller arcs (offsets 1.5, 2.25 and 2.625 over 2.75).
  for (Case c :
       {Case{0.2f, 0.3025f}, Case{0.6f, 0.7725f}, Case{0.8f, 0.94f}, Case{0.95f, 0.98453125f}}) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(eng::ease(Ease::OutBounce, c.t), c.out, 1e-5f);
    EXPECT_NEAR(eng::ease(Ease::InBounce, 1 - c.t), 1 - c.out, 1e-5f);
  }
  // The first half of InOutBounce is InBounce at twice the speed and half the height: t = 0.1
  // reads InBounce at 0.2, which is 1 - OutBounce(0.8) = 0.06, and halves it to 0.03.
  EXPECT_NEAR(eng::ease(Ease::InOutBounce, 0.1f), (1 - 0.94f) / 2, 1e-5f);
  EXPECT_NEAR(eng::ease(Ease::InOutBounce, 0.9f), (1 + 0.94f) / 2, 1e-5f);
}

TEST(Ease, CurvesAreContinuousAndInOutIsPointSymmetric) {
  for (const Mid& c : curves()) {
    SCOPED_TRACE(c.name);
    // A wrong constant in one piece of a curve shows up as a jump.
    float prev = eng::ease(c.ease, 0);
    for (int i = 1; i <= 1000; ++i) {
      float v = eng::ease(c.ease, i / 1000.0f);
      // The limit must leave room for the steepest honest step. InCirc climbs by sqrt(1 -
      // 0.999^2), about 0.0447, in its last thousandth, so a tighter limit such as 0.04 would
      // reject a correct curve.
      ASSERT_LT(std::fabs(v - prev), 0.05f) << "at t = " << i / 1000.0f;
      prev = v;
    }
  }
  const Ease inOut[] = {Ease::InOutSine,    Ease::InOutQuad,  Ease::InOutCubic, Ease::InOutQuart,
                        Ease::InOutQuint,   Ease::InOutExpo,  Ease::InOutCirc,  Ease::InOutBack,
                        Ease::InOutElastic, Ease::InOutBounce};
  // Values of t below 0.5 are enough, as 1 - t reaches into the other half. The centre of the
  // symmetry is the point (0.5, 0.5).
  for (Ease e : inOut)
    for (float t : {0.1f, 0.3f, 0.45f})
      EXPECT_NEAR(eng::ease(e, 1 - t), 1 - eng::ease(e, t), 1e-5f)
          << static_cast<int>(e) << " " << t;
}

TEST(Ease, OutCurvesMirrorTheirInCurves) {
  // An Out curve is its In curve turned by half a circle: OutQuad at 0.1 is 1 - 0.9^2 = 0.19.
  // Bounce is left out here because the test of its arcs already compares both directions.
  const std::pair<Ease, Ease> pairs[] = {
      {Ease::InSine, Ease::OutSine},      {Ease::InQuad, Ease::OutQuad},
      {Ease::InCubic, Ease::OutCubic},    {Ease::InQuart, Ease::OutQuart},
      {Ease::InQuint, Ease::OutQuint},    {Ease::InExpo, Ease::OutExpo},
      {Ease::InCirc, Ease::OutCirc},      {Ease::InBack, Ease::OutBack},
      {Ease::InElastic, Ease::OutElastic}};
  for (auto [in, out] : pairs)
    for (float t : {0.1f, 0.25f, 0.7f, 0.9f})
      EXPECT_NEAR(eng::ease(out, t), 1 - eng::ease(in, 1 - t), 1e-5f)
          << static_cast<int>(out) << " at " << t;
}

}  // namespace
