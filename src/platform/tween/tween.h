#pragma once
// Handles to running tweens. A handle is a weak reference: it may be kept after its tween
// has ended, when it reads as inactive and its setters do nothing. Setters chain:
//
//   tween::moveY(pool, 0.2f, 0.8f).setRelative().setEase(Ease::Linear)
//       .setLoops(-1, LoopType::Yoyo).setDelay(0.5f);
//
// Defaults: ease OutQuad (Linear for sequences and shakes), no delay, one loop, scaled time.
// A tween added to a sequence belongs to it: its delay, loops and time mode are fixed when
// it is added, and kill, complete, pause and play act on the sequence only.

#include <functional>
#include <memory>

#include "platform/tween/ease.h"
#include "platform/tween/loop_type.h"

namespace eng {

class GameObject;
class Sequence;

namespace detail {
class TweenState;
class SequenceState;
}  // namespace detail

template <class Self>
class TweenControl {
 public:
  Self& setEase(Ease ease);
  /// Seconds to wait before starting (once, not per loop); the start values are read after.
  Self& setDelay(float seconds);
  /// `loops` plays in all (-1: forever).
  Self& setLoops(int loops, LoopType type = LoopType::Restart);
  /// The end value is a change from the start value instead of a value.
  Self& setRelative(bool relative = true);
  /// Runs on real time, ignoring the time scale.
  Self& setRealTime(bool realTime = true);
  /// Ties the tween to `object`: it waits while the object is inactive and ends silently
  /// once it is destroyed; killTweensOf(object) ends it too.
  Self& setTarget(GameObject* object);
  /// Runs on while what it animates or is tied to is inactive (by default it waits).
  Self& setRunWhileInactive(bool run = true);
  Self& onComplete(std::function<void()> fn);
  /// Called after each frame's change.
  Self& onUpdate(std::function<void()> fn);
  /// Called at the end of every loop.
  Self& onStepComplete(std::function<void()> fn);

  /// Ends the tween where it is, or first jumps to its end (calling back) with `complete`.
  void kill(bool complete = false);
  /// Jumps to the end and ends; a tween looping forever finishes its current loop.
  void complete();
  void pause();
  void play();

  /// Running or waiting to run, paused or not.
  bool isActive() const;
  bool isPlaying() const;
  /// Seconds played since the delay, over all loops or within the current one.
  float elapsed(bool includeLoops = true) const;
  /// Length of all loops (infinite when looping forever) or of one.
  float duration(bool includeLoops = true) const;
  int completedLoops() const;

 protected:
  TweenControl() = default;
  explicit TweenControl(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}
  /// The state while the tween lives.
  std::shared_ptr<detail::TweenState> live() const;
  /// The state if it lives and runs on its own (not nested in a sequence).
  std::shared_ptr<detail::TweenState> liveTopLevel(const char* what) const;

  std::weak_ptr<detail::TweenState> state_;

 private:
  friend class Sequence;
  Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenControl<Tween> {
 public:
  /// An empty handle; reads as inactive.
  Tween() = default;
  explicit Tween(std::weak_ptr<detail::TweenState> state) : TweenControl(std::move(state)) {}
};

/// Tweens and callbacks on a timeline, played as one tween. Add to it before it starts
/// (it starts in the frame after its creation); the sequence's ease applies to its whole
/// length, and a restart puts every tween in it back to where it began.
class Sequence : public TweenControl<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(const std::shared_ptr<detail::SequenceState>& state);

  /// Adds `tween` at the end.
  Sequence& append(const Tween& tween);
  /// Adds `tween` to start with the item added last.
  Sequence& join(const Tween& tween);
  /// Adds `tween` at `seconds` from the start.
  Sequence& insert(float seconds, const Tween& tween);
  Sequence& appendInterval(float seconds);
  /// Delays everything in the sequence by `seconds`.
  Sequence& prependInterval(float seconds);
  Sequence& appendCallback(std::function<void()> fn);
  Sequence& insertCallback(float seconds, std::function<void()> fn);

  /// The same tween as a Tween, to nest it in another sequence.
  operator Tween() const { return Tween(state_); }

 private:
  detail::SequenceState* editable() const;
  Sequence& place(double at, const Tween& tween);
};

}  // namespace eng
