/*
 * Builds, steps and tears down the parts of a running program in a fixed order. Engines nest: a
 * new one becomes current and puts the previous one back when it goes, so they must be destroyed
 * in reverse order of construction. Hooks sit in one list sorted by phase and order, and a step
 * runs those of each phase between the passes of the world, the scheduler and the routines.
 */
#include "platform/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/time/routine.h"
#include "platform/time/scheduler.h"

namespace eng {
namespace {
Engine*& currentSlot() {
  static Engine* current = nullptr;
  return current;
}
}  // namespace

Engine::Engine()
    : previous_(currentSlot()),
      scheduler_(std::make_unique<Scheduler>()),
      routines_(std::make_unique<RoutineRunner>()) {
  // Set before the world is built, so code run by its constructor can already call get().
  currentSlot() = this;
  world_ = std::make_unique<World>();
}

Engine::~Engine() {
  world_->destroyAll();
  // Services go in reverse order of creation: later ones may use earlier ones.
  while (!serviceOrder_.empty()) {
    EngineService* s = serviceOrder_.back().get();
    // The entry goes before the service does, so findService gives null rather than a dying object
    // during its destructor.
    for (auto it = services_.begin(); it != services_.end(); ++it) {
      if (it->second == s) {
        services_.erase(it);
        break;
      }
    }
    serviceOrder_.pop_back();
  }
  world_.reset();
  currentSlot() = previous_;
}

Engine& Engine::get() {
  Engine* e = currentSlot();
  if (!e) {
    std::fprintf(stderr, "no engine is running\n");
    std::abort();
  }
  return *e;
}

bool Engine::exists() {
  return currentSlot() != nullptr;
}

int Engine::addHook(Phase phase, std::function<void()> fn, int order) {
  int id = nextHook_++;
  Hook h{id, phase, order, std::move(fn)};
  // upper_bound places a hook after those of equal order: with 0, 0, 5 in a phase, a new 0 becomes
  // third.
  auto pos = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const Hook& a, const Hook& b) {
    return a.phase < b.phase || (a.phase == b.phase && a.order < b.order);
  });
  hooks_.insert(pos, std::move(h));
  return id;
}

void Engine::removeHook(int id) {
  hooks_.erase(
      std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
      hooks_.end());
}

void Engine::runHooks(Phase phase) {
  // A copy: hooks may add or remove hooks.
  std::vector<Hook> run;
  // A hook removed by an earlier one still runs this time, so what it captured must live until the
  // phase ends; an added one waits for the next run.
  for (const Hook& h : hooks_)
    if (h.phase == phase) run.push_back(h);
  for (const Hook& h : run) {
    try {
      h.fn();
    } catch (const std::exception& e) {
      Log::error("engine hook failed: ", e.what());
    } catch (...) {
      Log::error("engine hook failed");
    }
  }
}

void Engine::requestQuit(int exitCode) {
  // The first request fixes the code: requestQuit(3) then requestQuit(0) leaves 3.
  if (!quit_) exitCode_ = exitCode;
  quit_ = true;
}

void Engine::step(double realDeltaSeconds) {
  time_.beginFrame(realDeltaSeconds);
  runHooks(Phase::BeginFrame);
  runHooks(Phase::Input);
  world_->runPendingStarts();
  while (time_.takeFixedStep()) {
    time_.inFixedStep = true;
    world_->runFixedUpdate();
    runHooks(Phase::FixedStep);
    time_.inFixedStep = false;
  }
  world_->runUpdate();
  scheduler_->run(time_);
  routines_->run(time_);
  runHooks(Phase::AfterUpdate);
  world_->runLateUpdate();
  runHooks(Phase::Render);
  world_->endFrame();
  runHooks(Phase::EndFrame);
}

}  // namespace eng
