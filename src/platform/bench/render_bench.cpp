// `douse --bench render`: one 720 x 1280 frame in the headless software renderer with 200
// alpha-blended sprites (a quarter of them rotated), 10 texts and a particle system, next
// to a bare SDL_Renderer loop drawing the same sprites, in one run.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/app/bench.h"
#include "platform/data/json.h"
#include "platform/data/paths.h"
#include "platform/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/type_builder.h"
#include "platform/scene/world.h"

namespace eng {
namespace {

const char* kSpriteSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
    R"(<rect x="4" y="4" width="56" height="56" rx="14" fill="#C98B4F" fill-opacity="0.85" stroke="#1F2430" stroke-width="6"/>)"
    R"(</svg>)";

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The same 200 sprites drawn straight through SDL: the floor the engine is measured against.
double bareLoop(int frames, const std::string& svgFile) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  SurfacePtr img = loadImage(svgFile, 1.0f);
  SurfacePtr argb(SDL_ConvertSurfaceFormat(img.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  SDL_Texture* tex = SDL_CreateTextureFromSurface(r, argb.get());
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  std::vector<double> ms;
  for (int f = 0; f < frames; ++f) {
    auto a = std::chrono::steady_clock::now();
    SDL_SetRenderDrawColor(r, 191, 230, 250, 255);
    SDL_RenderClear(r);
    for (int i = 0; i < 200; ++i) {
      SDL_FRect dst{static_cast<float>((i * 37) % 656), static_cast<float>((i * 61) % 1216), 64,
                    64};
      if (i % 4 == 0)
        SDL_RenderCopyExF(r, tex, nullptr, &dst, (i * 13 + f) % 360, nullptr, SDL_FLIP_NONE);
      else
        SDL_RenderCopyF(r, tex, nullptr, &dst);
    }
    SDL_RenderFlush(r);
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
  }
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
  return median(ms);
}

int benchRender(BenchContext& ctx) {
  int frames = 300;
  if (!ctx.args.empty()) frames = std::max(1, std::atoi(ctx.args[0].c_str()));
  // A scratch assets folder holding the sprite and the scene.
  std::filesystem::path assets = ctx.scratchDir / "assets";
  std::filesystem::create_directories(assets / "Scenes");
  std::filesystem::create_directories(assets / "Bench");
  std::ofstream(assets / "Bench" / "box.svg") << kSpriteSvg;
  std::ostringstream scene;
  scene << R"({"objects": [{"name": "Camera", "tag": "MainCamera", "components": {"Camera": {}}})";
  for (int i = 0; i < 200; ++i) {
    // Sprite centres on the same grid as the bare loop (64 px boxes, 100 px per unit).
    float x = ((i * 37) % 656 + 32 - 360) / 100.0f, y = (640 - ((i * 61) % 1216 + 32)) / 100.0f;
    scene << R"(,{"name": "S)" << i << R"(", "position": [)" << x << "," << y
          << R"(], "rotation": )" << (i % 4 == 0 ? (i * 13) % 360 : 0)
          << R"(, "components": {"SpriteRenderer": {"sprite": "Bench/box"}}})";
  }
  // Ten texts on an overlay canvas and a particle system, as a level screen has them.
  scene << R"(,{"name": "Canvas", "components": {"Canvas": {}}, "children": [)";
  const char* words[10] = {"LEVEL 12", "00:42", "SKIP",       "Tap the pins", "3/3",
                           "Hint",     "Pause", "Coins 1200", "Best time",    "Douse"};
  for (int i = 0; i < 10; ++i) {
    scene
        << (i ? "," : "") << R"({"name": "T)" << i
        << R"(", "components": {"RectTransform": {"anchoredPosition": [0, )" << (500 - i * 110)
        << R"(], "sizeDelta": [600, 80]}, "Text": {"text": ")" << words[i]
        << R"(", "fontSize": 44, "alignment": "MiddleCenter", "color": "#1F2430", "raycastTarget": false}}})";
  }
  scene
      << R"(]}, {"name": "Sparks", "position": [0, -3], "components": {"ParticleSystem": {"seed": 7,
    "rateOverTime": 120, "startLifetime": 1.5, "startSpeed": [1, 3], "startSize": [0.05, 0.15],
    "startColor": ["#FFF3B0", "#FFC83D"], "gravityModifier": 0.3, "shape": "Cone", "coneAngle": 25}}})";
  scene << "]}";
  // The shipped font table comes along, so texts use the game's fonts.
  std::error_code ec;
  std::filesystem::create_directories(assets / "fonts");
  std::filesystem::copy_file(Paths::assetsDir() / "fonts" / "fonts.json",
                             assets / "fonts" / "fonts.json", ec);
  std::filesystem::path shippedAssets = Paths::assetsDir();
  Paths::setAssetsDir(assets);

  Engine engine;
  Screen::setSize(720, 1280);
  Renderer& renderer = Renderer::get();
  if (!renderer.useHeadless(720, 1280)) return 1;
  renderer.setDrawEveryFrame(true);
  JsonDocument doc = JsonDocument::parse(scene.str(), "bench scene");
  engine.world().setPendingScene(SceneBuilder::buildScene("BenchRender", doc.root()));
  engine.world().endFrame();
  for (int i = 0; i < 120; ++i) engine.step(1.0 / 60.0);  // textures made, particles flowing

  std::vector<double> ms;
  for (int f = 0; f < frames; ++f) {
    auto a = std::chrono::steady_clock::now();
    engine.step(1.0 / 60.0);
    SDL_RenderFlush(renderer.sdl());
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
  }
  double engineMs = median(ms);
  size_t particles = 0;
  if (GameObject* sparks = GameObject::find("Sparks"))
    if (auto* ps = sparks->getComponent<ParticleSystem>()) particles = ps->particleCount();
  double bareMs = bareLoop(frames, (assets / "Bench" / "box.svg").string());
  if (const char* keep = std::getenv("DOUSE_BENCH_SHOT")) {
    std::string error;
    renderer.saveScreenshot(keep, error);
  }
  Paths::setAssetsDir(shippedAssets);  // for the cases that follow
  ctx.out << "case=sprites frames=" << frames << " sprites=200 texts=10 particles=" << particles
          << " ms_per_frame=" << engineMs << " bare_sdl_ms_per_frame=" << bareMs
          << " draw_calls=" << renderer.lastDrawCalls() << "\n";
  return 0;
}

}  // namespace

ENG_BENCH("render",
          "headless 720x1280 frames (200 sprites, texts, particles; the game's real scenes) next "
          "to bare SDL",
          benchRender);

}  // namespace eng
