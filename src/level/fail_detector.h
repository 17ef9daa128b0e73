#pragma once
// Notices a dead end before the fuse has burnt down (nothing left to tap, nothing on screen
// moving, the man still or off screen) and lets the level controller offer a quick
// restart. One per level at most; the controller switches it off when the level starts, so
// it acts only in a level that switches it on again. It looks at every tick of the level's
// clock while it is on, and counts the level's taps from the start, on or off.

#include <vector>

#include "platform/physics/rigidbody2d.h"
#include "platform/scene/component.h"

namespace douse {

class LevelRoot;
class Man;

class FailDetector : public eng::Component {
 public:
  std::vector<eng::Ref<eng::Rigidbody2D>> rigid;  // moving parts that keep the level alive
  int clickableCount = 0;                         // clickable parts still to be tapped away
  eng::Ref<Man> man;
  bool checkManInScreen = true;
  bool isConfirming = false;
  eng::Ref<LevelRoot> level;  // set when the level's scene is built

  /// The level's rule: true when the level is lost.
  virtual bool isFail();
  /// Strictly inside the main camera's view (0 < x < 1 and 0 < y < 1 in viewport units).
  static bool isInScreen(eng::Vec3 worldPosition);
  /// Moving at 0.1 units per second or more, or turning at 5 degrees per second or more.
  static bool isMoving(const eng::Rigidbody2D* rb);
  void onItemClick(eng::GameObject* obj);

  void start() override;
  static void reflect(eng::TypeBuilder<FailDetector>& t);

 protected:
  bool manStill() const;
  eng::Vec3 headPosition() const;
  eng::Vec3 linkPosition() const;

 private:
  /// A clock tick: a dead end that holds for 0.2 s is reported, once.
  void watch();
};

class FailDetector_catapult_3 : public FailDetector {
 public:
  eng::Vec3 center1, center2;
  float radio1 = 0, radio2 = 0;
  float minY = 0;
  bool isFail() override;
  static void reflect(eng::TypeBuilder<FailDetector_catapult_3>& t);
};

class FailDetector_catapult_5 : public FailDetector {
 public:
  eng::Ref<eng::GameObject> trigger;
  eng::Ref<eng::GameObject> balloon;
  float minY = 0;
  bool failed = false;
  bool isFail() override { return failed; }
  void start() override;
  static void reflect(eng::TypeBuilder<FailDetector_catapult_5>& t);
};

/// The man lies still with his link at or below a height (or anywhere): the one rule of
/// the levels that differ only by that height. Each level's height is registered under the
/// level's name in scene files ("FailDetector_fall_3"); see fail_detector.cpp.
class StillManDetector : public FailDetector {
 public:
  float maxLinkY() const { return maxLinkY_; }
  bool isFail() override;

 protected:
  explicit StillManDetector(float maxLinkY) : maxLinkY_(maxLinkY) {}

 private:
  float maxLinkY_;
};

class FailDetector_fan_7 : public FailDetector {
 public:
  float minY = 0;
  eng::Vec3 rightTop;
  bool isFail() override;
  static void reflect(eng::TypeBuilder<FailDetector_fan_7>& t);
};

class FailDetector_seesaw_9 : public FailDetector {
 public:
  eng::Vec3 center;
  float radio = 0;
  bool isFail() override;
  static void reflect(eng::TypeBuilder<FailDetector_seesaw_9>& t);
};

class FailDetector_shower_2 : public FailDetector {
 public:
  eng::Ref<eng::GameObject> trigger;
  eng::Ref<eng::Rigidbody2D> box1, box2;
  bool isFail() override;
  static void reflect(eng::TypeBuilder<FailDetector_shower_2>& t);
};

class FailDetector_sliderA8 : public FailDetector {
 public:
  eng::Ref<eng::GameObject> ball;
  bool isFail() override;
  static void reflect(eng::TypeBuilder<FailDetector_sliderA8>& t);
};

}  // namespace douse
