/*
 * Keeps one tween's time and turns it into a position, a loop and an eased value. Each frame tick
 * uses up the delay and passes the rest to goTo, which captures the start values on the first
 * move, clamps the position, has the subclass show it through evaluate and then calls back.
 * complete takes the same path to the end, while kill only sets a flag, so the code after each
 * callback checks that flag again.
 */
#include "platform/tween/tween_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/tween/sequence_state.h"

namespace eng::detail {
namespace {

bool alive(const Ref<GameObject>& r) {
  if (!r.wasSet()) return true;
  const GameObject* o = r.get();
  return o && !o->isDestroying();
}

bool alive(const Ref<Component>& r) {
  if (!r.wasSet()) return true;
  const Component* c = r.get();
  return c && !c->isDestroying();
}

template <class T>
bool active(const Ref<T>& r) {
  // A missing object counts as active here; whether it was destroyed is for alive to tell.
  const T* o = r.get();
  return !o || o->runsOwnedWork();
}

// Counts back down even when a callback throws out of goTo.
struct BusyScope {
  explicit BusyScope(int& n) : n_(n) { ++n_; }
  ~BusyScope() { --n_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  int& n_;
};

}  // namespace

TweenState::TweenState(float duration) : duration_(std::max(0.0f, duration)) {}

int64_t TweenState::loopCount() const {
  // Zero loops still play once.
  if (loops >= 0) return std::max(1, loops);
  return (parent || duration_ <= 0) ? 1 : -1;
}

double TweenState::fullDuration() const {
  int64_t n = loopCount();
  return n < 0 ? std::numeric_limits<double>::infinity() : duration_ * static_cast<double>(n);
}

int64_t TweenState::loopsDone(double position, bool end) const {
  if (end) return loopCount();
  if (duration_ <= 0) return 0;
  // With 2-second loops, position 5 gives floor(2.5) = 2 loops done.
  auto n = static_cast<int64_t>(std::floor(position / duration_));
  int64_t count = loopCount();
  return count < 0 ? n : std::min(n, count);
}

std::pair<int64_t, double> TweenState::locate(double position, bool end) const {
  if (end) return {loopCount() - 1, duration_};
  if (duration_ <= 0) return {0, 0.0};
  int64_t loop = loopsDone(position, false);
  int64_t count = loopCount();
  if (count > 0 && loop >= count) loop = count - 1;
  // With three 2-second loops, position 5 is loop 2, 1 second in; the end is loop 2 at 2 seconds,
  // not the start of a loop 3.
  double local = position - static_cast<double>(loop) * duration_;
  return {loop, std::clamp(local, 0.0, duration_)};
}

bool TweenState::targetsAlive() const {
  return alive(target) && alive(targetComponent) && alive(extraTarget);
}

bool TweenState::targetsActive() const {
  return active(target) && active(targetComponent) && active(extraTarget);
}

bool TweenState::targets(const GameObject* object) const {
  if (!object) return false;
  return (target.wasSet() && target.get() == object) ||
         (extraTarget.wasSet() && extraTarget.get() == object);
}

TweenState& TweenState::root() {
  TweenState* t = this;
  while (t->parent) t = t->parent;
  return *t;
}

void TweenState::call(const std::function<void()>& fn) {
  if (!fn) return;
  std::function<void()> copy = fn;  // the callback may replace itself through the handle
  copy();
}

void TweenState::tick(float dt) {
  if (killed_ || !playing || !(dt > 0)) return;
  if (!targetsAlive()) {
    kill();
    return;
  }
  double step = dt;
  if (delayElapsed_ < delay) {
    delayElapsed_ += dt;
    if (delayElapsed_ < delay) return;
    // The overshoot is played at once: with a delay of 0.5 and frames of 0.2, the third frame
    // moves the tween by 0.1.
    step = delayElapsed_ - delay;
  }
  goTo(position_ + step, true, false);
  if (completeRequested_ && !killed_) complete();
  if (atEnd_) kill();
}

void TweenState::complete() {
  if (killed_) return;
  if (busy_ > 0) {
    // The call came from inside goTo; tick completes the tween once that move has returned.
    completeRequested_ = true;
    return;
  }
  completeRequested_ = false;
  if (!targetsAlive()) {
    kill();
    return;
  }
  if (!atEnd_) {
    // An endless tween gets a finite end first: at position 5 with 2-second loops, loops becomes 3
    // and the end is 6.
    if (loopCount() < 0) loops = static_cast<int>(loopsDone(position_, false) + 1);
    goTo(fullDuration(), true, false);
  }
  kill();
}

void TweenState::goTo(double to, bool forward, bool silent) {
  if (killed_) return;
  if (!started_) {
    if (!startup()) {
      // A nested tween that cannot start ends the outermost sequence too.
      root().kill();
      return;
    }
    started_ = true;
  }
  const double full = fullDuration();
  const double from = position_;
  const bool fromEnd = atEnd_;
  position_ = std::clamp(to, 0.0, full);
  // With no length, position 0 is both start and end, so the direction decides.
  atEnd_ = position_ >= full && (full > 0 || forward);

  BusyScope busy(busy_);
  evaluate(from, fromEnd, forward, silent);
  if (silent || killed_) return;
  call(onUpdate);
  if (forward) {
    // One long frame can pass several loops: going from 1 to 5 with 2-second loops calls
    // onStepComplete twice.
    int64_t steps = loopsDone(position_, atEnd_) - loopsDone(from, fromEnd);
    for (; steps > 0 && !killed_; --steps) call(onStepComplete);
  }
  if (atEnd_ && !fromEnd && !killed_) call(onComplete);
}

void LeafTween::evaluate(double, bool, bool, bool) {
  auto [loop, local] = locate(position(), atEnd());
  double progress = duration_ > 0 ? local / duration_ : (atEnd() ? 1.0 : 0.0);
  // Odd Yoyo loops mirror the time before easing, so two loops end at the start value.
  bool backwards = loopType == LoopType::Yoyo && loop % 2 != 0;
  float t = static_cast<float>(backwards ? 1 - progress : progress);
  apply(eng::ease(ease, t), loopType == LoopType::Incremental ? static_cast<double>(loop) : 0.0);
}

}  // namespace eng::detail
