#pragma once
// The renderer: draws every registered renderable into the window, or into a software
// surface in headless runs, sorted by sorting layer, order in layer and depth.
//
// Coordinates: the game screen is Screen::size() pixels (720 x 1280), origin bottom-left.
// The target (window drawable or headless surface) shows it letterboxed: `viewport()` is
// where it sits in target pixels (origin top-left, y down).

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/engine_service.h"
#include "platform/render/draw_ops.h"
#include "platform/render/image_loader.h"
#include "platform/render/sprite.h"

namespace eng {

class Camera;
class RenderContext;

/// Where a renderable draws among the others: layer, then order, then depth (greater z
/// is farther and draws first), then the order they were added.
struct SortKey {
  int layer = 0;
  int order = 0;
  float depth = 0;
};

/// Anything the renderer draws: sprites, lines, particles, UI canvases.
class Renderable {
 public:
  virtual ~Renderable() = default;
  virtual SortKey sortKey() const = 0;
  virtual void render(RenderContext& ctx) = 0;
};

/// Destroys a texture, first drawing what the frame has queued (it may use it).
struct TextureDeleter {
  void operator()(SDL_Texture* t) const;
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

/// What is known of a sprite texture's pixels: opaque ones draw without blending.
struct TextureFacts {
  bool opaque = false;        // every pixel
  bool middleOpaque = false;  // the part inside the sprite's border, which sliced drawing stretches
};

/// How a sprite fills the rectangle it is drawn into.
enum class DrawMode { Simple, Sliced, Tiled };

class Renderer : public EngineService {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer() override;

  /// The engine's renderer, made on first use.
  static Renderer& get();
  static Renderer* find();

  /// Draws into a window's renderer every frame.
  void useWindow(SDL_Renderer* sdl);
  /// Draws into a software surface of w x h pixels; frames are drawn only when asked for
  /// (a screenshot), unless drawEveryFrame is set.
  bool useHeadless(int width, int height);
  bool hasTarget() const { return sdl_ != nullptr; }
  /// Whether the target is drawn by SDL's software renderer, where many small blits beat
  /// one batch of triangles.
  bool isSoftware() const { return software_; }
  void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
  /// Draws every picture the straightforward way: sprites at their scale step's texture
  /// and sliced ones as triangles, everything blended, nothing left out. The fast paths are checked
  /// against it (same picture within a stated tolerance).
  void setReferenceDrawing(bool on) { reference_ = on; }
  bool referenceDrawing() const { return reference_; }

  /// Draws the current state of the scenes into the target.
  void drawFrame();
  /// Draws the frame and writes it as a PNG. False with `error` set when it cannot.
  bool saveScreenshot(const std::filesystem::path& file, std::string& error);

  void add(Renderable* r);
  void remove(Renderable* r);

  SDL_Renderer* sdl() const { return sdl_; }
  /// The game screen inside the target, in target pixels.
  Rect viewport() const;
  /// Target pixels per game-screen pixel.
  float pixelScale() const;

  /// A sprite's texture rasterised for drawing at `targetPixelsPerSpritePixel` (SVGs are
  /// rasterised at that scale, rounded up; PNGs come at their size). `texSize` receives the
  /// texture's size. Null when the picture cannot be read.
  SDL_Texture* spriteTexture(const Sprite& sprite, float targetPixelsPerSpritePixel, Vec2* texSize,
                             TextureFacts* facts = nullptr);
  /// The sprite to be drawn at w x h target pixels: an SVG rasterised at exactly that size
  /// (so it blits unscaled) once the size has held for two frames, the nearest scale step's
  /// texture while it changes (an animation); a PNG at its own size.
  SDL_Texture* spriteTextureSized(const Sprite& sprite, int w, int h, Vec2* texSize,
                                  TextureFacts* facts);
  /// Makes a texture from a surface for this target (for text and generated pictures).
  TexturePtr createTexture(SDL_Surface* surface);
  /// A 1x1 white texture for untextured geometry.
  SDL_Texture* whiteTexture();

  /// Draw calls issued by the last frame, for benchmarks.
  int lastDrawCalls() const { return drawCalls_; }
  void countDrawCall() { ++drawCalls_; }
  /// While set, every draw is also written down in `ops` as plain SDL calls (benchmarks).
  void recordInto(std::vector<DrawOp>* ops) { recording_ = ops; }
  std::vector<DrawOp>* recording() const { return recording_; }

  /// A draw of the frame being made: the frame's draws are issued together at its end,
  /// leaving out what later opaque draws cover.
  void queue(DrawOp&& op);
  /// Issues the queued draws.
  void flushQueued();

 private:
  void onRenderPhase();
  void releaseSdl();

  Engine& engine_;
  int hook_ = 0;
  SDL_Renderer* sdl_ = nullptr;
  SDL_Surface* headlessSurface_ = nullptr;
  bool ownsSdl_ = false;
  struct Retired {
    SDL_Renderer* sdl;
    SDL_Surface* surface;
  };
  std::vector<Retired> retired_;  // headless renderers replaced by another, freed at the end
  bool software_ = false;
  bool drawEveryFrame_ = true;
  bool reference_ = false;
  std::vector<Renderable*> items_;
  uint64_t seq_ = 0;
  std::map<Renderable*, uint64_t> order_;
  struct TextureEntry {
    TexturePtr texture;
    TextureFacts facts;
    Vec2 size;
    uint64_t lastUsed = 0;  // frame number
  };
  TextureEntry* textureEntry(const std::string& key, const Sprite& sprite, float scale, int w,
                             int h);
  void dropUnusedTextures();

  std::map<std::string, TextureEntry> textures_;
  std::map<std::string, uint64_t> sizesAsked_;  // exact sizes not made yet: the last frame asked
  uint64_t frame_ = 0;
  TexturePtr white_;
  int drawCalls_ = 0;
  std::vector<DrawOp>* recording_ = nullptr;
  std::vector<DrawOp> queued_;
};

/// What a renderable needs while it draws.
class RenderContext {
 public:
  RenderContext(Renderer& r, const Camera* camera);

  Renderer& renderer;
  SDL_Renderer* sdl;
  Rect viewport;         // the game screen in target pixels
  float scale;           // target pixels per game-screen pixel
  const Camera* camera;  // null: nothing of the world is drawn

  /// World point to target pixels.
  Vec2 worldToPixel(Vec2 world) const;
  /// Target pixels per world unit.
  float pixelsPerWorldUnit() const;
  /// The affine map from world to target pixels.
  Affine2 pixelFromWorld() const;
  /// The affine map from game-screen pixels (bottom-left origin) to target pixels.
  Affine2 pixelFromScreen() const;

  /// Draws a sprite into the local rectangle [0, size.x] x [0, size.y] (y up) that `toPixel`
  /// maps to target pixels. Sliced keeps the sprite's border at `unitsPerSpritePixel` of
  /// local units per picture pixel; tiled repeats the picture at that size.
  void drawSprite(const Sprite& sprite, const Affine2& toPixel, Vec2 size, Color color,
                  DrawMode mode = DrawMode::Simple, float unitsPerSpritePixel = 0,
                  bool flipX = false, bool flipY = false);
  /// Copies `src` of a texture (all of it when null) into `dst`, modulated by `color`;
  /// rotated by `angle` degrees about dst's centre. `blend` NONE is for opaque pixels.
  void copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color color,
            double angle = 0, SDL_RendererFlip flip = SDL_FLIP_NONE,
            SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
  /// Fills a rectangle of target pixels (an opaque colour without blending).
  void fillRect(const SDL_FRect& dst, SDL_Color color);
  /// Clips what follows to `clip` (target pixels); null: no clipping.
  void setClip(const SDL_Rect* clip);
  /// The clip in force; null when there is none.
  const SDL_Rect* clip() const { return clipOn_ ? &clip_ : nullptr; }
  /// Draws triangles in target pixels; null texture draws flat colour.
  void drawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                    const int* indices = nullptr, int indexCount = 0);
  /// A quad of 4 corners in target pixels (counter-clockwise from bottom-left), with
  /// texture coordinates.
  void drawQuad(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color color);
  /// A line strip of `width` target pixels through points in target pixels.
  void drawPolyline(const std::vector<Vec2>& points, float width, Color color, bool loop = false);

 private:
  bool drawSlicedCopies(const Sprite& sprite, SDL_Texture* tex, Vec2 texSize,
                        const TextureFacts& facts, const Affine2& toPixel, Vec2 size,
                        SDL_Color color, DrawMode mode, float unitsPerSpritePixel);

  bool clipOn_ = false;
  SDL_Rect clip_{};
};

}  // namespace eng
