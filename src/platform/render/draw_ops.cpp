/*
 * Turns draws into lists of DrawOp, thins them out and plays them back through SDL. recordGeometry
 * appends triangles, rewriting the quads that quadAsCopy accepts as rectangle draws.
 * dropHiddenDraws edits a finished list in place, using the small rectangle helpers to decide what
 * later unblended draws cover. replayDrawOps then issues the list in order. List order is drawing
 * order, and a Clip entry affects the entries after it until the next Clip.
 */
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
  // A copy has one modulation colour for the whole rectangle, so a quad with a gradient has to
  // stay triangles.
  for (int k = 1; k < 4; ++k)
    if (!sameColor(v[k].color, v[0].color)) return false;
  const SDL_FPoint &p0 = v[0].position, &p1 = v[1].position, &p2 = v[2].position,
                   &p3 = v[3].position;
  const SDL_FPoint &t0 = v[0].tex_coord, &t1 = v[1].tex_coord, &t2 = v[2].tex_coord,
                   &t3 = v[3].tex_coord;
  float uAtX0, uAtX1, vAtY0, vAtY1, x0, x1, y0, y1;
  // The corners may run along x first or along y first. In both cases u may change only along x
  // and v only along y; a picture turned by a quarter fails that test and is refused.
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
  // A coordinate that falls from left to right or top to bottom is a mirrored picture: u going
  // from 1 to 0 becomes a source from 0 to 1 with a horizontal flip.
  if (uAtX0 > uAtX1) std::swap(uAtX0, uAtX1), flip |= SDL_FLIP_HORIZONTAL;
  if (vAtY0 > vAtY1) std::swap(vAtY0, vAtY1), flip |= SDL_FLIP_VERTICAL;
  // Texture coordinates become whole source pixels: on a texture 64 wide, u from 0.25 to 0.75
  // gives sx0 16 and sx1 48, a source 32 wide.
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

// Looks at the indices six at a time. A recognised rectangle is appended straight away, while the
// remaining triangles gather in one Geometry op that is appended last.
void recordGeometry(std::vector<DrawOp>& ops, SDL_Texture* texture, const SDL_Vertex* v, int count,
                    const int* idx, int indexCount) {
  DrawOp rest;
  rest.kind = DrawOp::Kind::Geometry;
  rest.texture = texture;
  // Copies the vertex and numbers it anew, so the leftover op does not depend on the caller's
  // arrays; a shared vertex is stored once per use.
  auto keep = [&](int i) {
    rest.indices.push_back(static_cast<int>(rest.vertices.size()));
    rest.vertices.push_back(v[i]);
  };
  if (!idx) {
    for (int i = 0; i < count - count % 3; ++i) keep(i);
  } else {
    int i = 0;
    for (; i + 5 < indexCount; i += 6) {
      const int* q = idx + i;
      // Matches patterns such as 4,5,6,4,6,7: four consecutive vertices split along one diagonal.
      // The last test keeps quadAsCopy, which reads four vertices from q[0] on, from running past
      // the end of the array.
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

namespace {

bool contains(const SDL_Rect& outer, const SDL_Rect& r) {
  return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w &&
         r.y + r.h <= outer.y + outer.h;
}

bool whole(float v) {
  return v == std::floor(v);
}

bool onWholePixels(const SDL_FRect& r) {
  return whole(r.x) && whole(r.y) && whole(r.w) && whole(r.h);
}

SDL_Rect pixels(const SDL_FRect& r) {
  return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
          static_cast<int>(r.h)};
}

// The pixels a draw may touch, before its clip, with a pixel to spare.
SDL_Rect bounds(const DrawOp& op) {
  float x0 = op.dst.x, y0 = op.dst.y, x1 = op.dst.x + op.dst.w, y1 = op.dst.y + op.dst.h;
  if (op.kind == DrawOp::Kind::Copy && op.angle != 0) {
    // Any rotation stays within the circle through the corners.
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, r = std::hypot(op.dst.w, op.dst.h) / 2;
    x0 = cx - r, x1 = cx + r, y0 = cy - r, y1 = cy + r;
  } else if (op.kind == DrawOp::Kind::Geometry) {
    // The inverted start lets the first vertex set both limits; with no vertices the width and
    // height end up as 0.
    x0 = y0 = 1e9f, x1 = y1 = -1e9f;
    for (const SDL_Vertex& v : op.vertices) {
      x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
  }
  int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
  int ix1 = static_cast<int>(std::ceil(x1)) + 1, iy1 = static_cast<int>(std::ceil(y1)) + 1;
  return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

// Draws without blending set every pixel of their whole-pixel rectangle.
bool covers(const DrawOp& op) {
  if (op.blend != SDL_BLENDMODE_NONE || !onWholePixels(op.dst)) return false;
  if (op.kind == DrawOp::Kind::Fill) return true;
  return op.kind == DrawOp::Kind::Copy && op.angle == 0;
}

// Fills and copies at their own size on whole pixels can be cut into pieces.
bool divisible(const DrawOp& op) {
  if (!onWholePixels(op.dst)) return false;
  if (op.kind == DrawOp::Kind::Fill) return true;
  // A turned, mirrored or scaled copy does not match source to target pixels one to one at the
  // same offset, which piece relies on.
  if (op.kind != DrawOp::Kind::Copy || op.angle != 0 || op.flip != SDL_FLIP_NONE) return false;
  int w = op.src.w, h = op.src.h;
  if (!op.hasSrc) SDL_QueryTexture(op.texture, nullptr, nullptr, &w, &h);
  return w == static_cast<int>(op.dst.w) && h == static_cast<int>(op.dst.h);
}

// The piece of a divisible draw that falls in r (inside its dst).
DrawOp piece(const DrawOp& op, const SDL_Rect& r) {
  DrawOp p = op;
  p.dst = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
           static_cast<float>(r.h)};
  if (op.kind == DrawOp::Kind::Copy) {
    SDL_Rect src =
        op.hasSrc ? op.src : SDL_Rect{0, 0, static_cast<int>(op.dst.w), static_cast<int>(op.dst.h)};
    p.hasSrc = true;
    // The source moves by the same offset as the target: source x 5, drawn at 100 and cut at 120,
    // starts at 25.
    p.src = {src.x + r.x - static_cast<int>(op.dst.x), src.y + r.y - static_cast<int>(op.dst.y),
             r.w, r.h};
  }
  return p;
}

// r without `hole`: up to four rectangles.
void subtract(const SDL_Rect& r, const SDL_Rect& hole, std::vector<SDL_Rect>& out) {
  SDL_Rect in;
  if (!SDL_IntersectRect(&r, &hole, &in)) {
    out.push_back(r);
    return;
  }
  int rx1 = r.x + r.w, ry1 = r.y + r.h, ix1 = in.x + in.w, iy1 = in.y + in.h;
  // Full-width bands above and below the hole, then the strips beside it, so the results do not
  // overlap. A 10 by 10 square at 0,0 without the 4 by 4 hole at 2,3 leaves 10x3, 10x3, 2x4 and
  // 4x4.
  if (in.y > r.y) out.push_back({r.x, r.y, r.w, in.y - r.y});
  if (iy1 < ry1) out.push_back({r.x, iy1, r.w, ry1 - iy1});
  if (in.x > r.x) out.push_back({r.x, in.y, in.x - r.x, in.h});
  if (ix1 < rx1) out.push_back({ix1, in.y, rx1 - ix1, in.h});
}

}  // namespace

// Walks the frame from the last draw to the first, collecting rectangles that later draws paint
// over completely, and tests the earlier draws against them.
void dropHiddenDraws(std::vector<DrawOp>& ops, int targetWidth, int targetHeight) {
  // Each draw's clip, from the clip calls before it.
  std::vector<const SDL_Rect*> clipOf(ops.size(), nullptr);
  const SDL_Rect* clip = nullptr;
  for (size_t i = 0; i < ops.size(); ++i) {
    // These pointers lead into ops, which keeps its size until the final swap; moving a Clip op
    // out later leaves its rectangle's values in place.
    if (ops[i].kind == DrawOp::Kind::Clip) clip = ops[i].hasClip ? &ops[i].clip : nullptr;
    clipOf[i] = clip;
  }
  const SDL_Rect target{0, 0, targetWidth, targetHeight};
  constexpr size_t kMaxCovers = 16;
  constexpr size_t kMaxPieces = 8;
  constexpr int kMinCoverArea = 64 * 64;  // smaller covers save less than they cost to check
  std::vector<SDL_Rect> covered;          // by draws later in the frame
  std::vector<DrawOp> kept;               // back to front
  kept.reserve(ops.size());
  std::vector<SDL_Rect> parts, next;
  for (size_t i = ops.size(); i-- > 0;) {
    DrawOp& op = ops[i];
    if (op.kind == DrawOp::Kind::Clip) {
      kept.push_back(std::move(op));
      continue;
    }
    SDL_Rect visible = op.kind == DrawOp::Kind::Clear ? target : bounds(op);
    if (op.kind != DrawOp::Kind::Clear && clipOf[i] &&
        !SDL_IntersectRect(&visible, clipOf[i], &visible))
      continue;
    if (!SDL_IntersectRect(&visible, &target, &visible)) continue;
    bool hidden = false;
    // One cover has to contain the draw by itself; two that hide it together do not count here.
    for (const SDL_Rect& c : covered) hidden = hidden || contains(c, visible);
    if (hidden) continue;
    SDL_Rect cover{};
    SDL_Rect dst = pixels(op.dst);
    // Worked out before op is moved into kept below, and limited to the visible part, because a
    // clipped draw paints nothing outside its clip.
    bool isCover = covers(op) && SDL_IntersectRect(&dst, &visible, &cover) &&
                   cover.w * cover.h >= kMinCoverArea;
    bool split = false;
    if (!covered.empty() && divisible(op)) {
      parts.assign(1, {});
      SDL_IntersectRect(&visible, &dst, &parts[0]);
      // Largest covers first (a dialog's panel before the tiles on it); a cover that would
      // cut the draw into too many pieces is passed over, which only draws more.
      for (const SDL_Rect& c : covered) {
        next.clear();
        for (const SDL_Rect& p : parts) subtract(p, c, next);
        if (next.size() <= kMaxPieces) parts.swap(next);
      }
      // When no parts are left nothing is kept. This also removes a draw the same size as its
      // cover, which contains can miss because of the spare pixel in bounds.
      split = true;
      for (const SDL_Rect& p : parts) kept.push_back(piece(op, p));
    }
    if (!split) kept.push_back(std::move(op));
    if (isCover) {  // the largest kMaxCovers, largest first
      // Equal areas keep the entry already there in front. With 16 entries a new one must beat the
      // smallest, which then falls off the end.
      auto at = std::find_if(covered.begin(), covered.end(),
                             [&](const SDL_Rect& c) { return c.w * c.h < cover.w * cover.h; });
      if (at != covered.end() || covered.size() < kMaxCovers) covered.insert(at, cover);
      if (covered.size() > kMaxCovers) covered.pop_back();
    }
  }
  std::reverse(kept.begin(), kept.end());
  ops.swap(kept);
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
        // Modulation and blend mode stay set on a texture between calls. The tint is in the vertex
        // colours here, so what an earlier copy of the same texture left behind is reset to white.
        if (op.texture) {
          SDL_SetTextureBlendMode(op.texture, SDL_BLENDMODE_BLEND);
          SDL_SetTextureColorMod(op.texture, 255, 255, 255);
          SDL_SetTextureAlphaMod(op.texture, 255);
        }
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
