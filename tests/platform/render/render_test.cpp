// What the renderer draws lands where the camera says, and the screenshot holds it.

#include <SDL_image.h>

#include <gtest/gtest.h>
#include <array>

#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_manager.h"
#include "test_support.h"

using namespace eng;

namespace {

// Checks the path from world units to pixels, first as arithmetic and then as a real image. The
// first test converts points through a Camera and through the letterbox functions. The second
// loads a scene into a headless renderer, saves a screenshot, reads it back with SDL_image and
// samples single pixels. Screen points count y upwards from the bottom, while rows of the saved
// image count downwards from the top, so the two tests use opposite signs for y.
class Rendering : public testing_support::EngineTest {
 protected:
  testing_support::TempAssets assets;
};

TEST_F(Rendering, CameraConversionsAndLetterbox) {
  GameObject* cam = GameObject::create("Cam");
  // The tag is what Camera::main() goes by, as the assertion below shows.
  cam->setTag("MainCamera");
  Camera* c = cam->addComponent<Camera>();
  cam->transform().setPosition({1, 2, 0});
  ASSERT_EQ(Camera::main(), c);
  // 6.4 units above and below the centre over 1280 pixels: 100 pixels per unit.
  Vec2 s = c->worldToScreenPoint({1, 2, 0});
  EXPECT_NEAR(s.x, 360, 1e-3);
  EXPECT_NEAR(s.y, 640, 1e-3);
  // Half of 720 x 1280 pixels at 100 per unit is 3.6 x 6.4 units, so this is the lower left
  // corner, viewport (0, 0).
  Vec2 corner = c->worldToViewportPoint({1 - 3.6f, 2 - 6.4f, 0});
  EXPECT_NEAR(corner.x, 0, 1e-5);
  EXPECT_NEAR(corner.y, 0, 1e-5);
  // The inverse: 100 pixels right and 200 up from the centre (360, 640) is 1 and 2 units from the
  // camera at (1, 2).
  Vec3 back = c->screenToWorldPoint({460, 840});
  EXPECT_NEAR(back.x, 2, 1e-4);
  EXPECT_NEAR(back.y, 4, 1e-4);
  // A wide window shows the portrait screen centred with bars left and right.
  Rect lb = letterbox({720, 1280}, {1920, 1080});
  EXPECT_NEAR(lb.height, 1080, 1e-3);
  // 1080 * 720 / 1280 = 607.5, the width that keeps the portrait shape at full window height.
  EXPECT_NEAR(lb.width, 607.5, 1e-3);
  EXPECT_NEAR(lb.x, (1920 - 607.5) / 2, 1e-3);
  Vec2 p = windowToScreen({lb.x + lb.width / 2, 0}, {720, 1280}, {1920, 1080});
  EXPECT_NEAR(p.x, 360, 1e-3);
  EXPECT_NEAR(p.y, 1280, 1e-3) << "the window's top edge is the screen's top";
}

TEST_F(Rendering, AScreenshotHoldsWhatWasDrawnWhereItWasDrawn) {
  assets.write(
      "Art/red.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><rect width="100" height="50" fill="#FF0000"/></svg>)");
  assets.write(
      "Art/blue.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="#0000FF"/></svg>)");
  assets.write("Scenes/Shot.json", R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "components": {"Camera": {"backgroundColor": "#00FF00"}}},
    {"name": "Red", "position": [-1, 3], "components": {"SpriteRenderer": {"sprite": "Art/red"}}},
    {"name": "Over", "position": [-1, 3], "components": {"SpriteRenderer": {"sprite": "Art/blue", "sortingOrder": 1}}},
    {"name": "Under", "position": [2, -3], "rotation": 90, "components": {"SpriteRenderer": {"sprite": "Art/red", "sortingOrder": -1, "color": [1, 1, 1, 0.5]}}}
  ]})");
  Renderer& r = Renderer::get();
  ASSERT_TRUE(r.useHeadless(Screen::width(), Screen::height()));
  ASSERT_TRUE(SceneManager::loadScene("Shot"));
  // The loaded scene replaces the old one at the end of the first frame, so the second is the
  // first to draw it.
  frames(2);
  std::string error;
  auto file = Paths::dataDir() / "render-test.png";
  ASSERT_TRUE(r.saveScreenshot(file, error)) << error;
  SDL_Surface* raw = IMG_Load(file.string().c_str());
  ASSERT_NE(raw, nullptr);
  // A fixed byte order of R, G, B, A lets the sampler below read four bytes per pixel whatever
  // format the file was loaded in.
  SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  ASSERT_EQ(img->w, 720);
  ASSERT_EQ(img->h, 1280);
  auto at = [&](int x, int y) {
    // Rows are stepped by pitch, since a surface may pad them beyond width * 4 bytes.
    const uint8_t* p = static_cast<const uint8_t*>(img->pixels) + y * img->pitch + x * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // World (-1, 3) is pixel (260, 340); the red box spans 210..310 x 315..365.
  EXPECT_EQ(at(220, 340), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(at(260, 340), (std::array<int, 3>{0, 0, 255})) << "a higher order draws on top";
  EXPECT_EQ(at(205, 340), (std::array<int, 3>{0, 255, 0})) << "the background around it";
  // The turned, half-transparent box at (2, -3) stands upright over the background.
  auto under = at(560, 960 - 40);
  // World (2, -3) is pixel (560, 940), and the turned box covers 535..585 x 890..990. Half red
  // over green gives about (128, 127, 0).
  EXPECT_NEAR(under[0], 128, 2);
  EXPECT_NEAR(under[1], 127, 2);
  // Unturned, the box would cover 510..610 x 915..965 and dim the green at this pixel.
  EXPECT_EQ(at(560 + 40, 960)[1], 255) << "turned by 90 degrees it is 50 wide, not 100";
  SDL_FreeSurface(img);
}

// A sprite is rasterised at the size it is drawn once that size holds for two frames, so it
// copies unscaled; a size that changes every frame (an animation) uses the scale steps'
// texture instead of making a texture per frame. What is opaque is known, to draw it
// without blending.
TEST_F(Rendering, SpritesAreRasterisedAtASteadyDrawnSize) {
  assets.write("Art/box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">)"
                              R"(<rect width="100" height="50" fill="#FF0000"/></svg>)");
  assets.write("Art/round.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="60">)"
                                R"(<rect width="60" height="60" rx="20" fill="#FF0000"/></svg>)");
  assets.write("Art/round.sprite.json", R"({"border": [20, 20, 20, 20]})");
  Renderer& r = Renderer::get();
  ASSERT_TRUE(r.useHeadless(Screen::width(), Screen::height()));
  r.setDrawEveryFrame(true);
  auto box = Sprite::load("Art/box");
  auto round = Sprite::load("Art/round");
  ASSERT_TRUE(box && round);
  Vec2 size;
  TextureFacts facts;
  ASSERT_NE(r.spriteTextureSized(*box, 73, 37, &size, &facts), nullptr);
  EXPECT_EQ(size, (Vec2{75, 38})) << "the first frame at a size: the next scale step up";
  r.drawFrame();
  r.spriteTextureSized(*box, 73, 37, &size, &facts);
  EXPECT_EQ(size, (Vec2{73, 37})) << "the size held: rasterised at it";
  EXPECT_TRUE(facts.opaque);
  for (int w = 80; w < 90; ++w) {
    r.drawFrame();
    r.spriteTextureSized(*box, w, w / 2, &size, nullptr);
    EXPECT_NE(size.x, static_cast<float>(w)) << "a size that moves every frame";
  }
  r.spriteTexture(*round, 1, &size, &facts);
  EXPECT_FALSE(facts.opaque) << "rounded corners";
  EXPECT_TRUE(facts.middleOpaque);
}

}  // namespace
