#pragma once
// The clock of one tween, shared by value tweens, shakes and sequences: start delay, loops,
// ease, callbacks and the targets it dies with. Game code never sees this; it holds a
// Tween handle. A state is owned by the TweenManager while it runs on its own, or by the
// sequence it was added to.

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/time/owner_rule.h"
#include "platform/time/time.h"
#include "platform/tween/ease.h"
#include "platform/tween/loop_type.h"

namespace eng::detail {

class SequenceState;

class TweenState {
 public:
  explicit TweenState(float duration);
  virtual ~TweenState() = default;
  TweenState(const TweenState&) = delete;
  TweenState& operator=(const TweenState&) = delete;

  // Settings (written through the handle) ------------------------------------------------
  Ease ease = Ease::OutQuad;
  float delay = 0;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  TimeMode timeMode = TimeMode::Scaled;
  bool playing = true;
  WhileInactive whileInactive = WhileInactive::Pause;
  std::function<void()> onComplete, onUpdate, onStepComplete;
  Ref<GameObject> target;           // the object animated; killTweensOf matches it
  Ref<Component> targetComponent;   // set when a component of `target` is animated
  Ref<GameObject> extraTarget;      // given by setTarget
  SequenceState* parent = nullptr;  // the sequence that drives this one, if any
  uint64_t createdFrame = 0;

  bool killed() const { return killed_; }
  bool started() const { return started_; }
  bool atEnd() const { return atEnd_; }
  /// Seconds played since the delay ended, over all loops.
  double position() const { return position_; }
  double loopDuration() const { return duration_; }
  /// Loops as they run: a nested or empty tween cannot loop forever, so it plays once.
  int64_t loopCount() const;
  /// Length of all loops; infinite when looping forever.
  double fullDuration() const;
  /// Whole loops played up to `position`.
  int64_t loopsDone(double position, bool end) const;
  /// The loop `position` falls in and the seconds into it.
  std::pair<int64_t, double> locate(double position, bool end) const;

  /// False once an object or component it animates is destroyed, or being destroyed.
  virtual bool targetsAlive() const;
  /// False while an object or component it animates (or is tied to) is inactive: the
  /// tween then waits, unless it runs while inactive.
  virtual bool targetsActive() const;
  bool targets(const GameObject* object) const;

  /// Advances a tween that runs on its own by one frame of `dt` seconds.
  void tick(float dt);
  /// Jumps to the end with callbacks and ends. One looping forever ends its current loop.
  void complete();
  /// Ends at once, without callbacks; tweens nested in it end too.
  virtual void kill() { killed_ = true; }
  /// Moves to `to` seconds after the delay (clamped to the loops), capturing the start
  /// values first if this is the first move. `forward` tells a zero-length tween whether
  /// it is being passed forwards (ends) or backwards (rewinds). Silent moves (rewinds of a
  /// restarted sequence) call nothing.
  void goTo(double to, bool forward, bool silent);

 protected:
  /// Captures the start values; false when the target is gone.
  virtual bool startup() = 0;
  /// Shows position(); `from` is where the tween was before.
  virtual void evaluate(double from, bool fromEnd, bool forward, bool silent) = 0;
  TweenState& root();

  double duration_;

 private:
  void call(const std::function<void()>& fn);

  double position_ = 0;
  double delayElapsed_ = 0;
  bool started_ = false;
  bool atEnd_ = false;
  bool killed_ = false;
  bool completeRequested_ = false;
  int busy_ = 0;  // > 0 while moving: a complete() from a callback waits for the move to end
};

/// A tween that shows one eased value: everything but sequences.
class LeafTween : public TweenState {
 public:
  using TweenState::TweenState;

 protected:
  /// Shows `eased` progress; `loop` is the number of whole changes to add (Incremental).
  virtual void apply(float eased, double loop) = 0;
  void evaluate(double from, bool fromEnd, bool forward, bool silent) override;
};

}  // namespace eng::detail
