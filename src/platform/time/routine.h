#pragma once
// Routines: functions that wait and continue, written as C++ coroutines.
//
//   eng::Routine FailToTry::countdown() {
//     txt->setText("3");
//     co_await eng::waitSeconds(1);   // scaled game time
//     ...
//     co_await eng::waitRealSeconds(0.1f);
//     co_await eng::nextFrame();
//     co_await eng::waitUntil([&] { return done; });
//     co_await otherRoutine();         // runs it and waits until it ends
//   }
//
// A routine is started by a component (Component::startRoutine) or without an owner
// (RoutineRunner::start); it runs at once up to its first wait and is resumed after the
// frame's updates. An owned routine follows the owner rule (owner_rule.h): while its owner
// is inactive it waits where it is, the clock of a timed wait stopped (unless it runs
// while inactive), and it ends when its owner is destroyed. A routine awaited by another
// one has the same owner.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/base/object.h"
#include "platform/time/coro.h"
#include "platform/time/owner_rule.h"
#include "platform/time/time.h"

namespace eng {

struct RoutineHandle {
  uint64_t id = 0;
  bool isNull() const { return id == 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  enum class Wait { None, Frame, Scaled, Real, Until, Child };

  struct promise_type {
    Wait wait = Wait::None;
    double until = 0;
    std::function<bool()> predicate;
    uint64_t child = 0;  // runner id of the routine being awaited
    uint64_t self = 0;   // runner id of this routine
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  ~Routine();
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  bool valid() const { return static_cast<bool>(h_); }
  /// Hands the coroutine frame over (to the runner).
  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

  // Awaiting a routine inside another one runs it and waits for its end.
  bool await_ready() const noexcept { return !h_; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

/// Awaitable waits. Each records what the routine waits for in its promise.
// g++ 12 may destroy the temporaries of a co_await expression twice. The awaiter is kept
// trivially destructible for that reason (the condition travels through a plain pointer
// into the promise), and callers should not build lambdas with captures that own things
// (shared_ptr, strings) inside the co_await expression: name them first.
//   auto done = [&] { return finished; };
//   co_await eng::waitUntil(done);
struct WaitAwaiter {
  Routine::Wait wait;
  double seconds = 0;
  std::function<bool()>* predicate = nullptr;  // handed to the promise in await_suspend
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

static_assert(std::is_trivially_destructible_v<WaitAwaiter>);

/// Waits `seconds` of scaled game time (frozen while the time scale is 0).
inline WaitAwaiter waitSeconds(float seconds) {
  return {Routine::Wait::Scaled, seconds, nullptr};
}
/// Waits `seconds` of real time.
inline WaitAwaiter waitRealSeconds(float seconds) {
  return {Routine::Wait::Real, seconds, nullptr};
}
inline WaitAwaiter waitFor(float seconds, TimeMode mode) {
  return mode == TimeMode::Scaled ? waitSeconds(seconds) : waitRealSeconds(seconds);
}
/// Continues in the next frame.
inline WaitAwaiter nextFrame() {
  return {Routine::Wait::Frame, 0, nullptr};
}
/// Continues in the first frame (from the next one on) in which `predicate` is true.
inline WaitAwaiter waitUntil(std::function<bool()> predicate) {
  return {Routine::Wait::Until, 0, new std::function<bool()>(std::move(predicate))};
}

/// Runs the routines of one engine.
class RoutineRunner {
 public:
  RoutineRunner() = default;
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  /// Starts a routine; with an owner it follows the owner rule.
  RoutineHandle start(Routine routine, ObjectId owner = {},
                      WhileInactive whileInactive = WhileInactive::Pause);
  void stop(RoutineHandle handle);
  void stopOwnedBy(ObjectId owner);
  bool isRunning(RoutineHandle handle) const;
  size_t count() const;

  /// Resumes every routine whose wait is over.
  void run(const TimeState& time);

 private:
  friend class Routine;
  struct Entry {
    uint64_t id = 0;
    Routine::Handle h;
    ObjectId owner;
    WhileInactive whileInactive = WhileInactive::Pause;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
    uint64_t lastYieldFrame = 0;
  };
  Entry* find(uint64_t id);
  const Entry* find(uint64_t id) const;
  uint64_t startEntry(Routine::Handle h, ObjectId owner, WhileInactive whileInactive);
  void resume(Entry& e);
  void finish(Entry& e);
  bool due(const Entry& e, const TimeState& time) const;

  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t nextId_ = 1;
  uint64_t frame_ = 0;
};

}  // namespace eng
