#include "platform/render/draw_ops.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

bool sameColor(const SDL_Color& a, const SDL_Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The copy that draws the quad v[0..3], when it is an axis-aligned textured rectangle.
bool quadAsCopy(SDL_Texture* texture, const SDL_Vertex* v, DrawOp& op) {
  for (int k = 1; k < 4; ++k)
    if (!sameColor(v[k].color, v[0].color)) return false;
  const SDL_FPoint &p0 = v[0].position, &p1 = v[1].position, &p2 = v[2].position,
                   &p3 = v[3].position;
  const SDL_FPoint &t0 = v[0].tex_coord, &t1 = v[1].tex_coord, &t2 = v[2].tex_coord,
                   &t3 = v[3].tex_coord;
  float uAtX0, uAtX1, vAtY0, vAtY1, x0, x1, y0, y1;
  if (p0.y == p1.y && p1.x == p2.x && p2.y == p3.y && p3.x == p0.x) {
    if (t0.x != t3.x || t1.x != t2.x || t0.y != t1.y || t2.y != t3.y) return false;
    x0 = p0.x, x1 = p1.x, uAtX0 = t0.x, uAtX1 = t1.x;
    y0 = p0.y, y1 = p3.y, vAtY0 = t0.y, vAtY1 = t3.y;
  } else if (p0.x == p1.x && p1.y == p2.y && p2.x == p3.x && p3.y == p0.y) {
    if (t0.x != t1.x || t2.x != t3.x || t1.y != t2.y || t3.y != t0.y) return false;
    x0 = p0.x, x1 = p2.x, uAtX0 = t0.x, uAtX1 = t2.x;
    y0 = p0.y, y1 = p1.y, vAtY0 = t0.y, vAtY1 = t1.y;
  } else {
    return false;
  }
  if (x0 > x1) std::swap(x0, x1), std::swap(uAtX0, uAtX1);
  if (y0 > y1) std::swap(y0, y1), std::swap(vAtY0, vAtY1);
  if (x1 - x0 <= 0 || y1 - y0 <= 0) return false;
  op.dst = {x0, y0, x1 - x0, y1 - y0};
  op.color = v[0].color;
  if (!texture) {
    op.kind = DrawOp::Kind::Fill;
    return true;
  }
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  int flip = SDL_FLIP_NONE;
  if (uAtX0 > uAtX1) std::swap(uAtX0, uAtX1), flip |= SDL_FLIP_HORIZONTAL;
  if (vAtY0 > vAtY1) std::swap(vAtY0, vAtY1), flip |= SDL_FLIP_VERTICAL;
  int sx0 = static_cast<int>(std::lround(uAtX0 * w)),
      sx1 = static_cast<int>(std::lround(uAtX1 * w));
  int sy0 = static_cast<int>(std::lround(vAtY0 * h)),
      sy1 = static_cast<int>(std::lround(vAtY1 * h));
  if (sx1 <= sx0 || sy1 <= sy0) return false;
  op.kind = DrawOp::Kind::Copy;
  op.texture = texture;
  op.hasSrc = true;
  op.src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
  op.flip = static_cast<SDL_RendererFlip>(flip);
  SDL_GetTextureBlendMode(texture, &op.blend);
  return true;
}

}  // namespace

void recordGeometry(std::vector<DrawOp>& ops, SDL_Texture* texture, const SDL_Vertex* v, int count,
                    const int* idx, int indexCount) {
  DrawOp rest;
  rest.kind = DrawOp::Kind::Geometry;
  rest.texture = texture;
  auto keep = [&](int i) {
    rest.indices.push_back(static_cast<int>(rest.vertices.size()));
    rest.vertices.push_back(v[i]);
  };
  if (!idx) {
    for (int i = 0; i + 2 < count; ++i) keep(i);
  } else {
    int i = 0;
    for (; i + 5 < indexCount; i += 6) {
      const int* q = idx + i;
      bool quad = q[3] == q[0] && q[4] == q[2] && q[1] == q[0] + 1 && q[2] == q[0] + 2 &&
                  q[5] == q[0] + 3 && q[5] < count;
      DrawOp op;
      if (quad && quadAsCopy(texture, v + q[0], op)) {
        ops.push_back(std::move(op));
        continue;
      }
      for (int k = 0; k < 6; ++k) keep(q[k]);
    }
    for (; i < indexCount; ++i) keep(idx[i]);
  }
  if (!rest.vertices.empty()) ops.push_back(std::move(rest));
}

void replayDrawOps(SDL_Renderer* sdl, const std::vector<DrawOp>& ops) {
  for (const DrawOp& op : ops) {
    switch (op.kind) {
      case DrawOp::Kind::Clear:
        SDL_SetRenderDrawColor(sdl, op.color.r, op.color.g, op.color.b, op.color.a);
        SDL_RenderClear(sdl);
        break;
      case DrawOp::Kind::Copy:
        SDL_SetTextureBlendMode(op.texture, op.blend);
        SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
        SDL_SetTextureAlphaMod(op.texture, op.color.a);
        if (op.angle == 0 && op.flip == SDL_FLIP_NONE)
          SDL_RenderCopyF(sdl, op.texture, op.hasSrc ? &op.src : nullptr, &op.dst);
        else
          SDL_RenderCopyExF(sdl, op.texture, op.hasSrc ? &op.src : nullptr, &op.dst, op.angle,
                            nullptr, op.flip);
        break;
      case DrawOp::Kind::Fill:
        SDL_SetRenderDrawBlendMode(sdl, op.blend);
        SDL_SetRenderDrawColor(sdl, op.color.r, op.color.g, op.color.b, op.color.a);
        SDL_RenderFillRectF(sdl, &op.dst);
        break;
      case DrawOp::Kind::Geometry:
        SDL_RenderGeometry(sdl, op.texture, op.vertices.data(),
                           static_cast<int>(op.vertices.size()), op.indices.data(),
                           static_cast<int>(op.indices.size()));
        break;
      case DrawOp::Kind::Clip:
        SDL_RenderSetClipRect(sdl, op.hasClip ? &op.clip : nullptr);
        break;
    }
  }
}

}  // namespace eng
