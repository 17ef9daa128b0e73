/*
 * Runs coroutines as entries that are resumed once their wait is over. startEntry() runs a routine
 * at once up to its first suspension; awaiters record in the promise what it waits for, and run()
 * tests that each frame and resumes what is due. An awaited routine becomes an entry of its own,
 * linked to its parent by id. Finished entries stay in the list, marked done, until the end of
 * run(), and a coroutine is not destroyed while it is executing: a stop then only sets a flag.
 */
#include "platform/time/routine.h"

#include "platform/base/log.h"
#include "platform/engine.h"

namespace eng {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();  // never started
}

// The child inherits the parent's owner and inactive rule, so both pause and end together. It runs
// here, inside the parent's own resume; returning false lets the parent go on in the same frame.
bool Routine::await_suspend(Handle parent) {
  RoutineRunner& runner = Engine::get().routines();
  const RoutineRunner::Entry* pe = runner.find(parent.promise().self);
  ObjectId owner = pe ? pe->owner : ObjectId{};
  WhileInactive whileInactive = pe ? pe->whileInactive : WhileInactive::Pause;
  uint64_t child = runner.startEntry(release(), owner, whileInactive);
  const RoutineRunner::Entry* ce = runner.find(child);
  if (!ce || ce->done) return false;  // finished at once: go on without waiting
  parent.promise().wait = Wait::Child;
  parent.promise().child = child;
  return true;
}

// Turns a duration into a fixed deadline on the chosen clock: waiting 1.5 seconds at time 12 sets
// until to 13.5. The awaiter owns the predicate pointer, so it is deleted once its content has
// moved to the promise.
void WaitAwaiter::await_suspend(Routine::Handle h) {
  Routine::promise_type& p = h.promise();
  p.wait = wait;
  if (predicate) {
    p.predicate = std::move(*predicate);
    delete predicate;
    predicate = nullptr;
  } else {
    p.predicate = nullptr;
  }
  if (wait == Routine::Wait::Scaled) p.until = Time::now(TimeMode::Scaled) + seconds;
  if (wait == Routine::Wait::Real) p.until = Time::now(TimeMode::Real) + seconds;
}

// Destroys the coroutines directly, without finish(): a waiting child has its own entry and is
// reached by the same loop.
RoutineRunner::~RoutineRunner() {
  for (auto& e : entries_)
    if (!e->done && e->h) e->h.destroy();
}

RoutineHandle RoutineRunner::start(Routine routine, ObjectId owner, WhileInactive whileInactive) {
  if (!routine.valid()) return {};
  return {startEntry(routine.release(), owner, whileInactive)};
}

uint64_t RoutineRunner::startEntry(Routine::Handle h, ObjectId owner, WhileInactive whileInactive) {
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->h = h;
  e->owner = owner;
  e->whileInactive = whileInactive;
  h.promise().self = e->id;
  // The reference stays valid although resume() may start more routines and grow entries_, since
  // the vector holds pointers to the entries.
  Entry& ref = *e;
  entries_.push_back(std::move(e));
  resume(ref);
  return ref.id;
}

RoutineRunner::Entry* RoutineRunner::find(uint64_t id) {
  for (auto& e : entries_)
    if (e->id == id) return e.get();
  return nullptr;
}

const RoutineRunner::Entry* RoutineRunner::find(uint64_t id) const {
  for (const auto& e : entries_)
    if (e->id == id) return e.get();
  return nullptr;
}

void RoutineRunner::resume(Entry& e) {
  e.running = true;
  e.h.resume();
  e.running = false;
  // Keeps due() from resuming the routine again this frame. One started during run() is appended
  // and reached by the same loop, yet waits for the next frame.
  e.lastYieldFrame = Time::frameCount();
  // Carries out a stop that arrived while the routine was executing.
  if (e.h.done() || e.stopRequested) finish(e);
}

void RoutineRunner::finish(Entry& e) {
  if (e.done) return;
  Routine::promise_type& p = e.h.promise();
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& ex) {
      Log::error("routine failed: ", ex.what());
    } catch (...) {
      Log::error("routine failed");
    }
  }
  // Read before destroy(), which frees the promise along with the coroutine.
  uint64_t child = p.wait == Routine::Wait::Child ? p.child : 0;
  // Set before destroy(), so a destructor in the coroutine that calls stop() on this routine finds
  // it done and returns.
  e.done = true;
  e.h.destroy();
  e.h = nullptr;
  // A routine that ends while it waits for another takes that one along.
  if (!e.stopRequested) return;
  if (Entry* c = find(child)) {
    if (c->running) {
      // Happens when a child stops its waiting parent: the child is still executing, so its own
      // resume() finishes it later.
      c->stopRequested = true;
    } else {
      c->stopRequested = true;
      finish(*c);
    }
  }
}

void RoutineRunner::stop(RoutineHandle handle) {
  Entry* e = find(handle.id);
  if (!e || e->done) return;
  e->stopRequested = true;
  if (!e->running) finish(*e);
}

void RoutineRunner::stopOwnedBy(ObjectId owner) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    // A null owner matches nothing, so routines without an owner are left alone.
    if (e.done || owner.isNull() || !(e.owner == owner)) continue;
    e.stopRequested = true;
    if (!e.running) finish(e);
  }
}

bool RoutineRunner::isRunning(RoutineHandle handle) const {
  const Entry* e = find(handle.id);
  return e && !e->done;
}

size_t RoutineRunner::count() const {
  size_t n = 0;
  for (const auto& e : entries_)
    if (!e->done) ++n;
  return n;
}

bool RoutineRunner::due(const Entry& e, const TimeState& time) const {
  if (e.lastYieldFrame == time.frameCount) return false;  // never twice in one frame
  const Routine::promise_type& p = e.h.promise();
  switch (p.wait) {
    case Routine::Wait::None:
    case Routine::Wait::Frame:
      return true;
    case Routine::Wait::Scaled:
      // The small margin absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999 in
      // double, which still meets a deadline of 1.
      return time.time + 1e-9 >= p.until;
    case Routine::Wait::Real:
      return time.unscaledTime + 1e-9 >= p.until;
    case Routine::Wait::Until:
      return p.predicate && p.predicate();
    case Routine::Wait::Child: {
      const Entry* c = find(p.child);
      // A missing child has finished and been dropped from the list. The parent goes on however
      // the child ended, also after a failure or a stop.
      return !c || c->done;
    }
  }
  return true;
}

void RoutineRunner::run(const TimeState& time) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.done || e.running) continue;
    OwnerState state = ownerState(e.owner, e.whileInactive);
    if (state == OwnerState::Gone) {
      e.stopRequested = true;
      finish(e);
      continue;
    }
    if (state == OwnerState::Paused) {
      // The clock of a timed wait stands still; other waits are not looked at.
      Routine::promise_type& p = e.h.promise();
      // Moves the deadline along with the clock, so the remaining time is kept: 13.5 becomes 13.52
      // after a paused frame of 0.02.
      if (p.wait == Routine::Wait::Scaled) p.until += time.deltaTime;
      if (p.wait == Routine::Wait::Real) p.until += time.unscaledDeltaTime;
      continue;
    }
    bool isDue;
    try {
      isDue = due(e, time);
    } catch (const std::exception& ex) {
      Log::error("routine condition failed: ", ex.what());
      // Ends the routine as a stop would, so that a throwing predicate is not asked again every
      // frame.
      e.stopRequested = true;
      finish(e);
      continue;
    }
    if (isDue) resume(e);
  }
  // Drop finished entries; ones started during this run stay in order.
  size_t w = 0;
  for (size_t r = 0; r < entries_.size(); ++r) {
    if (!entries_[r]->done || entries_[r]->running) entries_[w++] = std::move(entries_[r]);
  }
  entries_.resize(w);
}

}  // namespace eng
