// `douse --bench particles [frames]`: the cost of a rain of 300 live particles (world space,
// gravity, colour and size over lifetime) per frame: the simulation step alone, and the
// step with drawing into the headless 720 x 1280 software target; then the step again with
// collision on, the lower half of the rain falling onto a box collider.

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/app/bench.h"
#include "platform/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"

namespace eng {
namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

int benchParticles(BenchContext& ctx) {
  int frames = 600;
  if (!ctx.args.empty()) frames = std::max(1, std::atoi(ctx.args[0].c_str()));
  Engine engine;
  Screen::setSize(720, 1280);
  Renderer& renderer = Renderer::get();
  if (!renderer.useHeadless(720, 1280)) return 1;
  GameObject* cam = GameObject::create("Camera");
  cam->setTag("MainCamera");
  cam->addComponent<Camera>();

  GameObject* o = GameObject::create("Rain");
  o->setActive(false);
  auto* ps = o->addComponent<ParticleSystem>();
  ps->seed = 1;
  ps->shape = ParticleShape::Edge;
  ps->edgeLength = 7;
  ps->simulationSpace = ParticleSpace::World;
  ps->rateOverTime = 300;  // with 1 s lives: 300 out at once
  ps->startLifetime = 1;
  ps->startSpeed = FloatRange(-2, -1);
  ps->startSize = FloatRange(0.05f, 0.15f);
  ps->startColor = ColorRange(Color(0.6f, 0.8f, 1, 0.9f), Color(0.3f, 0.5f, 1, 0.9f));
  ps->gravityModifier = 1;
  ps->colorOverLifetime.keys = {{0, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}};
  ps->sizeOverLifetime.keys = {{0, 1}, {1, 0.5f}};
  ps->maxParticles = 1000;
  o->transform().setPosition({0, 6, 0});
  o->setActive(true);
  for (int i = 0; i < 120; ++i) engine.step(1.0 / 60.0);  // filled up, caches warm

  using Clock = std::chrono::steady_clock;
  std::vector<double> stepUs, drawMs;
  for (int f = 0; f < frames; ++f) {
    auto a = Clock::now();
    ps->simulate(1.0f / 60.0f);
    auto b = Clock::now();
    renderer.drawFrame();
    SDL_RenderFlush(renderer.sdl());
    auto c = Clock::now();
    stepUs.push_back(std::chrono::duration<double, std::micro>(b - a).count());
    drawMs.push_back(std::chrono::duration<double, std::milli>(c - b).count());
  }
  int live = ps->particleCount();

  GameObject* ground = GameObject::create("Ground");
  ground->transform().setPosition({0, -3, 0});
  ground->addComponent<BoxCollider2D>()->setSize({8, 6});
  ps->collision = true;
  for (int i = 0; i < 120; ++i) engine.step(1.0 / 60.0);
  std::vector<double> collideUs;
  for (int f = 0; f < frames; ++f) {
    auto a = Clock::now();
    ps->simulate(1.0f / 60.0f);
    collideUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
  }
  ctx.out << "frames=" << frames << " particles=" << live << " step_us_per_frame=" << median(stepUs)
          << " draw_ms_per_frame=" << median(drawMs) << " draw_calls=" << renderer.lastDrawCalls()
          << " colliding_particles=" << ps->particleCount()
          << " collide_step_us_per_frame=" << median(collideUs) << "\n";
  return 0;
}

}  // namespace

ENG_BENCH("particles", "300 live particles: the simulation step and the headless draw per frame",
          benchParticles);

}  // namespace eng
