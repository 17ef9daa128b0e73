// Leaving out what later opaque draws cover never changes the picture, and it does leave
// the covered parts out.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/render/draw_ops.h"

using namespace eng;

namespace {

// Draws lists of DrawOps into a small in-memory surface and compares the results pixel by pixel.
// The first test replays each list as written, lets dropHiddenDraws shorten a copy of it, replays
// that on the same surface, and expects equal pixels and, where something is covered, less area
// drawn. The second does no drawing: it checks that recordGeometry turns an axis-aligned textured
// quad into a Copy and keeps a turned one as Geometry. Textures belong to the Target's renderer,
// so they have to be destroyed before the Target goes.
constexpr int kW = 200, kH = 160;

// A software renderer that writes straight into a surface whose pixels can be read. The members
// depend on their order: the surface has to exist before the renderer is made on it.
struct Target {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ~Target() {
    // The renderer goes first, since it still refers to the surface.
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  std::vector<uint32_t> draw(const std::vector<DrawOp>& ops) {
    replayDrawOps(sdl, ops);
    // SDL queues draw commands, so without the flush the surface might not hold the latest ones
    // yet.
    SDL_RenderFlush(sdl);
    const auto* p = static_cast<const uint32_t*>(surface->pixels);
    // One block can be copied because rows of 4-byte pixels have no padding here: 200 * 4 = 800
    // bytes each.
    return {p, p + kW * kH};
  }
  // A picture with a pattern, so that a piece cut from the wrong place shows.
  SDL_Texture* pattern(int w, int h, Uint8 alpha) {
    // Colours wrap at 256, as at x = 37, where red is 259 - 256 = 3.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        static_cast<uint32_t*>(s->pixels)[y * w + x] =
            SDL_MapRGBA(s->format, static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 5),
                        static_cast<Uint8>((x ^ y) * 3), alpha);
    // The texture takes its own copy of the pixels, so the surface can be freed at once.
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, s);
    SDL_FreeSurface(s);
    return t;
  }
};

DrawOp clear() {
  DrawOp op;
  op.kind = DrawOp::Kind::Clear;
  op.color = {30, 60, 90, 255};
  return op;
}
DrawOp fill(SDL_FRect r, SDL_Color c, SDL_BlendMode blend) {
  DrawOp op;
  op.kind = DrawOp::Kind::Fill;
  op.dst = r;
  op.color = c;
  op.blend = blend;
  return op;
}
DrawOp copy(SDL_Texture* t, SDL_FRect dst, SDL_BlendMode blend, double angle = 0) {
  DrawOp op;
  op.kind = DrawOp::Kind::Copy;
  op.texture = t;
  op.dst = dst;
  op.blend = blend;
  op.angle = angle;
  return op;
}
DrawOp clip(const SDL_Rect* r) {
  DrawOp op;
  op.kind = DrawOp::Kind::Clip;
  // A null rectangle records the end of clipping.
  op.hasClip = r != nullptr;
  if (r) op.clip = *r;
  return op;
}

TEST(HiddenDraws, LeavingThemOutKeepsEveryPixel) {
  Target t;
  SDL_Texture* picture = t.pattern(80, 60, 200);   // blended
  SDL_Texture* opaque = t.pattern(120, 100, 255);  // drawn without blending
  SDL_Texture* panel = t.pattern(8, 8, 255);       // stretched without blending
  SDL_Rect mask{20, 10, 90, 70};
  struct Case {
    const char* name;
    std::vector<DrawOp> ops;
    bool leavesSomethingOut;
  };
  // Every list begins with clear(), because both replays share one surface: without it, a part
  // wrongly left out of the second would still show the first one's pixels and pass. In the
  // turned-copy case the turned picture lies wholly under the cover, while the scaled one runs to
  // x = 190, past the cover's edge at 140.
  const std::vector<Case> cases = {
      {"a dim under a stretched opaque panel",
       {clear(), copy(picture, {10, 10, 80, 60}, SDL_BLENDMODE_BLEND),
        fill({0, 0, kW, kH}, {31, 36, 48, 168}, SDL_BLENDMODE_BLEND),
        copy(panel, {40, 30, 120, 100}, SDL_BLENDMODE_NONE)},
       true},
      {"a dim under a panel with opaque tiles on it, the tiles drawn last",
       {clear(), fill({0, 0, kW, kH}, {31, 36, 48, 168}, SDL_BLENDMODE_BLEND),
        copy(panel, {10, 5, 180, 150}, SDL_BLENDMODE_NONE),
        copy(opaque, {15, 8, 64, 64}, SDL_BLENDMODE_NONE),
        copy(opaque, {95, 8, 64, 64}, SDL_BLENDMODE_NONE),
        copy(opaque, {15, 85, 64, 64}, SDL_BLENDMODE_NONE),
        copy(opaque, {95, 85, 64, 64}, SDL_BLENDMODE_NONE)},
       true},
      {"an unscaled copy partly under an opaque one",
       {clear(), copy(picture, {60, 50, 80, 60}, SDL_BLENDMODE_BLEND),
        copy(opaque, {20, 20, 120, 100}, SDL_BLENDMODE_NONE)},
       true},
      {"a turned copy and a scaled one under a cover are left whole or out",
       {clear(), copy(picture, {50, 50, 40, 40}, SDL_BLENDMODE_BLEND, 30),
        copy(picture, {100, 40, 90, 70}, SDL_BLENDMODE_BLEND),
        copy(opaque, {20, 20, 120, 100}, SDL_BLENDMODE_NONE)},
       true},
      {"a cover clipped by a mask hides only inside the mask",
       {clear(), fill({0, 0, kW, kH}, {200, 10, 10, 128}, SDL_BLENDMODE_BLEND), clip(&mask),
        copy(opaque, {0, 0, 120, 100}, SDL_BLENDMODE_NONE), clip(nullptr)},
       true},
      {"a blended picture hides nothing",
       {clear(), fill({10, 10, 150, 120}, {200, 10, 10, 128}, SDL_BLENDMODE_BLEND),
        copy(picture, {0, 0, 180, 150}, SDL_BLENDMODE_BLEND)},
       false},
      {"a cover off whole pixels hides nothing",
       {clear(), fill({10, 10, 100, 80}, {200, 10, 10, 128}, SDL_BLENDMODE_BLEND),
        copy(opaque, {0.5f, 0, 120, 100}, SDL_BLENDMODE_NONE)},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> whole = t.draw(c.ops);
    // Culling edits the list in place, and the original is still needed for the area comparison.
    std::vector<DrawOp> kept = c.ops;
    dropHiddenDraws(kept, kW, kH);
    std::vector<uint32_t> culled = t.draw(kept);
    size_t differ = 0;
    for (size_t i = 0; i < whole.size(); ++i) differ += whole[i] != culled[i];
    EXPECT_EQ(differ, 0u);
    // What is drawn: the pixels of all fills and copies, as an upper bound.
    auto area = [](const std::vector<DrawOp>& ops) {
      // Overlaps count twice and clips are ignored. In the mask case the cover counts as 120 * 100
      // = 12000 although the mask shows 90 * 70 = 6300 of it; it does so in both lists, so the
      // comparison still holds.
      double a = 0;
      for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Kind::Fill || op.kind == DrawOp::Kind::Copy)
          a += static_cast<double>(op.dst.w) * op.dst.h;
      return a;
    };
    if (c.leavesSomethingOut)
      EXPECT_LT(area(kept), area(c.ops));
    else
      EXPECT_EQ(area(kept), area(c.ops));
  }
  for (SDL_Texture* tex : {picture, opaque, panel}) SDL_DestroyTexture(tex);
}

TEST(HiddenDraws, RecordedRectanglesOfTrianglesBecomeCopies) {
  Target t;
  SDL_Texture* picture = t.pattern(64, 32, 255);
  SDL_Color white{255, 255, 255, 255};
  // An axis-aligned quad (the whole picture, mirrored left-right) and a turned one.
  std::vector<SDL_Vertex> v = {{{10, 40}, white, {1, 1}},   {{74, 40}, white, {0, 1}},
                               {{74, 8}, white, {0, 0}},    {{10, 8}, white, {1, 0}},
                               {{100, 50}, white, {0, 1}},  {{140, 60}, white, {1, 1}},
                               {{130, 100}, white, {1, 0}}, {{90, 90}, white, {0, 0}}};
  // Two triangles per quad, sharing a diagonal: vertices 0 to 3 make the first quad, 4 to 7 the
  // second.
  std::vector<int> idx = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  std::vector<DrawOp> ops;
  recordGeometry(ops, picture, v.data(), static_cast<int>(v.size()), idx.data(),
                 static_cast<int>(idx.size()));
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].kind, DrawOp::Kind::Copy);
  // The first quad spans x 10 to 74 and y 8 to 40, which is the picture's own 64 x 32. Its left
  // edge carries texture u = 1 and its right edge u = 0, hence the horizontal flip.
  EXPECT_EQ(ops[0].src.w, 64);
  EXPECT_EQ(ops[0].src.h, 32);
  EXPECT_EQ(ops[0].dst.x, 10);
  EXPECT_EQ(ops[0].dst.y, 8);
  EXPECT_EQ(ops[0].flip, SDL_FLIP_HORIZONTAL);
  EXPECT_EQ(ops[1].kind, DrawOp::Kind::Geometry);
  // Both triangles of the turned quad stay together in one op.
  EXPECT_EQ(ops[1].indices.size(), 6u);
  SDL_DestroyTexture(picture);
}

}  // namespace
