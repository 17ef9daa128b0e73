#pragma once
// The level controller: turns the burnt fuse into the countdown, the time bar and the star
// count, ends the level as a win, a failure or a skip, and serves the level's buttons.

#include <vector>

#include "core/session.h"
#include "level/base_controller.h"
#include "platform/base/math.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace douse {

class FailToTry;
class LevelHud;
class LevelRoot;
class Man;
class TimeLimit;

class GameController : public BaseController {
 public:
  /// Stars of the level being played or just finished; read by the result dialogs.
  static int& starCount();

  eng::Ref<eng::Text> timeLeft;
  eng::Ref<eng::Image> progress;
  std::vector<eng::Ref<eng::GameObject>> stars;
  eng::Ref<eng::GameObject> spark;
  eng::Ref<eng::GameObject> sparkEnd;
  eng::Ref<eng::GameObject> failTry;
  eng::Ref<Man> man;
  eng::Ref<TimeLimit> timeLimit;
  float timeLimitTotal = 0;
  eng::Vec3 sparkInitPos;

  float timeUsed() const { return _timeUsed; }
  /// The star rule: countdown text, bar fill, star icons and spark for `t` seconds burnt.
  void setTimeUsed(float t);

  void updateTime(float timeUsed);
  void onLevelComplete();
  /// Ends the level as lost for `reason`; the lose dialog follows (sooner when he fell out,
  /// as there is no blast to watch).
  void onFail(LossReason reason = LossReason::BlownUp);
  void onSkip();
  void onHint();
  /// Whether the level being played has a hint: every level but the first of the first
  /// section (its own tutorial hand shows the way).
  static bool offersHint();
  void onMenu();
  void onReset();
  void onFailDetected();

  /// The fill of the time bar and the stars for `t` of the bands (exposed for tests).
  static int starsFor(float t, float time1, float time2, float time3, float* fill);

  /// Won, lost or skipped: the level's time has stopped for good.
  bool ended() const { return ended_; }
  /// The level's root, which owns its clock and knows its parts (on this object).
  LevelRoot* level() const;

  /// Seconds from the loss to the lose dialog: time to watch the blast, or, when he fell
  /// out of the level, a short pause (the dialog comes within a second of his leaving).
  static constexpr float kBlastDialogDelay = 1.0f;
  static constexpr float kFellOutDialogDelay = 0.5f;

  int frameRate() const override { return kLevelFrameRate; }
  void awake() override;
  void start() override;
  static void reflect(eng::TypeBuilder<GameController>& t);

 private:
  void switchOffFailDetector();
  void takeUnsetDisplaysFrom(const LevelHud& hud);
  eng::Ref<LevelRoot> level_;
  float _timeUsed = 0;
  bool ended_ = false;
};

/// The level's HUD names its own displays, so that a level file need not wire them to the
/// controller one by one: at the level's start the controller takes every display it was
/// not given from the scene's LevelHud. Its buttons reach the controller through it.
class LevelHud : public eng::Component {
 public:
  eng::Ref<eng::Text> timeLeft;
  eng::Ref<eng::Image> progress;
  std::vector<eng::Ref<eng::GameObject>> stars;
  eng::Ref<eng::GameObject> spark;
  eng::Ref<eng::GameObject> sparkEnd;
  eng::Ref<eng::GameObject> failTry;
  eng::Ref<eng::GameObject> hintButton;  // hidden on a level without a hint
  eng::Ref<LevelRoot> level;             // set when the level's scene is built

  /// The pause and reset buttons: GameController::onMenu and onReset.
  void onMenu();
  void onReset();
  /// The hint button: offers the hint (the hintGuide dialog).
  void onHint();
  void start() override;
  static void reflect(eng::TypeBuilder<LevelHud>& t);
};

/// The try-again prompt: counts 3, 2, 1 in game time, then restarts the level.
class FailToTry : public eng::Component {
 public:
  eng::Ref<eng::Text> txt;
  eng::Ref<GameController> controller;  // set by the controller that shows it
  void onEnable() override;
  /// Hidden (the level ended meanwhile), it gives its countdown up for good.
  void onDisable() override;
  static void reflect(eng::TypeBuilder<FailToTry>& t);

 private:
  bool shown_ = false;
};

}  // namespace douse
