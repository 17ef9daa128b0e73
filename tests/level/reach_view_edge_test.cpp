// A fixed piece that meets the playfield's edge carries on to the window's edge in a window of
// another shape; pieces kept off the edge, and moving ones, keep their picture.

#include "level/reach_view_edge.h"

#include <SDL_image.h>

#include <gtest/gtest.h>
#include <array>

#include "game/game.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"
#include "test_support.h"

namespace {

using eng::Rect;

TEST(ReachViewEdge, EachSideThatMeetsTheFieldMovesOutToTheView) {
  const Rect field{-3.6f, -6.4f, 7.2f, 12.8f};
  const Rect tall{-3.6f, -8, 7.2f, 16};          // 1080 x 2400
  const Rect wide{-11.4f, -6.4f, 22.8f, 12.8f};  // 1280 x 720
  const float m = douse::ReachViewEdge::kMargin;
  struct Case {
    const char* what;
    Rect drawn, view, want;
  };
  const Case cases[] = {
      {"a pillar on the bottom-left corner grows down",
       {-3.6f, -6.4f, 2.5f, 5.4f},
       tall,
       {-3.6f - m, -8 - m, 2.5f + m, 5.4f + 1.6f + m}},
      {"and sideways in a wide window",
       {-3.6f, -6.4f, 2.5f, 5.4f},
       wide,
       {-11.4f - m, -6.4f - m, 2.5f + 7.8f + m, 5.4f + m}},
      {"water that passes the bottom and the right edge",
       {1, -9, 3, 6},
       tall,
       {1, -9, 3 + m - 0.4f, 6}},
      {"a wall reaching the top", {3, 2, 0.6f, 4.4f}, tall, {3, 2, 0.6f + m, 6 + m}},
      {"a ledge kept 0.1 off the edge stays", {-3.5f, -2, 2, 0.6f}, wide, {-3.5f, -2, 2, 0.6f}},
      {"a piece in the middle stays", {-1, -1, 2, 2}, tall, {-1, -1, 2, 2}},
      {"in a window of the playfield's shape only the margin is added",
       {-3.6f, -6.4f, 2.5f, 5.4f},
       field,
       {-3.6f - m, -6.4f - m, 2.5f + m, 5.4f + m}},
  };
  for (const Case& c : cases) {
    Rect got = douse::ReachViewEdge::reach(c.drawn, field, c.view);
    EXPECT_NEAR(got.x, c.want.x, 1e-4) << c.what;
    EXPECT_NEAR(got.y, c.want.y, 1e-4) << c.what;
    EXPECT_NEAR(got.xMax(), c.want.xMax(), 1e-4) << c.what;
    EXPECT_NEAR(got.yMax(), c.want.yMax(), 1e-4) << c.what;
  }
}

// The drawn window, in a scene of three brown pieces on a green background.
class ReachViewEdgeShot : public testing_support::EngineTest {
 protected:
  ReachViewEdgeShot() {
    douse::startGame();
    assets.write(
        "Art/brown.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#804000"/></svg>)");
    assets.write("Art/brown.sprite.json", R"({"pixelsPerUnit": 10})");
  }
  ~ReachViewEdgeShot() override { eng::Screen::fitToWindow({720, 1280}); }

  // Renders the scene in a headless window of w x h.
  void shoot(int w, int h) {
    eng::Renderer& r = eng::Renderer::get();
    ASSERT_TRUE(r.useHeadless(w, h));
    eng::Screen::fitToWindow({static_cast<float>(w), static_cast<float>(h)});
    ASSERT_TRUE(eng::SceneManager::loadScene("Shot"));
    frames(3);
    std::string error;
    auto file = eng::Paths::dataDir() / "reach-test.png";
    ASSERT_TRUE(r.saveScreenshot(file, error)) << error;
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    ASSERT_NE(raw, nullptr);
    if (img_) SDL_FreeSurface(img_);
    img_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(img_->w, w);
  }
  // Whether the pixel at (x, y) from the top-left is the pieces' brown.
  bool brown(int x, int y) const {
    const uint8_t* p = static_cast<const uint8_t*>(img_->pixels) + y * img_->pitch + x * 4;
    return p[0] == 0x80 && p[1] == 0x40 && p[2] == 0;
  }
  void TearDown() override {
    if (img_) SDL_FreeSurface(img_);
  }

  testing_support::TempAssets assets;
  SDL_Surface* img_ = nullptr;
};

TEST_F(ReachViewEdgeShot, TallAndWideWindowsShowTheGroundCarryingOnButNotWhatIsOffTheEdge) {
  // A 2 x 2 pillar (1 x 1 at scale 2) on the bottom-left corner, a ledge 0.2 off the right
  // edge, and a block that can fall standing on the bottom edge.
  assets.write("Scenes/Shot.json", R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "components": {"Camera": {"backgroundColor": "#00FF00", "orthographicSize": 6.4}}},
    {"name": "Pillar", "position": [-2.6, -5.4], "scale": [2, 2], "components": {
      "SpriteRenderer": {"sprite": "Art/brown", "drawMode": "Sliced", "size": [1, 1]}, "ReachViewEdge": {}}},
    {"name": "Ledge", "position": [2.4, 0], "components": {
      "SpriteRenderer": {"sprite": "Art/brown", "drawMode": "Sliced", "size": [2, 1]}, "ReachViewEdge": {}}},
    {"name": "Block", "position": [2, -5.9], "components": {
      "SpriteRenderer": {"sprite": "Art/brown", "drawMode": "Sliced", "size": [1, 1]}, "ReachViewEdge": {},
      "Rigidbody2D": {"gravityScale": 0}, "BoxCollider2D": {"size": [1, 1]}}}
  ]})");
  // 1080 x 2400: the playfield is 1080 x 1920 in the middle, 240 px of view below it.
  shoot(1080, 2400);
  EXPECT_TRUE(brown(60, 2395)) << "the pillar carries on down to the window's bottom";
  EXPECT_TRUE(brown(60, 2160 - 10)) << "and is still drawn where it was";
  EXPECT_FALSE(brown(330, 2160 - 10)) << "its right side stays where it was (x -1.6)";
  EXPECT_FALSE(brown(900, 2160 + 20)) << "the block that can fall keeps its picture";
  EXPECT_TRUE(brown(900, 2160 - 20));
  // 1280 x 720: the playfield is 405 x 720 in the middle, 437.5 px of view to each side.
  shoot(1280, 720);
  EXPECT_TRUE(brown(5, 700)) << "the pillar carries on to the window's left edge";
  EXPECT_FALSE(brown(1275, 360 - 5)) << "the ledge kept off the right edge stays off it";
  EXPECT_TRUE(brown(640 + 160, 360 - 5)) << "the ledge is drawn";
}

}  // namespace
