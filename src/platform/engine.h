#pragma once
// The engine: one instance runs the game. It owns the clock, input, the scenes and their
// lifecycle, delayed calls and routines, and any services (physics, rendering, audio,
// tweens) that ask to run at a point of the frame.
//
// One frame (step):
//   begin-frame hooks (scripted input)  -> input hooks (input events applied)
//   start steps of new components
//   for each due physics step: fixedUpdate, fixed-step hooks (physics)
//   update -> delayed calls -> routines -> after-update hooks (tweens)
//   lateUpdate -> render hooks
//   destruction of what was destroyed -> pending scene swap -> end-frame hooks
//
// Delayed work -- delayed calls, routines and tweens -- follows one owner rule
// (time/owner_rule.h). Work may have an owner: the component that started it (invoke,
// startRoutine) or the object a tween animates or is tied to (setTarget).
//   owner active      the work runs
//   owner inactive    (a component disabled, or its object inactive in the hierarchy) the
//                     work waits where it is and its clock stands still, unless it was
//                     started to run while inactive (WhileInactive::Run, setRunWhileInactive)
//   owner destroyed   (its destruction asked) the work is dropped without running
// Work without an owner always runs. So a lambda that captures `this` of its owner never
// runs after the owner is gone.

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/engine_service.h"
#include "platform/time/time.h"

namespace eng {

// Include the header of what you reach through the engine (scene/world.h, time/scheduler.h,
// time/routine.h): this one stays small, for the many files that only need Engine::get().
class World;
class Scheduler;
class RoutineRunner;

class Engine {
 public:
  enum class Phase { BeginFrame, Input, FixedStep, AfterUpdate, Render, EndFrame };

  /// Becomes the current engine until it is destroyed.
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The current engine. Calling it with none is a programming error (aborts).
  static Engine& get();
  static bool exists();

  TimeState& time() { return time_; }
  World& world() { return *world_; }
  Scheduler& scheduler() { return *scheduler_; }
  RoutineRunner& routines() { return *routines_; }

  /// Runs one frame that lasted `realDeltaSeconds`.
  void step(double realDeltaSeconds);

  /// Adds a function to run at `phase` of every frame; hooks of a phase run in the order of
  /// `order`, then of adding. Returns an id for removeHook.
  int addHook(Phase phase, std::function<void()> fn, int order = 0);
  void removeHook(int id);

  template <class T>
  T& service() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) return static_cast<T&>(*it->second);
    auto s = std::make_unique<T>(*this);
    T& ref = *s;
    services_.emplace(std::type_index(typeid(T)), s.get());
    serviceOrder_.push_back(std::move(s));
    return ref;
  }
  template <class T>
  T* findService() {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  /// Frames per second the window's loop aims for (it sleeps out the rest of a frame);
  /// 0 runs as fast as the display allows. Headless runs ignore it.
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps < 0 ? 0 : fps; }

  /// Asks the frame loop to stop with this exit code.
  void requestQuit(int exitCode = 0);
  bool quitRequested() const { return quit_; }
  int exitCode() const { return exitCode_; }

 private:
  struct Hook {
    int id;
    Phase phase;
    int order;
    std::function<void()> fn;
  };
  void runHooks(Phase phase);

  Engine* previous_ = nullptr;
  TimeState time_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<RoutineRunner> routines_;
  std::unique_ptr<World> world_;
  std::vector<Hook> hooks_;
  int nextHook_ = 1;
  std::map<std::type_index, EngineService*> services_;
  std::vector<std::unique_ptr<EngineService>> serviceOrder_;
  int targetFrameRate_ = 60;
  bool quit_ = false;
  int exitCode_ = 0;
};

}  // namespace eng
