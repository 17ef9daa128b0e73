// The shipped screens look the same drawn by the renderer's fast paths (sliced pictures as
// rectangle copies on whole pixels, sprites rasterised at their drawn size, opaque pictures
// unblended, covered draws left out) as drawn the straightforward way, the drawing they
// replaced. The tolerance: an edge may move by a pixel, its smoothing may change (an SVG
// rasterised at its drawn size, not scaled from the next step) and a one-pixel seam between
// pieces may close; a picture may not change. A pixel's distance is how far (in levels of
// 255, the largest over the colour channels) it is from the nearest in colour of the other
// picture's pixels at most one pixel away. At most 1% of the pixels are further than 32, and
// those further than 128 are lines a pixel thin: no 2x2 block of them.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "game/game.h"
#include "platform/audio/audio.h"
#include "platform/data/paths.h"
#include "platform/data/prefs_store.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_manager.h"
#include "test_support.h"
#include "ui/dialog_controller.h"

namespace douse {
namespace {

constexpr int kW = 720, kH = 1280;

struct Picture {
  std::vector<uint32_t> px;
  int channel(int x, int y, int shift) const {
    return static_cast<int>((px[static_cast<size_t>(y) * kW + static_cast<size_t>(x)] >> shift) &
                            255);
  }
};

// How far each pixel of `a` is from the nearest in colour of `b`'s pixels within one pixel.
std::vector<int> distances(const Picture& a, const Picture& b) {
  std::vector<int> d(static_cast<size_t>(kW) * kH, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      int best = 256;
      for (int dy = -1; dy <= 1 && best > 0; ++dy)
        for (int dx = -1; dx <= 1 && best > 0; ++dx) {
          int xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= kW || yy >= kH) continue;
          int m = 0;
          for (int shift : {0, 8, 16})
            m = std::max(m, std::abs(a.channel(x, y, shift) - b.channel(xx, yy, shift)));
          best = std::min(best, m);
        }
      d[static_cast<size_t>(y) * kW + static_cast<size_t>(x)] = best;
    }
  return d;
}

class ShippedScreens : public testing_support::EngineTest {
 protected:
  ShippedScreens() : previous_(eng::Paths::assetsDir()) {
    eng::Paths::setAssetsDir(DOUSE_SOURCE_ASSETS);
    eng::SceneBuilder::clearTemplateCache();
    // A first start: an empty progress store, so Home offers the daily reward.
    store_ = eng::Paths::dataDir() / "screens-test.db";
    std::error_code ec;
    std::filesystem::remove(store_, ec);
    eng::PrefsStore::setShared(eng::PrefsStore::open(store_));
    eng::Audio::setSilent(true);
    eng::Screen::setSize(kW, kH);
    startGame();
  }
  ~ShippedScreens() override {
    eng::PrefsStore::setShared(nullptr);
    std::error_code ec;
    std::filesystem::remove(store_, ec);
    eng::Paths::setAssetsDir(previous_);
    eng::SceneBuilder::clearTemplateCache();
  }

  Picture draw(bool reference) {
    eng::Renderer& r = eng::Renderer::get();
    r.setReferenceDrawing(reference);
    r.drawFrame();
    r.setReferenceDrawing(false);
    Picture p;
    p.px.resize(static_cast<size_t>(kW) * kH);
    if (SDL_RenderReadPixels(r.sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, p.px.data(), kW * 4) != 0)
      p.px.clear();
    return p;
  }

 private:
  std::filesystem::path previous_, store_;
};

TEST_F(ShippedScreens, LookTheSameAsDrawnTheStraightforwardWay) {
  struct Case {
    const char* scene;
    double seconds;  // until opening animations have settled
    int dialog;      // a dialog kind opened over it, or -1
  };
  const Case cases[] = {
      {"Home", 3, -1},  // with the daily reward offered to a new player
      {"Section", 1.5, -1},
      {"Level", 1.5, -1},
      {"fall_1", 1, -1},
      {"seesaw_2", 1, -1},
      {"fan_3", 1, -1},
      {"UiKit", 1, -1},
      {"DialogsDemo", 1.5, static_cast<int>(DialogType::setting)},
      {"DialogsDemo", 1.5, static_cast<int>(DialogType::lottery)},
      {"DialogsDemo", 1.5, static_cast<int>(DialogType::charactor)},
  };
  eng::Renderer& r = eng::Renderer::get();
  ASSERT_TRUE(r.useHeadless(kW, kH));
  r.setDrawEveryFrame(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scene << " dialog " << c.dialog);
    ASSERT_TRUE(eng::SceneManager::loadScene(c.scene));
    frames(5);
    if (c.dialog >= 0) {
      ASSERT_NE(DialogController::instance.get(), nullptr);
      DialogController::instance->ShowDialog(c.dialog);
    }
    seconds(c.seconds);
    if (c.dialog >= 0) {
      ASSERT_NE(DialogController::instance->current.get(), nullptr);
      EXPECT_EQ(static_cast<int>(DialogController::instance->current->dialogType), c.dialog);
    }
    Picture fast = draw(false), plain = draw(true);
    ASSERT_EQ(fast.px.size(), plain.px.size());
    ASSERT_FALSE(fast.px.empty());
    size_t off = 0, blocks = 0;
    for (const auto& d : {distances(fast, plain), distances(plain, fast)}) {
      auto far = [&](int x, int y) { return d[static_cast<size_t>(y) * kW + x] > 128; };
      for (int y = 0; y + 1 < kH; ++y)
        for (int x = 0; x + 1 < kW; ++x) {
          off += d[static_cast<size_t>(y) * kW + x] > 32;
          blocks += far(x, y) && far(x + 1, y) && far(x, y + 1) && far(x + 1, y + 1);
        }
    }
    EXPECT_EQ(blocks, 0u) << "a picture differs, not an edge";
    EXPECT_LE(static_cast<double>(off) / (2.0 * kW * kH), 0.01) << off << " pixels off by > 32";
  }
}

// A window of another shape is filled: the screen widens to its shape, the playfield stays
// whole in the middle at the reference scale, and no row or column of the picture is left
// pure black (the bars a fixed portrait screen would leave).
TEST_F(ShippedScreens, FillWindowsOfEveryShape) {
  struct Case {
    int w, h;
    float screenW, screenH;  // the screen widened to the window's shape
  };
  const Case shapes[] = {{1280, 720, 2276, 1280}, {1080, 2400, 720, 1600}, {720, 1280, 720, 1280}};
  eng::Renderer& r = eng::Renderer::get();
  for (const Case& s : shapes) {
    ASSERT_TRUE(r.useHeadless(s.w, s.h));
    eng::Screen::fitToWindow({static_cast<float>(s.w), static_cast<float>(s.h)});
    EXPECT_EQ(eng::Screen::size(), (eng::Vec2{s.screenW, s.screenH}));
    for (const char* scene : {"Home", "fall_1", "Section"}) {
      SCOPED_TRACE(testing::Message() << scene << " in " << s.w << "x" << s.h);
      ASSERT_TRUE(eng::SceneManager::loadScene(scene));
      seconds(1);
      if (const eng::Camera* cam = eng::Camera::main()) {
        // The playfield keeps its size and sits in the middle of the screen.
        eng::Rect field = cam->worldRect();
        EXPECT_NEAR(field.height, 12.8f, 1e-3f);
        eng::Vec2 lo = cam->worldToScreenPoint({field.x, field.y, 0});
        eng::Vec2 hi = cam->worldToScreenPoint({field.xMax(), field.yMax(), 0});
        EXPECT_NEAR(hi.x - lo.x, 720, 0.5f);
        EXPECT_NEAR(hi.y - lo.y, 1280, 0.5f);
        EXPECT_NEAR((lo.x + hi.x) / 2, s.screenW / 2, 0.5f);
        EXPECT_NEAR((lo.y + hi.y) / 2, s.screenH / 2, 0.5f);
      }
      r.drawFrame();
      std::vector<uint32_t> px(static_cast<size_t>(s.w) * s.h);
      ASSERT_EQ(
          SDL_RenderReadPixels(r.sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), s.w * 4), 0);
      auto black = [&](int x, int y) {
        return (px[static_cast<size_t>(y) * s.w + x] & 0xFFFFFF) == 0;
      };
      int blackRows = 0, blackColumns = 0;
      for (int y = 0; y < s.h; ++y) {
        bool all = true;
        for (int x = 0; x < s.w && all; ++x) all = black(x, y);
        blackRows += all;
      }
      for (int x = 0; x < s.w; ++x) {
        bool all = true;
        for (int y = 0; y < s.h && all; ++y) all = black(x, y);
        blackColumns += all;
      }
      EXPECT_EQ(blackRows, 0);
      EXPECT_EQ(blackColumns, 0);
    }
  }
  eng::Screen::setSize(kW, kH);
}

}  // namespace
}  // namespace douse
