#pragma once
// Shared by the tween tests: an engine that runs 1/60 s frames, a component with a colour
// (standing in for the sprites and texts that fade) and a vector comparison.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/tween/color_target.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"
#include "test_support.h"

namespace tween_test {

struct Tint : eng::Component, eng::ColorTarget {
  eng::Color value;
  eng::Color tweenColor() const override { return value; }
  void setTweenColor(eng::Color c) override { value = c; }
};

using TweenTest = testing_support::EngineTest;

inline ::testing::AssertionResult near(eng::Vec3 a, eng::Vec3 b, float tolerance = 1e-4f) {
  if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
      std::fabs(a.z - b.z) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace tween_test
