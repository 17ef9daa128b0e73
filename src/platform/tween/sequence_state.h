#pragma once
// A timeline of tweens and callbacks that plays as one tween. The sequence drives every
// tween in it: each is started (its start values captured) when the timeline first reaches
// it and is shown at the sequence's time from then on, so a restart can rewind them all.

#include <memory>
#include <vector>

#include "platform/tween/tween_state.h"

namespace eng::detail {

class SequenceState final : public TweenState {
 public:
  SequenceState();

  /// Whether tweens may still be added: neither started nor nested.
  bool editable() const { return !started() && !parent && !killed(); }
  /// Places `tween` at `at` seconds (logs and returns false when it cannot be nested here).
  bool insert(double at, const std::shared_ptr<TweenState>& tween);
  void insertCallback(double at, std::function<void()> fn);
  /// Time where the next appended item starts.
  double end() const { return duration_; }
  /// Time where the item added last starts (where a join goes).
  double lastStart() const { return lastStart_; }
  void appendInterval(double seconds);
  void prependInterval(double seconds);

  bool targetsAlive() const override;
  bool targetsActive() const override;
  void kill() override;

 protected:
  bool startup() override;
  void evaluate(double from, bool fromEnd, bool forward, bool silent) override;

 private:
  struct Item {
    double start = 0;
    std::shared_ptr<TweenState> tween;  // or a callback
    std::function<void()> callback;
  };
  /// The time along one loop at `local` seconds into loop `loop` (yoyo and ease applied).
  double timelineAt(int64_t loop, double local) const;
  /// Moves the timeline to `to`, showing every tween the move passes, in the order passed.
  void moveTimeline(double to, bool forwardHint, bool silent);
  void moveItem(Item& item, double to, double lo, double hi, bool forward, bool silent);
  /// A restart's jump: rewinds (or fast-forwards) silently.
  void jumpTimeline(double to);

  std::vector<Item> items_;
  double lastStart_ = 0;
  double time_ = 0;        // current time along one loop
  bool inclusive_ = true;  // the next move also fires callbacks at its starting time
};

}  // namespace eng::detail
