/*
 * Implements the handles that game code uses to set up and steer tweens and sequences. A handle
 * holds only a weak reference, so each call first looks up the state; once that is gone or killed,
 * setters do nothing and queries return zero or false. Settings that a surrounding sequence
 * depends on are refused for nested tweens. The sequence builders check that the timeline may
 * still change, then pass the work to SequenceState. Setters and builders return the handle
 * itself, so calls can be chained.
 */
#include "platform/tween/tween.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/tween/sequence_state.h"
#include "platform/tween/tween_state.h"

namespace eng {

template <class Self>
std::shared_ptr<detail::TweenState> TweenControl<Self>::live() const {
  // A killed state may still be held elsewhere, so a successful lock is not enough. The returned
  // pointer keeps the state alive while the caller works on it.
  std::shared_ptr<detail::TweenState> s = state_.lock();
  return s && !s->killed() ? s : nullptr;
}

// For calls that make no sense on a nested tween: its sequence counted its delay and loops into
// its own length when it was added, and drives its time. A dead tween gives null silently, a
// nested one with a warning.
template <class Self>
std::shared_ptr<detail::TweenState> TweenControl<Self>::liveTopLevel(const char* what) const {
  std::shared_ptr<detail::TweenState> s = live();
  if (s && s->parent) {
    Log::warning("tween: ", what, " of a tween in a sequence is the sequence's; ignored");
    return nullptr;
  }
  return s;
}

template <class Self>
Self& TweenControl<Self>::setEase(Ease ease) {
  // Open to nested tweens too, as the curve does not alter how long the tween lasts.
  if (auto s = live()) s->ease = ease;
  return self();
}

template <class Self>
Self& TweenControl<Self>::setDelay(float seconds) {
  if (auto s = liveTopLevel("the delay")) s->delay = std::max(0.0f, seconds);
  return self();
}

template <class Self>
Self& TweenControl<Self>::setLoops(int loops, LoopType type) {
  if (auto s = liveTopLevel("the loops")) {
    // Any negative count becomes -1, which loops forever, and 0 becomes 1: a tween plays at least
    // once.
    s->loops = loops < 0 ? -1 : std::max(1, loops);
    s->loopType = type;
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::setRelative(bool relative) {
  if (auto s = live()) s->relative = relative;
  return self();
}

template <class Self>
Self& TweenControl<Self>::setRealTime(bool realTime) {
  if (auto s = liveTopLevel("the time mode"))
    s->timeMode = realTime ? TimeMode::Real : TimeMode::Scaled;
  return self();
}

template <class Self>
Self& TweenControl<Self>::setTarget(GameObject* object) {
  if (auto s = live()) s->extraTarget = object;
  return self();
}

template <class Self>
Self& TweenControl<Self>::setRunWhileInactive(bool run) {
  if (auto s = liveTopLevel("running while inactive"))
    s->whileInactive = run ? WhileInactive::Run : WhileInactive::Pause;
  return self();
}

template <class Self>
Self& TweenControl<Self>::onComplete(std::function<void()> fn) {
  // There is one slot per event, so a second call replaces the earlier function.
  if (auto s = live()) s->onComplete = std::move(fn);
  return self();
}

template <class Self>
Self& TweenControl<Self>::onUpdate(std::function<void()> fn) {
  if (auto s = live()) s->onUpdate = std::move(fn);
  return self();
}

template <class Self>
Self& TweenControl<Self>::onStepComplete(std::function<void()> fn) {
  if (auto s = live()) s->onStepComplete = std::move(fn);
  return self();
}

template <class Self>
void TweenControl<Self>::kill(bool complete) {
  if (auto s = liveTopLevel("kill")) {
    if (complete)
      s->complete();
    else
      s->kill();
  }
}

template <class Self>
void TweenControl<Self>::complete() {
  if (auto s = liveTopLevel("complete")) s->complete();
}

template <class Self>
void TweenControl<Self>::pause() {
  if (auto s = liveTopLevel("pause")) s->playing = false;
}

template <class Self>
void TweenControl<Self>::play() {
  if (auto s = liveTopLevel("play")) s->playing = true;
}

template <class Self>
bool TweenControl<Self>::isActive() const {
  return live() != nullptr;
}

template <class Self>
bool TweenControl<Self>::isPlaying() const {
  auto s = live();
  if (!s) return false;
  // Pause and play reach only the outermost sequence, so its flag decides for everything nested in
  // it.
  const detail::TweenState* t = s.get();
  while (t->parent) t = t->parent;
  return t->playing;
}

template <class Self>
float TweenControl<Self>::elapsed(bool includeLoops) const {
  auto s = live();
  if (!s) return 0;
  // Three loops of 2 s at position 5 give 5 with loops included, and 1 without.
  double p = includeLoops ? s->position() : s->locate(s->position(), s->atEnd()).second;
  return static_cast<float>(p);
}

template <class Self>
float TweenControl<Self>::duration(bool includeLoops) const {
  auto s = live();
  if (!s) return 0;
  // The delay is in neither value; SequenceState::insert adds it separately.
  return static_cast<float>(includeLoops ? s->fullDuration() : s->loopDuration());
}

template <class Self>
int TweenControl<Self>::completedLoops() const {
  auto s = live();
  return s ? static_cast<int>(s->loopsDone(s->position(), s->atEnd())) : 0;
}

// The member templates are defined in this source file, so other files can link against them only
// for the types instantiated here. A new kind of handle needs its own line.
template class TweenControl<Tween>;
template class TweenControl<Sequence>;

// Sequence ------------------------------------------------------------------------------

detail::SequenceState* Sequence::editable() const {
  auto s = live();
  // The constructor accepts nothing but a SequenceState, which the cast relies on. The returned
  // pointer does not own the state, so callers use it at once and do not keep it.
  auto* seq = static_cast<detail::SequenceState*>(s.get());
  if (!seq) return nullptr;
  if (!seq->editable()) {
    Log::warning("tween: a sequence cannot change once it has started or been nested");
    return nullptr;
  }
  return seq;
}

Sequence::Sequence(const std::shared_ptr<detail::SequenceState>& state)
    : TweenControl(std::weak_ptr<detail::TweenState>(state)) {}

Sequence& Sequence::place(double at, const Tween& tween) {
  // A tween that no longer exists arrives as null, which insert refuses with a warning.
  if (detail::SequenceState* seq = editable()) seq->insert(at, tween.state_.lock());
  return *this;
}

Sequence& Sequence::append(const Tween& tween) {
  detail::SequenceState* seq = editable();
  // When the sequence is locked, the chain goes on without reaching place, so the warning is
  // logged once.
  return seq ? place(seq->end(), tween) : *this;
}

Sequence& Sequence::join(const Tween& tween) {
  detail::SequenceState* seq = editable();
  // After appending tweens of 1 s and 2 s, a join starts at 1, beside the second. An insert or a
  // callback also counts as the item added last.
  return seq ? place(seq->lastStart(), tween) : *this;
}

Sequence& Sequence::insert(float seconds, const Tween& tween) {
  return place(seconds, tween);
}

Sequence& Sequence::appendInterval(float seconds) {
  if (detail::SequenceState* seq = editable()) seq->appendInterval(seconds);
  return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
  if (detail::SequenceState* seq = editable()) seq->prependInterval(seconds);
  return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
  // A callback at the end adds no length, so the next append starts at the same time.
  if (detail::SequenceState* seq = editable()) seq->insertCallback(seq->end(), std::move(fn));
  return *this;
}

Sequence& Sequence::insertCallback(float seconds, std::function<void()> fn) {
  // A time past the current end stretches the sequence up to the callback; a negative one becomes
  // 0.
  if (detail::SequenceState* seq = editable()) seq->insertCallback(seconds, std::move(fn));
  return *this;
}

}  // namespace eng
