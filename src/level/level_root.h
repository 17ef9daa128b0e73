#pragma once
// The root of a level scene: it owns the level's clock (the fuse of the man's bomb) and
// holds the level's parts by type, found once when the scene is built, so that no part
// scans the scene for another while the level runs. It sits on the level controller's
// object (the controller adds it when the level file does not place it there).
//
// At the build it hands itself to the parts that need the level (the man, the HUD, the fail
// detector, the pools, every LevelPart), switches the fail detector off (only the level's
// ActivateAfter switches it on) and counts taps for the detector from the start, while it is still
// off.

#include <vector>

#include "level/fuse_clock.h"
#include "level/out_of_level.h"
#include "platform/scene/component.h"

namespace douse {

class Bow;
class ClickDismiss;
class FailDetector;
class GameController;
class LevelHud;
class Man;
class TimeLimit;
class Water;

class LevelRoot : public eng::Component {
 public:
  eng::Ref<GameController> controller;
  eng::Ref<TimeLimit> timeLimit;
  eng::Ref<Man> man;
  eng::Ref<ClickDismiss> tapHandler;
  eng::Ref<FailDetector> failDetector;
  eng::Ref<LevelHud> hud;
  std::vector<eng::Ref<Water>> pools;
  eng::Ref<Bow> bow;  // on bow levels

  FuseClock& clock() { return clock_; }
  const FuseClock& clock() const { return clock_; }
  /// Lights the fuse for the time limit's whole total.
  void lightFuse();

  /// Finds the level's parts (once; later calls do nothing). Runs when the root wakes, or
  /// earlier when the controller wakes first.
  void build();

  /// The root of the level scene that is running (null outside a level): how the layers
  /// above play (hints, dialogs) reach the level without scanning the scene.
  static LevelRoot* current();

  void awake() override { build(); }
  /// The rule of every level: the man gone from the playfield for good loses it.
  void update() override;
  static void reflect(eng::TypeBuilder<LevelRoot>& t);

 private:
  FuseClock clock_;
  OutOfLevel outOfLevel_;
  bool built_ = false;
};

}  // namespace douse
