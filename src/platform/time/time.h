#pragma once
// Game time. Scaled time follows the global time scale (0 stops it: physics, scaled delays
// and routines stand still); real time does not. In --headless runs every frame lasts
// exactly 1/60 s of a virtual clock, so a run is repeatable; an HTTP answer comes at the
// frame after its request there (the frame waits for it in real time), downloads too.

#include <cstdint>

namespace eng {

enum class TimeMode {
  Scaled,  // game time: stops while the time scale is 0
  Real,    // wall time since start-up (virtual in headless runs)
};

/// The clock state of one engine; read through Time.
struct TimeState {
  float timeScale = 1;
  float deltaTime = 0;          // scaled length of the current frame
  float unscaledDeltaTime = 0;  // real length of the current frame
  float fixedDeltaTime = 1.0f / 60.0f;
  float maximumDeltaTime = 1.0f / 3.0f;  // longer frames are cut to this (after a stall)
  double time = 0;                       // scaled seconds since start-up
  double unscaledTime = 0;               // real seconds since start-up, in frame steps
  double sceneLoadTime = 0;              // `time` when the current scene was loaded
  double fixedTime = 0;                  // scaled time of the latest physics step
  double accumulator = 0;                // scaled time not yet stepped by physics
  uint64_t frameCount = 0;
  bool inFixedStep = false;

  /// Starts a frame that lasted `realDelta` seconds.
  void beginFrame(double realDelta);
  /// Takes one physics step from the accumulator if one is due.
  bool takeFixedStep();
};

/// Static access to the running engine's clock.
class Time {
 public:
  static float timeScale();
  static void setTimeScale(float scale);
  /// The frame's scaled length; inside fixedUpdate, the fixed step.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup();
  /// Scaled seconds since the current scene was loaded.
  static double timeSinceLevelLoad();
  static uint64_t frameCount();
  /// Seconds in the given mode since start-up.
  static double now(TimeMode mode);
};

}  // namespace eng
