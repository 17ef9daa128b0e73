/*
 * Draws a frame by asking the registered Renderables for their draws and sending these to SDL.
 * Draws are queued as DrawOps rather than issued at once: RenderContext turns sprites, quads and
 * lines into ops, and flushQueued drops the hidden ones and replays the rest. Sprite textures live
 * in a cache keyed by file and size and are made on first use. The queue holds bare texture
 * pointers, so a texture must outlive the ops that name it, which is why TextureDeleter flushes
 * first. useWindow or useHeadless has to supply an SDL renderer before anything is drawn.
 */
#include "platform/render/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"

namespace eng {

Renderer::Renderer(Engine& engine) : engine_(engine) {
  hook_ = engine_.addHook(Engine::Phase::Render, [this] { onRenderPhase(); });
}

namespace {
// The renderer whose frame has queued draws, so that destroying a texture issues them first.
Renderer* gQueuing = nullptr;
}  // namespace

void TextureDeleter::operator()(SDL_Texture* t) const {
  if (gQueuing) gQueuing->flushQueued();
  SDL_DestroyTexture(t);
}

Renderer::~Renderer() {
  // Pending draws are thrown away and gQueuing is cleared before the textures go; otherwise a
  // texture's deleter would start a flush on a renderer being torn down. The retired SDL renderers
  // go last, because destroying one also frees the textures made by it.
  queued_.clear();
  if (gQueuing == this) gQueuing = nullptr;
  engine_.removeHook(hook_);
  textures_.clear();
  white_.reset();
  releaseSdl();
  for (const Retired& r : retired_) {
    SDL_DestroyRenderer(r.sdl);
    if (r.surface) SDL_FreeSurface(r.surface);
  }
}

// A headless renderer and its surface are ours (a window's renderer belongs to the window).
// One replaced by another is kept until the end: pictures made by it (a text's, a particle
// system's) may still be let go later, and destroying it would free them under their owners.
void Renderer::releaseSdl() {
  // The second branch covers useHeadless failing after its surface was made: there is a surface
  // then but no owned renderer.
  if (ownsSdl_ && sdl_)
    retired_.push_back({sdl_, headlessSurface_});
  else if (headlessSurface_)
    SDL_FreeSurface(headlessSurface_);
  sdl_ = nullptr;
  headlessSurface_ = nullptr;
  ownsSdl_ = false;
}

Renderer& Renderer::get() {
  return Engine::get().service<Renderer>();
}
Renderer* Renderer::find() {
  return Engine::exists() ? Engine::get().findService<Renderer>() : nullptr;
}

void Renderer::useWindow(SDL_Renderer* sdl) {
  // Emptying the cache comes first, while sdl_ is still the old renderer: deleting a texture may
  // flush queued draws, and they have to go to the renderer that made their textures.
  textures_.clear();
  white_.reset();
  releaseSdl();
  sdl_ = sdl;
  ownsSdl_ = false;
  // Makes the render phase draw on its own. Headless drawing sets this to false and waits for a
  // call to drawFrame, such as the one in saveScreenshot.
  drawEveryFrame_ = true;
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

bool Renderer::useHeadless(int width, int height) {
  textures_.clear();
  white_.reset();
  releaseSdl();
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

// Adding twice keeps the first number. The numbers keep rising, so something removed and added
// again counts as the newest.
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

void Renderer::queue(DrawOp&& op) {
  gQueuing = this;
  queued_.push_back(std::move(op));
}

void Renderer::flushQueued() {
  if (gQueuing == this) gQueuing = nullptr;
  if (queued_.empty() || !sdl_) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  // Reference drawing keeps hidden draws, so the queue is replayed as it was built.
  if (!reference_) dropHiddenDraws(queued_, w, h);
  replayDrawOps(sdl_, queued_);
  queued_.clear();
}

void Renderer::drawFrame() {
  if (!sdl_) return;
  ++frame_;
  drawCalls_ = 0;
  const Camera* cam = Camera::main();
  Rect vp = viewport();
  Color bg = cam ? cam->backgroundColor : Color::black();
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255)); };
  // Clearing is the cheapest way to paint the screen; the letterbox bars, when there are
  // any, are painted over without blending.
  DrawOp clear;
  clear.kind = DrawOp::Kind::Clear;
  clear.color = {byte(bg.r), byte(bg.g), byte(bg.b), 255};
  if (recording_) recording_->push_back(clear);
  queue(std::move(clear));
  int tw = 0, th = 0;
  SDL_GetRendererOutputSize(sdl_, &tw, &th);
  // An offset below half a pixel gets no bar. In a target 1000 wide, a viewport at x 100 and 800
  // wide gets bars from 0 to 100 and from 900 to 1000. They are queued before the clip is set,
  // which would cut them off.
  if (vp.x >= 0.5f || vp.y >= 0.5f) {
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
    for (const SDL_FRect& bar : bars) {
      DrawOp op;
      op.kind = DrawOp::Kind::Fill;
      op.dst = bar;
      op.color = {0, 0, 0, 255};
      op.blend = SDL_BLENDMODE_NONE;
      if (recording_) recording_->push_back(op);
      queue(std::move(op));
    }
  }

  struct Item {
    SortKey key;
    uint64_t seq;
    Renderable* r;
  };
  std::vector<Item> list;
  list.reserve(items_.size());
  // Keys are read once, before drawing starts, so a key that changes while the frame is drawn
  // takes effect in the next one.
  for (Renderable* r : items_) list.push_back({r->sortKey(), order_[r], r});
  // Lower layers and orders come first and so lie underneath; within them a greater depth is drawn
  // earlier, behind a smaller one. The sequence number settles ties, because std::sort does not
  // keep equal items in order and their stacking could change between frames.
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
    // A Renderable that throws loses the rest of its own drawing; what it queued stays, and the
    // others are still drawn.
    try {
      i.r->render(ctx);
    } catch (const std::exception& e) {
      Log::error("drawing failed: ", e.what());
    }
  }
  // Turns clipping off at the end so that the next frame's bars are not cut.
  ctx.setClip(nullptr);
  flushQueued();
  // Pictures a window has not drawn for a while (a scene left behind) are let go.
  if (drawEveryFrame_ && frame_ % 60 == 0) dropUnusedTextures();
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
    // RGBA32 is red, green, blue, alpha in memory order, so alpha is byte 3 of the four. Rows are
    // stepped by pitch, which can exceed w * 4.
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

namespace {

// Whether every pixel of a rectangle of a 32-bit surface has full alpha.
bool opaqueIn(SDL_Surface* s, int x0, int y0, int x1, int y1) {
  // The area is cut to the surface. Nothing left counts as not opaque, so a sprite whose borders
  // meet has no opaque middle.
  x0 = std::max(0, x0), y0 = std::max(0, y0), x1 = std::min(s->w, x1), y1 = std::min(s->h, y1);
  if (x1 <= x0 || y1 <= y0) return false;
  Uint32 amask = s->format->Amask;
  if (amask == 0) return true;
  for (int y = y0; y < y1; ++y) {
    const Uint32* row =
        reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = x0; x < x1; ++x)
      if ((row[x] & amask) != amask) return false;
  }
  return true;
}

}  // namespace

// Finds or makes the cache entry for key; w above 0 asks for an exact pixel size, otherwise scale
// applies. A picture that fails to load is stored too, with no texture, so it is not read and
// logged again on each use. The pointer leads into the cache, so it has to be used before the
// entry can be dropped.
Renderer::TextureEntry* Renderer::textureEntry(const std::string& key, const Sprite& sprite,
                                               float scale, int w, int h) {
  auto it = textures_.find(key);
  if (it == textures_.end()) {
    SurfacePtr s = w > 0 ? loadImageSized(sprite.file, w, h) : loadImage(sprite.file, scale);
    TextureEntry e;
    if (s && SDL_LockSurface(s.get()) == 0) {
      e.facts.opaque = opaqueIn(s.get(), 0, 0, s->w, s->h);
      if (sprite.hasBorder() && sprite.pixelSize.x > 0 && sprite.pixelSize.y > 0) {
        // border holds left, bottom, right, top, while surface rows start at the top, so the upper
        // edge uses border[3]. A 100 pixel square with borders of 20, rasterised at 200 by 200,
        // has its middle from 40 to 160.
        float sx = s->w / sprite.pixelSize.x, sy = s->h / sprite.pixelSize.y;
        // The middle as sliced drawing cuts it from the texture.
        e.facts.middleOpaque =
            opaqueIn(s.get(), static_cast<int>(std::lround(sprite.border[0] * sx)),
                     static_cast<int>(std::lround(sprite.border[3] * sy)),
                     static_cast<int>(std::lround((sprite.pixelSize.x - sprite.border[2]) * sx)),
                     static_cast<int>(std::lround((sprite.pixelSize.y - sprite.border[1]) * sy)));
      }
      SDL_UnlockSurface(s.get());
      e.size = {static_cast<float>(s->w), static_cast<float>(s->h)};
    }
    e.texture = s ? createTexture(s.get()) : nullptr;
    it = textures_.emplace(key, std::move(e)).first;
  }
  it->second.lastUsed = frame_;
  return it->second.texture ? &it->second : nullptr;
}

SDL_Texture* Renderer::spriteTexture(const Sprite& sprite, float scale, Vec2* texSize,
                                     TextureFacts* facts) {
  if (!sdl_) return nullptr;
  // For an SVG, scale 0.3 becomes 0.375, since 2.4 eighths round up to 3: up to the cap of 8 the
  // picture is shrunk a little rather than enlarged. The small subtraction keeps rounding noise
  // just above an eighth from taking the next one. Other formats stay at 1, as they come at their
  // own size.
  float bucket = 1;
  // Eighths: close enough to draw most sprites at exactly their rasterised size, coarse
  // enough that a scale animation does not make a texture per frame.
  if (sprite.svg) bucket = std::clamp(std::ceil(scale * 8.0f - 1e-3f) / 8.0f, 0.125f, 8.0f);
  TextureEntry* e = textureEntry(sprite.file + "@" + std::to_string(bucket), sprite, bucket, 0, 0);
  if (!e) return nullptr;
  if (texSize) *texSize = e->size;
  if (facts) *facts = e->facts;
  return e->texture.get();
}

// Gives an SVG rasterised at w by h once that size has settled. Until then, and for other formats
// or sizes beyond 4096, it returns the texture spriteTexture picks, so a caller that needs the
// real size has to read texSize.
SDL_Texture* Renderer::spriteTextureSized(const Sprite& sprite, int w, int h, Vec2* texSize,
                                          TextureFacts* facts) {
  if (!sdl_) return nullptr;
  float scale = sprite.pixelSize.x > 0 ? static_cast<float>(w) / sprite.pixelSize.x : 1;
  if (!sprite.svg || w <= 0 || h <= 0 || w > 4096 || h > 4096)
    return spriteTexture(sprite, scale, texSize, facts);
  std::string key = sprite.file + "#" + std::to_string(w) + "x" + std::to_string(h);
  if (!textures_.count(key)) {
    // A size asked for in two frames running is not an animation passing through; a frame
    // drawn on demand (a headless screenshot) has no next frame to wait for.
    auto asked = sizesAsked_.find(key);
    // Asked for in frame 10 and again in 11, the size is rasterised, as 10 + 1 >= 11. Asked for
    // next in 12 instead, it starts waiting anew from 12.
    bool steady = !drawEveryFrame_ || (asked != sizesAsked_.end() && asked->second + 1 >= frame_);
    if (!steady) {
      sizesAsked_[key] = frame_;
      return spriteTexture(sprite, scale, texSize, facts);
    }
    if (asked != sizesAsked_.end()) sizesAsked_.erase(asked);
  }
  TextureEntry* e = textureEntry(key, sprite, 1, w, h);
  if (!e) return spriteTexture(sprite, scale, texSize, facts);
  if (texSize) *texSize = e->size;
  if (facts) *facts = e->facts;
  return e->texture.get();
}

void Renderer::dropUnusedTextures() {
  constexpr uint64_t kKeepFrames = 600;  // ten seconds
  // An entry last used in frame 100 is past its time after frame 700, and the check every 60
  // frames removes it at 720. Size requests are kept for 2 frames, longer than the steadiness test
  // looks back.
  for (auto it = textures_.begin(); it != textures_.end();)
    it = it->second.lastUsed + kKeepFrames < frame_ ? textures_.erase(it) : std::next(it);
  for (auto it = sizesAsked_.begin(); it != sizesAsked_.end();)
    it = it->second + 2 < frame_ ? sizesAsked_.erase(it) : std::next(it);
}

// The caller keeps its surface. The temporary copy is owned by converted and must live until the
// texture is made; if the conversion fails, the original surface is used.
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
  Rect w = camera->viewRect();
  float sx = viewport.width / w.width, sy = viewport.height / w.height;
  // The offsets put the view's bottom-left corner on the viewport's. A view from -5 to 5 both ways
  // in a 100 pixel square at 0,0 has scales of 10 and offsets of 50, so the world origin falls in
  // the middle.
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

// The recording gets rectangles where recordGeometry finds them; the queue gets the triangles as
// they are. Both copy the arrays, since the ops are replayed after this call has returned and the
// arrays may be local to the caller. Without indices, the vertices are numbered in order, three to
// a triangle.
void RenderContext::drawGeometry(SDL_Texture* texture, const SDL_Vertex* v, int count,
                                 const int* idx, int indexCount) {
  if (count <= 0) return;
  renderer.countDrawCall();
  if (auto* ops = renderer.recording()) recordGeometry(*ops, texture, v, count, idx, indexCount);
  DrawOp op;
  op.kind = DrawOp::Kind::Geometry;
  op.texture = texture;
  op.vertices.assign(v, v + count);
  if (idx) {
    op.indices.assign(idx, idx + indexCount);
  } else {
    op.indices.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) op.indices[static_cast<size_t>(i)] = i;
  }
  renderer.queue(std::move(op));
}

// Queues one textured rectangle. The caller may ask for no blending when the source pixels are
// opaque; that request counts only if color is opaque as well and reference drawing is off. A
// wrong request affects more than this draw, since dropHiddenDraws removes what lies under a large
// unblended copy.
void RenderContext::copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst,
                         SDL_Color color, double angle, SDL_RendererFlip flip,
                         SDL_BlendMode blend) {
  if (!texture || dst.w <= 0 || dst.h <= 0) return;
  renderer.countDrawCall();
  DrawOp op;
  op.kind = DrawOp::Kind::Copy;
  op.texture = texture;
  op.hasSrc = src != nullptr;
  if (src) op.src = *src;
  op.dst = dst;
  op.angle = angle;
  op.flip = flip;
  // Modulation sends SDL's software blitter down a slow path; SDL skips it for white
  // and opaque, so plain pictures stay fast.
  op.color = color;
  op.blend = color.a == 255 && !renderer.referenceDrawing() ? blend : SDL_BLENDMODE_BLEND;
  if (auto* ops = renderer.recording()) ops->push_back(op);
  renderer.queue(std::move(op));
}

void RenderContext::fillRect(const SDL_FRect& dst, SDL_Color color) {
  renderer.countDrawCall();
  DrawOp op;
  op.kind = DrawOp::Kind::Fill;
  op.dst = dst;
  op.color = color;
  op.blend =
      color.a == 255 && !renderer.referenceDrawing() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (auto* ops = renderer.recording()) ops->push_back(op);
  renderer.queue(std::move(op));
}

// Replaces the clip instead of narrowing it, so whoever sets a smaller one has to restore the
// former. The change is queued like a draw and so keeps its place among them.
void RenderContext::setClip(const SDL_Rect* clip) {
  clipOn_ = clip != nullptr;
  if (clip) clip_ = *clip;
  DrawOp op;
  op.kind = DrawOp::Kind::Clip;
  op.hasClip = clipOn_;
  op.clip = clip_;
  if (auto* ops = renderer.recording()) ops->push_back(op);
  renderer.queue(std::move(op));
}

void RenderContext::drawQuad(SDL_Texture* texture, const Vec2 c[4], const Vec2 uv[4], Color color) {
  SDL_Color sc = toSdl(color);
  SDL_Vertex v[4] = {vertex(c[0], uv[0], sc), vertex(c[1], uv[1], sc), vertex(c[2], uv[2], sc),
                     vertex(c[3], uv[3], sc)};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  drawGeometry(texture, v, 4, idx, 6);
}

// Draws the area from local 0,0 to size, mapped by toPixel. Simple sprites become a single copy,
// or a quad when the map is sheared. Sliced and tiled ones go through drawSlicedCopies if it
// accepts them, otherwise through one batch of triangles.
void RenderContext::drawSprite(const Sprite& sprite, const Affine2& toPixel, Vec2 size, Color color,
                               DrawMode mode, float unitsPerPx, bool flipX, bool flipY) {
  if (color.a <= 0 || size.x == 0 || size.y == 0) return;
  // Without a given ratio, the sprite's pixels are taken to fill the width. The square root of the
  // determinant below averages the two axis scales: 2 and 8 give 4.
  if (unitsPerPx <= 0) unitsPerPx = size.x / sprite.pixelSize.x;
  // How many target pixels one picture pixel covers decides the SVG raster size.
  float pxPerSpritePx =
      std::sqrt(std::fabs(toPixel.a * toPixel.d - toPixel.b * toPixel.c)) * unitsPerPx;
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
      // Both edges are rounded and the size is taken from them: centre 10.3 and width 5 give edges
      // 8 and 13, and a neighbour that shares an edge rounds it to the same pixel.
      SDL_FRect dst{x0, y0, std::round(c.x + w / 2) - x0, std::round(c.y + h / 2) - y0};
      double angle = std::atan2(ay, ax) * kRadToDeg;
      bool mirrored = (ax * by - ay * bx) > 0;  // y-up local space normally flips to y-down
      // A half turn reverses both axes and the vertical flip puts y back, so a negative width
      // mirrors just x. A negative height needs the flip alone.
      if (size.x < 0) mirrored = !mirrored, angle += 180;
      if (size.y < 0) mirrored = !mirrored;
      int flip = SDL_FLIP_NONE;
      if (flipX) flip |= SDL_FLIP_HORIZONTAL;
      if (flipY != mirrored) flip |= SDL_FLIP_VERTICAL;
      // An angle of exactly 0 lets the replay use the plain copy and lets dropHiddenDraws take the
      // draw as a cover.
      if (std::fabs(angle) < 1e-3) angle = 0;
      // Rasterised at the drawn size, the copy needs no scaling.
      TextureFacts facts;
      SDL_Texture* tex =
          renderer.referenceDrawing()
              ? renderer.spriteTexture(sprite, pxPerSpritePx, nullptr)
              : renderer.spriteTextureSized(sprite, static_cast<int>(dst.w),
                                            static_cast<int>(dst.h), nullptr, &facts);
      if (!tex) return;
      copy(tex, nullptr, dst, sc, angle, static_cast<SDL_RendererFlip>(flip),
           facts.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      return;
    }
    SDL_Texture* tex = renderer.spriteTexture(sprite, pxPerSpritePx, nullptr);
    if (!tex) return;
    float u0 = flipX ? 1.f : 0.f, u1 = 1 - u0, v0 = flipY ? 0.f : 1.f, v1 = 1 - v0;
    Vec2 cs[4] = {toPixel.apply({0, 0}), toPixel.apply({size.x, 0}), toPixel.apply(size),
                  toPixel.apply({0, size.y})};
    Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    drawQuad(tex, cs, uv, color);
    return;
  }

  Vec2 texSize;
  TextureFacts facts;
  SDL_Texture* tex = renderer.spriteTexture(sprite, pxPerSpritePx, &texSize, &facts);
  if (!tex) return;
  if (!flipX && !flipY && !renderer.referenceDrawing() &&
      drawSlicedCopies(sprite, tex, texSize, facts, toPixel, size, sc, mode, unitsPerPx))
    return;
  std::vector<SDL_Vertex> verts;
  std::vector<int> idx;
  auto addQuad = [&](Vec2 a, Vec2 b, Vec2 uvA, Vec2 uvB) {  // a, b: local corners, uv in picture px
    int base = static_cast<int>(verts.size());
    auto uvOf = [&](Vec2 px) {
      // px counts picture pixels from the bottom left; v is turned over because texture rows start
      // at the top. The flips then mirror across the whole picture.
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
      // Borders of 20 and 40 in a width of 30 shrink by 0.5 to 10 and 20. The middle column then
      // has no width and is skipped below.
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
    // xs and ys are the cut lines in local units, pxs and pys the matching ones in picture pixels.
    // The picture's lines do not shrink, so squeezed borders still show their whole image.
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
    // A width of 25 with tiles of 10 needs 3 columns. The last runs from 20 to 25 and takes the
    // left half of the picture.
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

// Does the work of drawSprite's sliced and tiled branches with copies instead of triangles. False
// means nothing was drawn and the caller must use triangles; true means the sprite is dealt with,
// even when there was nothing to draw.
bool RenderContext::drawSlicedCopies(const Sprite& sprite, SDL_Texture* tex, Vec2 texSize,
                                     const TextureFacts& facts, const Affine2& m, Vec2 size,
                                     SDL_Color sc, DrawMode mode, float unitsPerPx) {
  // Only the usual case: unrotated, local y up and target y down, positive size.
  if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d >= 0 || size.x <= 0 || size.y <= 0) return false;
  const Vec2 P = sprite.pixelSize;
  if (P.x <= 0 || P.y <= 0) return false;
  float tsx = texSize.x / P.x, tsy = texSize.y / P.y;  // texture pixels per picture pixel
  // Each piece as a rectangle copy; edges on whole target pixels, shared by neighbouring
  // pieces, so nothing is drawn twice and no seam opens between them.
  auto px = [&](float x) { return std::round(m.a * x + m.tx); };
  auto py = [&](float y) { return std::round(m.d * y + m.ty); };
  auto piece = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                   bool opaque) {
    float X0 = px(x0), X1 = px(x1), Y0 = py(y1), Y1 = py(y0);  // target y runs down
    if (X1 <= X0 || Y1 <= Y0) return;
    // Picture y runs up, texture rows down.
    int sx0 = static_cast<int>(std::lround(u0 * tsx)),
        sx1 = static_cast<int>(std::lround(u1 * tsx));
    // In a picture 100 high with tsy 2, the strip from 0 to 20 is rows 160 to 200.
    int sy0 = static_cast<int>(std::lround((P.y - v1) * tsy)),
        sy1 = static_cast<int>(std::lround((P.y - v0) * tsy));
    if (sx1 <= sx0 || sy1 <= sy0) return;
    SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
    copy(tex, &src, {X0, Y0, X1 - X0, Y1 - Y0}, sc, 0, SDL_FLIP_NONE,
         opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  };
  if (mode == DrawMode::Sliced) {
    float L = sprite.border[0], B = sprite.border[1], R = sprite.border[2], T = sprite.border[3];
    float l = L * unitsPerPx, b = B * unitsPerPx, r = R * unitsPerPx, t = T * unitsPerPx;
    // A rectangle smaller than its borders shrinks the borders evenly.
    if (l + r > size.x && l + r > 0) {
      float k = size.x / (l + r);
      l *= k;
      r *= k;
    }
    if (b + t > size.y && b + t > 0) {
      float k = size.y / (b + t);
      b *= k;
      t *= k;
    }
    float xs[4] = {0, l, size.x - r, size.x}, ys[4] = {0, b, size.y - t, size.y};
    float pxs[4] = {0, L, P.x - R, P.x}, pys[4] = {0, B, P.y - T, P.y};
    // The centre piece has its own opacity fact, so a panel with see-through corners can still get
    // an unblended middle that hides what is under it.
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
          piece(xs[i], ys[j], xs[i + 1], ys[j + 1], pxs[i], pys[j], pxs[i + 1], pys[j + 1],
                (i == 1 && j == 1) ? facts.middleOpaque : facts.opaque);
    return true;
  }
  // Tiled from the bottom-left corner, the last row and column cut.
  float tw = P.x * unitsPerPx, th = P.y * unitsPerPx;
  if (tw <= 0 || th <= 0) return true;
  int nx = static_cast<int>(std::ceil(size.x / tw)), ny = static_cast<int>(std::ceil(size.y / th));
  if (static_cast<long long>(nx) * ny > 4096) return true;  // a mistake in the scene; do not hang
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      float x0 = i * tw, y0 = j * th, x1 = std::min(size.x, x0 + tw),
            y1 = std::min(size.y, y0 + th);
      // The cut tile keeps the picture's bottom-left part.
      piece(x0, y0, x1, y1, 0, 0, (x1 - x0) / unitsPerPx, (y1 - y0) / unitsPerPx, facts.opaque);
    }
  return true;
}

// Makes one quad per segment, with loop adding the one from the last point back to the first, and
// sends them as a single untextured batch.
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
    // nrm is the direction turned by a quarter and half the width long. From 0,0 to 10,0 with
    // width 4 it is 0,2, and the quad reaches from x -2 to 12 and from y -2 to 2.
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
