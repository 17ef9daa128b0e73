#pragma once
// A frame written down as the plain SDL calls that draw the same pictures: what a bare SDL
// program doing the same work would issue. Benchmarks record a frame of a real scene and
// replay it straight through SDL, as the floor the engine is measured against.

#include <SDL.h>

#include <vector>

namespace eng {

struct DrawOp {
  enum class Kind { Clear, Copy, Fill, Geometry, Clip };
  Kind kind = Kind::Copy;
  SDL_Texture* texture = nullptr;
  bool hasSrc = false;
  SDL_Rect src{};
  SDL_FRect dst{};  // Copy and Fill
  double angle = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  SDL_Color color{255, 255, 255, 255};  // the texture's modulation, or the fill colour
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  bool hasClip = false;  // Clip: false turns clipping off
  SDL_Rect clip{};
  std::vector<SDL_Vertex> vertices;  // Geometry
  std::vector<int> indices;
};

/// Leaves out of a frame's draws what later draws without blending cover (they set every
/// pixel they cover, whatever was under it): fully covered draws go, and fills and
/// unscaled copies that are partly covered keep only the pieces that show.
void dropHiddenDraws(std::vector<DrawOp>& ops, int targetWidth, int targetHeight);

/// Writes down triangles, each axis-aligned textured rectangle among them (two triangles
/// 0-1-2, 0-2-3 of four corners) as the rectangle copy a bare program would make.
void recordGeometry(std::vector<DrawOp>& ops, SDL_Texture* texture, const SDL_Vertex* vertices,
                    int count, const int* indices, int indexCount);

/// Issues the recorded calls, nothing else. Triangles draw blended with their vertex colours.
void replayDrawOps(SDL_Renderer* sdl, const std::vector<DrawOp>& ops);

}  // namespace eng
