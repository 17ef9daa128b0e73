#include "platform/render/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"

namespace eng {

Renderer::Renderer(Engine& engine) : engine_(engine) {
  hook_ = engine_.addHook(Engine::Phase::Render, [this] { onRenderPhase(); });
}

Renderer::~Renderer() {
  engine_.removeHook(hook_);
  textures_.clear();
  white_.reset();
  if (ownsSdl_ && sdl_) SDL_DestroyRenderer(sdl_);
  if (headlessSurface_) SDL_FreeSurface(headlessSurface_);
}

Renderer& Renderer::get() {
  return Engine::get().service<Renderer>();
}
Renderer* Renderer::find() {
  return Engine::exists() ? Engine::get().findService<Renderer>() : nullptr;
}

void Renderer::useWindow(SDL_Renderer* sdl) {
  textures_.clear();
  white_.reset();
  sdl_ = sdl;
  ownsSdl_ = false;
  drawEveryFrame_ = true;
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

bool Renderer::useHeadless(int width, int height) {
  textures_.clear();
  white_.reset();
  headlessSurface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!headlessSurface_) {
    Log::error("cannot make the headless drawing surface: ", SDL_GetError());
    return false;
  }
  sdl_ = SDL_CreateSoftwareRenderer(headlessSurface_);
  if (!sdl_) {
    Log::error("cannot make the software renderer: ", SDL_GetError());
    return false;
  }
  ownsSdl_ = true;
  software_ = true;
  drawEveryFrame_ = false;
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  return true;
}

Rect Renderer::viewport() const {
  if (!sdl_)
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  return letterbox(Screen::size(), {static_cast<float>(w), static_cast<float>(h)});
}

float Renderer::pixelScale() const {
  return viewport().width / static_cast<float>(Screen::width());
}

void Renderer::add(Renderable* r) {
  if (order_.count(r)) return;
  order_[r] = ++seq_;
  items_.push_back(r);
}

void Renderer::remove(Renderable* r) {
  order_.erase(r);
  items_.erase(std::remove(items_.begin(), items_.end(), r), items_.end());
}

void Renderer::onRenderPhase() {
  if (sdl_ && drawEveryFrame_) drawFrame();
}

void Renderer::drawFrame() {
  if (!sdl_) return;
  drawCalls_ = 0;
  const Camera* cam = Camera::main();
  Rect vp = viewport();
  Color bg = cam ? cam->backgroundColor : Color::black();
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255)); };
  // Clearing is the cheapest way to paint the screen; the letterbox bars, when there are
  // any, are painted over without blending.
  SDL_SetRenderDrawColor(sdl_, byte(bg.r), byte(bg.g), byte(bg.b), 255);
  SDL_RenderClear(sdl_);
  if (recording_) {
    DrawOp clear;
    clear.kind = DrawOp::Kind::Clear;
    clear.color = {byte(bg.r), byte(bg.g), byte(bg.b), 255};
    recording_->push_back(clear);
  }
  int tw = 0, th = 0;
  SDL_GetRendererOutputSize(sdl_, &tw, &th);
  if (vp.x >= 0.5f || vp.y >= 0.5f) {
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_FRect bars[2];
    if (vp.x >= 0.5f) {
      bars[0] = {0, 0, vp.x, static_cast<float>(th)};
      bars[1] = {vp.x + vp.width, 0, static_cast<float>(tw) - vp.x - vp.width,
                 static_cast<float>(th)};
    } else {
      bars[0] = {0, 0, static_cast<float>(tw), vp.y};
      bars[1] = {0, vp.y + vp.height, static_cast<float>(tw),
                 static_cast<float>(th) - vp.y - vp.height};
    }
    SDL_RenderFillRectsF(sdl_, bars, 2);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    if (recording_) {
      for (const SDL_FRect& bar : bars) {
        DrawOp op;
        op.kind = DrawOp::Kind::Fill;
        op.dst = bar;
        op.color = {0, 0, 0, 255};
        op.blend = SDL_BLENDMODE_NONE;
        recording_->push_back(op);
      }
    }
  }

  struct Item {
    SortKey key;
    uint64_t seq;
    Renderable* r;
  };
  std::vector<Item> list;
  list.reserve(items_.size());
  for (Renderable* r : items_) list.push_back({r->sortKey(), order_[r], r});
  std::sort(list.begin(), list.end(), [](const Item& a, const Item& b) {
    if (a.key.layer != b.key.layer) return a.key.layer < b.key.layer;
    if (a.key.order != b.key.order) return a.key.order < b.key.order;
    if (a.key.depth != b.key.depth) return a.key.depth > b.key.depth;
    return a.seq < b.seq;
  });
  RenderContext ctx(*this, cam);
  SDL_Rect clip{static_cast<int>(std::floor(vp.x)), static_cast<int>(std::floor(vp.y)),
                static_cast<int>(std::ceil(vp.width)), static_cast<int>(std::ceil(vp.height))};
  ctx.setClip(&clip);
  for (const Item& i : list) {
    try {
      i.r->render(ctx);
    } catch (const std::exception& e) {
      Log::error("drawing failed: ", e.what());
    }
  }
  ctx.setClip(nullptr);
}

bool Renderer::saveScreenshot(const std::filesystem::path& file, std::string& error) {
  if (!sdl_) {
    error = "nothing is drawn in this run";
    return false;
  }
  drawFrame();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!shot ||
      SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
    error = std::string("cannot read the frame: ") + SDL_GetError();
    return false;
  }
  // Everything drawn is opaque; keep the file free of stray alpha.
  for (int y = 0; y < h; ++y) {
    uint8_t* row = static_cast<uint8_t*>(shot->pixels) + y * shot->pitch;
    for (int x = 0; x < w; ++x) row[x * 4 + 3] = 255;
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (IMG_SavePNG(shot.get(), file.string().c_str()) != 0) {
    error = std::string("cannot write ") + file.string() + ": " + IMG_GetError();
    return false;
  }
  Log::info("screenshot saved to ", file.string());
  return true;
}

SDL_Texture* Renderer::spriteTexture(const Sprite& sprite, float scale, Vec2* texSize) {
  if (!sdl_) return nullptr;
  float bucket = 1;
  // Eighths: close enough to draw most sprites at exactly their rasterised size, coarse
  // enough that a scale animation does not make a texture per frame.
  if (sprite.svg) bucket = std::clamp(std::ceil(scale * 8.0f - 1e-3f) / 8.0f, 0.125f, 8.0f);
  std::string key = sprite.file + "@" + std::to_string(bucket);
  auto it = textures_.find(key);
  if (it == textures_.end()) {
    SurfacePtr s = loadImage(sprite.file, bucket);
    TexturePtr t = s ? createTexture(s.get()) : nullptr;
    it = textures_.emplace(key, std::move(t)).first;
  }
  SDL_Texture* t = it->second.get();
  if (t && texSize) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    *texSize = {static_cast<float>(w), static_cast<float>(h)};
  }
  return t;
}

TexturePtr Renderer::createTexture(SDL_Surface* surface) {
  if (!sdl_ || !surface) return nullptr;
  // Textures in the target's own pixel format blit without conversion.
  SurfacePtr converted;
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (converted) surface = converted.get();
  }
  TexturePtr t(SDL_CreateTextureFromSurface(sdl_, surface));
  if (!t) {
    Log::error("cannot make a texture: ", SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  return t;
}

SDL_Texture* Renderer::whiteTexture() {
  if (!white_ && sdl_) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    white_ = createTexture(s.get());
  }
  return white_.get();
}

// ---------------------------------------------------------------------------------------

RenderContext::RenderContext(Renderer& r, const Camera* cam)
    : renderer(r), sdl(r.sdl()), viewport(r.viewport()), scale(r.pixelScale()), camera(cam) {}

Affine2 RenderContext::pixelFromScreen() const {
  // Screen y grows upwards; target y grows downwards.
  return {scale, 0, 0, -scale, viewport.x, viewport.y + viewport.height};
}

Affine2 RenderContext::pixelFromWorld() const {
  if (!camera) return pixelFromScreen();
  Rect w = camera->worldRect();
  float sx = viewport.width / w.width, sy = viewport.height / w.height;
  return {sx, 0, 0, -sy, viewport.x - w.x * sx, viewport.y + viewport.height + w.y * sy};
}

Vec2 RenderContext::worldToPixel(Vec2 world) const {
  return pixelFromWorld().apply(world);
}

float RenderContext::pixelsPerWorldUnit() const {
  return pixelFromWorld().a;
}

namespace {

SDL_Vertex vertex(Vec2 p, Vec2 uv, SDL_Color c) {
  return {{p.x, p.y}, c, {uv.x, uv.y}};
}

SDL_Color toSdl(Color c) {
  return {static_cast<Uint8>(std::lround(clamp01(c.r) * 255)),
          static_cast<Uint8>(std::lround(clamp01(c.g) * 255)),
          static_cast<Uint8>(std::lround(clamp01(c.b) * 255)),
          static_cast<Uint8>(std::lround(clamp01(c.a) * 255))};
}

}  // namespace

void RenderContext::drawGeometry(SDL_Texture* texture, const SDL_Vertex* v, int count,
                                 const int* idx, int indexCount) {
  if (count <= 0) return;
  SDL_RenderGeometry(sdl, texture, v, count, idx, indexCount);
  renderer.countDrawCall();
  if (auto* ops = renderer.recording()) recordGeometry(*ops, texture, v, count, idx, indexCount);
}

void RenderContext::copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst,
                         SDL_Color color, double angle, SDL_RendererFlip flip) {
  // Modulation sends SDL's software blitter down a slow path; SDL skips it for white
  // and opaque, so plain pictures stay fast.
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  if (angle == 0 && flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(sdl, texture, src, &dst);
  else
    SDL_RenderCopyExF(sdl, texture, src, &dst, angle, nullptr, flip);
  renderer.countDrawCall();
  if (auto* ops = renderer.recording()) {
    DrawOp op;
    op.kind = DrawOp::Kind::Copy;
    op.texture = texture;
    op.hasSrc = src != nullptr;
    if (src) op.src = *src;
    op.dst = dst;
    op.angle = angle;
    op.flip = flip;
    op.color = color;
    SDL_GetTextureBlendMode(texture, &op.blend);
    ops->push_back(op);
  }
}

void RenderContext::fillRect(const SDL_FRect& dst, SDL_Color color, SDL_BlendMode blend) {
  SDL_SetRenderDrawBlendMode(sdl, blend);
  SDL_SetRenderDrawColor(sdl, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectF(sdl, &dst);
  if (blend != SDL_BLENDMODE_BLEND) SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  renderer.countDrawCall();
  if (auto* ops = renderer.recording()) {
    DrawOp op;
    op.kind = DrawOp::Kind::Fill;
    op.dst = dst;
    op.color = color;
    op.blend = blend;
    ops->push_back(op);
  }
}

void RenderContext::setClip(const SDL_Rect* clip) {
  SDL_RenderSetClipRect(sdl, clip);
  if (auto* ops = renderer.recording()) {
    DrawOp op;
    op.kind = DrawOp::Kind::Clip;
    op.hasClip = clip != nullptr;
    if (clip) op.clip = *clip;
    ops->push_back(op);
  }
}

void RenderContext::drawQuad(SDL_Texture* texture, const Vec2 c[4], const Vec2 uv[4], Color color) {
  SDL_Color sc = toSdl(color);
  SDL_Vertex v[4] = {vertex(c[0], uv[0], sc), vertex(c[1], uv[1], sc), vertex(c[2], uv[2], sc),
                     vertex(c[3], uv[3], sc)};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  drawGeometry(texture, v, 4, idx, 6);
}

void RenderContext::drawSprite(const Sprite& sprite, const Affine2& toPixel, Vec2 size, Color color,
                               DrawMode mode, float unitsPerPx, bool flipX, bool flipY) {
  if (color.a <= 0 || size.x == 0 || size.y == 0) return;
  if (unitsPerPx <= 0) unitsPerPx = size.x / sprite.pixelSize.x;
  // How many target pixels one picture pixel covers decides the SVG raster size.
  float pxPerSpritePx =
      std::sqrt(std::fabs(toPixel.a * toPixel.d - toPixel.b * toPixel.c)) * unitsPerPx;
  Vec2 texSize;
  SDL_Texture* tex = renderer.spriteTexture(sprite, pxPerSpritePx, &texSize);
  if (!tex) return;
  SDL_Color sc = toSdl(color);

  if (mode == DrawMode::Simple) {
    // Columns of the map: where the local x and y axes go in target pixels.
    float ax = toPixel.a, ay = toPixel.b, bx = toPixel.c, by = toPixel.d;
    float lenA = std::sqrt(ax * ax + ay * ay), lenB = std::sqrt(bx * bx + by * by);
    bool orthogonal = std::fabs(ax * bx + ay * by) <= 1e-3f * lenA * lenB;
    if (orthogonal && lenA > 0 && lenB > 0) {
      // The fast path: a blit, rotated when needed. The software renderer is several times
      // faster this way than with triangles.
      Vec2 c = toPixel.apply(size * 0.5f);
      float w = lenA * std::fabs(size.x), h = lenB * std::fabs(size.y);
      // Whole pixels: crisper, and a picture drawn at its own size blits unscaled, which
      // is much faster than SDL's scaled blit.
      float x0 = std::round(c.x - w / 2), y0 = std::round(c.y - h / 2);
      SDL_FRect dst{x0, y0, std::round(c.x + w / 2) - x0, std::round(c.y + h / 2) - y0};
      double angle = std::atan2(ay, ax) * kRadToDeg;
      bool mirrored = (ax * by - ay * bx) > 0;  // y-up local space normally flips to y-down
      if (size.x < 0) mirrored = !mirrored, angle += 180;
      if (size.y < 0) mirrored = !mirrored;
      int flip = SDL_FLIP_NONE;
      if (flipX) flip |= SDL_FLIP_HORIZONTAL;
      if (flipY != mirrored) flip |= SDL_FLIP_VERTICAL;
      if (std::fabs(angle) < 1e-3) angle = 0;
      copy(tex, nullptr, dst, sc, angle, static_cast<SDL_RendererFlip>(flip));
      return;
    }
    float u0 = flipX ? 1.f : 0.f, u1 = 1 - u0, v0 = flipY ? 0.f : 1.f, v1 = 1 - v0;
    Vec2 cs[4] = {toPixel.apply({0, 0}), toPixel.apply({size.x, 0}), toPixel.apply(size),
                  toPixel.apply({0, size.y})};
    Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    drawQuad(tex, cs, uv, color);
    return;
  }

  std::vector<SDL_Vertex> verts;
  std::vector<int> idx;
  auto addQuad = [&](Vec2 a, Vec2 b, Vec2 uvA, Vec2 uvB) {  // a, b: local corners, uv in picture px
    int base = static_cast<int>(verts.size());
    auto uvOf = [&](Vec2 px) {
      float u = px.x / sprite.pixelSize.x, v = 1 - px.y / sprite.pixelSize.y;
      if (flipX) u = 1 - u;
      if (flipY) v = 1 - v;
      return Vec2{u, v};
    };
    verts.push_back(vertex(toPixel.apply({a.x, a.y}), uvOf({uvA.x, uvA.y}), sc));
    verts.push_back(vertex(toPixel.apply({b.x, a.y}), uvOf({uvB.x, uvA.y}), sc));
    verts.push_back(vertex(toPixel.apply({b.x, b.y}), uvOf({uvB.x, uvB.y}), sc));
    verts.push_back(vertex(toPixel.apply({a.x, b.y}), uvOf({uvA.x, uvB.y}), sc));
    for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
  };
  const Vec2 P = sprite.pixelSize;
  if (mode == DrawMode::Sliced) {
    float L = sprite.border[0], B = sprite.border[1], R = sprite.border[2], T = sprite.border[3];
    float l = L * unitsPerPx, b = B * unitsPerPx, r = R * unitsPerPx, t = T * unitsPerPx;
    // A rectangle smaller than its borders shrinks the borders evenly.
    if (l + r > std::fabs(size.x) && l + r > 0) {
      float k = std::fabs(size.x) / (l + r);
      l *= k;
      r *= k;
    }
    if (b + t > std::fabs(size.y) && b + t > 0) {
      float k = std::fabs(size.y) / (b + t);
      b *= k;
      t *= k;
    }
    float xs[4] = {0, l, size.x - r, size.x}, ys[4] = {0, b, size.y - t, size.y};
    float pxs[4] = {0, L, P.x - R, P.x}, pys[4] = {0, B, P.y - T, P.y};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j]) {
          addQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {pxs[i], pys[j]},
                  {pxs[i + 1], pys[j + 1]});
        }
  } else {  // tiled from the bottom-left corner, the last row and column cut
    float tw = P.x * unitsPerPx, th = P.y * unitsPerPx;
    if (tw <= 0 || th <= 0) return;
    int nx = static_cast<int>(std::ceil(size.x / tw)),
        ny = static_cast<int>(std::ceil(size.y / th));
    if (static_cast<long long>(nx) * ny > 4096) return;  // a mistake in the scene; do not hang
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        float x0 = i * tw, y0 = j * th, x1 = std::min(size.x, x0 + tw),
              y1 = std::min(size.y, y0 + th);
        addQuad({x0, y0}, {x1, y1}, {0, 0}, {(x1 - x0) / unitsPerPx, (y1 - y0) / unitsPerPx});
      }
  }
  drawGeometry(tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
               static_cast<int>(idx.size()));
}

void RenderContext::drawPolyline(const std::vector<Vec2>& pts, float width, Color color,
                                 bool loop) {
  if (pts.size() < 2 || width <= 0 || color.a <= 0) return;
  SDL_Color sc = toSdl(color);
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  size_t n = pts.size(), segs = loop ? n : n - 1;
  float hw = width / 2;
  for (size_t s = 0; s < segs; ++s) {
    Vec2 a = pts[s], b = pts[(s + 1) % n];
    Vec2 d = (b - a).normalized();
    if (d == Vec2{}) continue;
    Vec2 nrm{-d.y * hw, d.x * hw};
    // Extend each segment by half the width so joints do not show gaps.
    Vec2 ea = a - d * hw, eb = b + d * hw;
    int base = static_cast<int>(v.size());
    v.push_back(vertex(ea + nrm, {0, 0}, sc));
    v.push_back(vertex(eb + nrm, {1, 0}, sc));
    v.push_back(vertex(eb - nrm, {1, 1}, sc));
    v.push_back(vertex(ea - nrm, {0, 1}, sc));
    for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
  }
  drawGeometry(nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
               static_cast<int>(idx.size()));
}

}  // namespace eng
