// `douse --bench render`, the game's cases: frames of real scenes with the shipped art (Home
// as a first start shows it, with the daily-reward dialog open, and a level), each next to
// a bare SDL loop issuing the same pictures. The bare loop replays one recorded frame as the
// plain SDL calls that draw it (axis-aligned textured quads as rectangle copies), frame for
// frame in turn with the game's, in the same software renderer; and the same replay of only
// what the game issues of it (less what later opaque draws cover), which shows the cost of
// the game's own frame work. The game's frame with reference drawing (every picture the
// straightforward way) is timed in turn too.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "game/game.h"
#include "platform/app/bench.h"
#include "platform/audio/audio.h"
#include "platform/data/paths.h"
#include "platform/data/prefs_store.h"
#include "platform/engine.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace douse {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point a) {
  return std::chrono::duration<double, std::milli>(Clock::now() - a).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

std::vector<uint32_t> readPixels(SDL_Renderer* sdl) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl, &w, &h);
  std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0)
    px.clear();
  return px;
}

// Within 2 of 255 on each colour channel: rounding, not a different picture.
bool near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16}) {
    int d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
    if (d > 2 || d < -2) return false;
  }
  return true;
}

struct SceneCase {
  const char* name;
  const char* scene;
  int warmupFrames;  // until opening animations have settled
};

int runCase(eng::BenchContext& ctx, const SceneCase& c, int frames) {
  // A first start: a fresh progress store, as a new player has.
  std::filesystem::path data = ctx.scratchDir / (std::string("data-") + c.name);
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  eng::Paths::setDataDir(data);
  eng::PrefsStore::setShared(eng::PrefsStore::open(data / "progress.db"));
  eng::Audio::setSilent(true);
  int rc = 0;
  {
    eng::Engine engine;
    eng::Screen::setSize(720, 1280);
    startGame();
    eng::Renderer& renderer = eng::Renderer::get();
    if (!renderer.useHeadless(720, 1280) || !eng::SceneManager::loadScene(c.scene)) {
      rc = 1;
    } else {
      renderer.setDrawEveryFrame(true);
      engine.world().endFrame();
      for (int i = 0; i < c.warmupFrames; ++i) engine.step(1.0 / 60.0);
      std::vector<eng::DrawOp> ops;
      renderer.recordInto(&ops);
      engine.step(1.0 / 60.0);
      renderer.recordInto(nullptr);
      SDL_Renderer* sdl = renderer.sdl();
      // What the game issues of that frame: the same draws less what later opaque ones cover.
      std::vector<eng::DrawOp> issued = ops;
      int tw = 0, th = 0;
      SDL_GetRendererOutputSize(sdl, &tw, &th);
      eng::dropHiddenDraws(issued, tw, th);
      std::vector<double> gameMs, plainMs, bareMs, issuedMs;
      auto time = [&](std::vector<double>& into, auto&& draw) {
        auto a = Clock::now();
        draw();
        SDL_RenderFlush(sdl);
        into.push_back(msSince(a));
      };
      for (int f = 0; f < frames; ++f) {
        time(gameMs, [&] { engine.step(1.0 / 60.0); });
        renderer.setReferenceDrawing(true);
        time(plainMs, [&] { engine.step(1.0 / 60.0); });
        renderer.setReferenceDrawing(false);
        time(bareMs, [&] { eng::replayDrawOps(sdl, ops); });
        time(issuedMs, [&] { eng::replayDrawOps(sdl, issued); });
      }
      double game = median(gameMs), bare = median(bareMs), plain = median(plainMs),
             bareIssued = median(issuedMs);
      size_t calls = ops.size();
      // The bare loop must draw the same picture: the share of pixels where a replay of the
      // last frame differs from the game's drawing of it.
      ops.clear();
      renderer.recordInto(&ops);
      engine.step(1.0 / 60.0);
      renderer.recordInto(nullptr);
      std::vector<uint32_t> drawn = readPixels(sdl);
      eng::replayDrawOps(sdl, ops);
      std::vector<uint32_t> replayed = readPixels(sdl);
      size_t differ = 0;
      for (size_t i = 0; i < drawn.size() && i < replayed.size(); ++i)
        if (!near(drawn[i], replayed[i])) ++differ;
      double differPct = 100.0 * static_cast<double>(differ) /
                         static_cast<double>(std::max<size_t>(1, drawn.size()));
      ctx.out << "case=" << c.name << " scene=" << c.scene << " frames=" << frames
              << " ms_per_frame=" << game << " bare_sdl_ms_per_frame=" << bare
              << " ratio=" << (bare > 0 ? game / bare : 0)
              << " bare_issued_ms_per_frame=" << bareIssued
              << " ratio_to_issued=" << (bareIssued > 0 ? game / bareIssued : 0)
              << " reference_drawing_ms_per_frame=" << plain
              << " draw_calls=" << renderer.lastDrawCalls() << " bare_calls=" << calls
              << " issued_calls=" << issued.size() << " bare_differs_pct=" << differPct << "\n";
    }
  }
  eng::PrefsStore::setShared(nullptr);
  return rc;
}

int benchRenderScenes(eng::BenchContext& ctx) {
  int frames = 300;
  if (!ctx.args.empty()) frames = std::max(1, std::atoi(ctx.args[0].c_str()));
  int rc = 0;
  for (const SceneCase& c :
       {SceneCase{"home_dialog", "Home", 180}, SceneCase{"level", "fall_1", 60}})
    rc = std::max(rc, runCase(ctx, c, frames));
  return rc;
}

}  // namespace
}  // namespace douse

ENG_BENCH_PART("render", douse::benchRenderScenes);
