/*
 * Plays tweens and callbacks along one timeline. While the sequence is editable, the insert and
 * interval calls place items and stretch its length; starting it sorts them by time. From then on
 * evaluate splits a change of position into moves within single loops, moveTimeline walks the
 * items each move touches, and moveItem puts a nested tween at the matching local time. The
 * current time and the inclusive flag carry over from one move to the next and decide which
 * callbacks fire.
 */
#include "platform/tween/sequence_state.h"

#include <algorithm>

#include "platform/base/log.h"

namespace eng::detail {

SequenceState::SequenceState() : TweenState(0) {
  // The sequence's ease reshapes the time of the tweens in it; linear leaves theirs alone.
  ease = Ease::Linear;
}

bool SequenceState::insert(double at, const std::shared_ptr<TweenState>& tween) {
  if (!editable()) {
    Log::warning("tween: a sequence cannot change once it has started or been nested");
    return false;
  }
  if (!tween || tween->killed() || tween.get() == this) {
    Log::warning("tween: only a live tween other than the sequence itself can be added");
    return false;
  }
  if (tween->parent || tween->started()) {
    Log::warning("tween: a tween already running or in a sequence cannot be added");
    return false;
  }
  if (tween->loops < 0) Log::warning("tween: a nested tween cannot loop forever; it plays once");
  at = std::max(0.0, at);
  // From here on the tween counts as nested: it cannot join another sequence, and TweenControl
  // refuses changes to its delay or loops. The length computed below relies on that. A tween at 2
  // s with a delay of 0.5 s and 3 s of play makes the sequence at least 5.5 s long.
  tween->parent = this;
  items_.push_back({at, tween, nullptr});
  lastStart_ = at;
  duration_ = std::max(duration_, at + tween->delay + tween->fullDuration());
  return true;
}

void SequenceState::insertCallback(double at, std::function<void()> fn) {
  if (!editable()) {
    Log::warning("tween: a sequence cannot change once it has started or been nested");
    return;
  }
  at = std::max(0.0, at);
  items_.push_back({at, nullptr, std::move(fn)});
  lastStart_ = at;
  duration_ = std::max(duration_, at);
}

void SequenceState::appendInterval(double seconds) {
  if (!editable()) return;
  // The gap counts as the item added last. After 2 s of content and a 1 s interval, a join starts
  // at 2 and an append at 3.
  lastStart_ = duration_;
  duration_ += std::max(0.0, seconds);
}

void SequenceState::prependInterval(double seconds) {
  if (!editable()) return;
  seconds = std::max(0.0, seconds);
  for (Item& it : items_) it.start += seconds;
  lastStart_ += seconds;
  duration_ += seconds;
}

bool SequenceState::targetsAlive() const {
  // A callback may reach any object the sequence animates, so losing one ends it all.
  if (!TweenState::targetsAlive()) return false;
  for (const Item& it : items_)
    if (it.tween && !it.tween->targetsAlive()) return false;
  return true;
}

bool SequenceState::targetsActive() const {
  if (!TweenState::targetsActive()) return false;
  for (const Item& it : items_)
    if (it.tween && !it.tween->targetsActive()) return false;
  return true;
}

void SequenceState::kill() {
  TweenState::kill();
  for (Item& it : items_)
    if (it.tween && !it.tween->killed()) it.tween->kill();
}

bool SequenceState::startup() {
  // Stable, so items with the same start keep the order they were added in; backward moves walk
  // the list in reverse.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) { return a.start < b.start; });
  return true;
}

double SequenceState::timelineAt(int64_t loop, double local) const {
  // Odd yoyo loops are mirrored: with a length of 4, 1 s into loop 1 is time 3.
  double x = (loopType == LoopType::Yoyo && loop % 2 != 0) ? duration_ - local : local;
  if (ease == Ease::Linear) return x;
  double eased = eng::ease(ease, static_cast<float>(x / duration_)) * duration_;
  // Back and Elastic curves overshoot, which would lead outside the timeline.
  return std::clamp(eased, 0.0, duration_);
}

void SequenceState::evaluate(double from, bool fromEnd, bool forward, bool silent) {
  // Without length there are no loops to split, and timelineAt would divide by zero. The first
  // move that is not silent still fires callbacks at 0, through the inclusive flag.
  if (duration_ <= 0) {
    moveTimeline(0, forward, silent);
    return;
  }
  int64_t loop = locate(from, fromEnd).first;
  auto [toLoop, toLocal] = locate(position(), atEnd());
  // Each loop boundary passed: finish the loop, then jump to where the next one begins
  // (a restart rewinds; a yoyo turns without a jump).
  while ((forward ? loop < toLoop : loop > toLoop) && !killed()) {
    int64_t next = forward ? loop + 1 : loop - 1;
    moveTimeline(timelineAt(loop, forward ? duration_ : 0), forward, silent);
    if (killed()) return;
    jumpTimeline(timelineAt(next, forward ? 0 : duration_));
    loop = next;
  }
  if (!killed()) moveTimeline(timelineAt(toLoop, toLocal), forward, silent);
}

void SequenceState::jumpTimeline(double to) {
  // At a yoyo's turn both times are equal, so nothing moves and the inclusive flag stays clear: a
  // callback at the turning point does not fire twice.
  if (to != time_) moveTimeline(to, to > time_, true);
}

void SequenceState::moveTimeline(double to, bool forwardHint, bool silent) {
  const double from = time_;
  const bool inclusive = inclusive_;
  inclusive_ = false;
  const bool forward = to > from || (to == from && forwardHint);
  time_ = to;
  const double lo = std::min(from, to), hi = std::max(from, to);
  const size_t n = items_.size();
  for (size_t i = 0; i < n && !killed(); ++i) {
    Item& it = items_[forward ? i : n - 1 - i];
    if (it.tween) {
      moveItem(it, to, lo, hi, forward, silent);
      continue;
    }
    if (silent || !it.callback) continue;
    double c = it.start;
    // The starting time is left out unless the flag is set. With a callback at 1, a move from 0 to
    // 1 fires it and the next move from 1 to 2 does not.
    bool passed = forward ? (c > from || (inclusive && c == from)) && c <= to
                          : (c < from || (inclusive && c == from)) && c >= to;
    if (passed) {
      std::function<void()> fn = it.callback;
      fn();
    }
  }
  // Nothing fired where a silent move landed, so the next move fires what is there.
  if (silent) inclusive_ = true;
}

void SequenceState::moveItem(Item& it, double to, double lo, double hi, bool forward, bool silent) {
  TweenState& t = *it.tween;
  const double begin = it.start + t.delay;
  const double full = t.fullDuration();
  if (it.start > hi || begin + full < lo) return;  // the move does not reach it
  const double local = to - begin;
  // A tween starts only when the timeline first passes its start going forwards.
  if (!t.started() && (!forward || local < 0)) return;
  // Clamping lands a tween on its end even when the move leaps past it: with a start of 1, a delay
  // of 0.5 and 2 s of play, a move to 4 gives 2.5, cut to 2.
  t.goTo(std::clamp(local, 0.0, full), forward, silent);
}

}  // namespace eng::detail
