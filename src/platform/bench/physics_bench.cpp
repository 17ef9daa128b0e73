// `douse --bench physics [steps] [sleep|nosleep] [listeners]`: the standard physics scene
// (10 ragdolls, 300 loose bodies; see /work/shared/bench/README.md) loaded from
// Scenes/BenchPhysics and stepped through whole engine frames, so the figures include the
// transform sync and the report dispatch. With `listeners` every dynamic body also carries a
// component that hears every collision, which makes the engine build and deliver each
// report. Prints one key=value line like the raw Box2D program does.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/app/bench.h"
#include "platform/engine.h"
#include "platform/physics/physics_listener.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/world.h"

namespace eng {
namespace {

class BenchContactCounter : public Component, public PhysicsListener {
 public:
  static inline long long reports = 0;
  static inline double impulse = 0;
  void onCollisionEnter2D(const Collision2D& c) override { note(c); }
  void onCollisionStay2D(const Collision2D& c) override { note(c); }
  void onCollisionExit2D(const Collision2D&) override { ++reports; }

 private:
  static void note(const Collision2D& c) {
    ++reports;
    for (const ContactPoint2D& p : c.contacts) impulse += p.normalImpulse;
  }
};

void collectBodies(GameObject* o, std::vector<Rigidbody2D*>& out) {
  for (Rigidbody2D* rb : o->getComponents<Rigidbody2D>()) out.push_back(rb);
  for (GameObject* c : o->children()) collectBodies(c, out);
}

int benchPhysics(BenchContext& ctx) {
  int steps = 1800;
  bool sleep = true, listeners = false;
  for (const std::string& a : ctx.args) {
    if (a == "nosleep")
      sleep = false;
    else if (a == "sleep")
      sleep = true;
    else if (a == "listeners")
      listeners = true;
    else
      steps = std::max(1, std::atoi(a.c_str()));
  }

  Engine engine;
  PhysicsWorld& physics = PhysicsWorld::get();
  physics.setSleepingAllowed(sleep);
  try {
    engine.world().setPendingScene(SceneBuilder::buildScene("BenchPhysics"));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench physics: %s\n", e.what());
    return 1;
  }
  engine.world().endFrame();

  std::vector<Rigidbody2D*> bodies;
  for (GameObject* r : engine.world().activeScene().roots()) collectBodies(r, bodies);
  std::vector<Rigidbody2D*> dynamic;
  for (Rigidbody2D* rb : bodies)
    if (rb->bodyType() == RigidbodyType2D::Dynamic) dynamic.push_back(rb);
  if (listeners)
    for (Rigidbody2D* rb : dynamic) rb->gameObject()->addComponent<BenchContactCounter>();

  using clk = std::chrono::steady_clock;
  double first300 = 0, maxStep = 0;
  uint64_t stepsBefore = physics.stepCount();
  double box2dBefore = physics.box2dMilliseconds();
  auto t0 = clk::now();
  for (int s = 0; s < steps; ++s) {
    auto a = clk::now();
    engine.step(1.0 / 60.0);
    double ms = std::chrono::duration<double, std::milli>(clk::now() - a).count();
    if (ms > maxStep) maxStep = ms;
    if (s == 299) first300 = std::chrono::duration<double, std::milli>(clk::now() - t0).count();
  }
  double total = std::chrono::duration<double, std::milli>(clk::now() - t0).count();
  uint64_t stepped = physics.stepCount() - stepsBefore;
  double box2d = physics.box2dMilliseconds() - box2dBefore;

  // Read back through the objects: the checksum also proves the transforms were synced.
  double sumY = 0;
  int awake = 0;
  for (Rigidbody2D* rb : dynamic) {
    sumY += rb->transform().position().y;
    awake += rb->isAwake();
  }
  char line[512];
  std::snprintf(line, sizeof line,
                "impl=douse sleep=%s bodies=%zu joints=%d steps=%llu total_ms=%.2f "
                "ms_per_step=%.4f steps_per_s=%.0f first300_ms=%.2f max_step_ms=%.3f "
                "checksum=%.4f awake=%d contacts=%d box2d_ms=%.2f engine_ms=%.2f",
                sleep ? "on" : "off", dynamic.size(), physics.jointCount(),
                static_cast<unsigned long long>(stepped), total, stepped ? total / stepped : 0.0,
                total > 0 ? stepped * 1000.0 / total : 0.0, first300, maxStep, sumY, awake,
                physics.contactCount(), box2d, total - box2d);
  ctx.out << line;
  if (listeners) {
    ctx.out << " reports=" << BenchContactCounter::reports
            << " impulse_sum=" << BenchContactCounter::impulse;
  }
  ctx.out << "\n";
  return static_cast<int>(stepped) == steps ? 0 : 1;
}

}  // namespace

ENG_BENCH("physics", "the standard physics scene (410 bodies, 100 joints) for 1800 steps",
          benchPhysics);

}  // namespace eng
