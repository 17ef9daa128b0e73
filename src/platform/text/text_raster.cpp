/*
 * Draws each run of a finished layout into a fill surface and, if asked, a second time with an
 * outlined font into a surface of the same size. SDL_ttf renders the glyphs in white, and
 * composite keeps only their alpha and writes the wanted colour. Both surfaces have room for the
 * outline on every side, so they can be drawn at the same position.
 */
#include "platform/text/text_raster.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/text/font_library.h"

namespace eng {
namespace {

// Adds the coverage of `src` over `dst` at (x, y), in the colour `rgb`.
void composite(SDL_Surface* dst, SDL_Surface* src, int x, int y, uint32_t rgb) {
  SurfacePtr converted;
  if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted.reset(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) return;
    src = converted.get();
  }
  SDL_LockSurface(src);
  // Starting at -y skips the source rows above the target: with y = -3 the first three are left
  // out. Columns are clipped the same way.
  for (int sy = std::max(0, -y); sy < src->h && y + sy < dst->h; ++sy) {
    const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) +
                                                       sy * src->pitch);
    auto* out =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + (y + sy) * dst->pitch);
    for (int sx = std::max(0, -x); sx < src->w && x + sx < dst->w; ++sx) {
      uint32_t sa = in[sx] >> 24;
      if (!sa) continue;
      uint32_t da = out[x + sx] >> 24;
      // Joins the two coverages so that overlapping glyphs never exceed 255: 128 over 128 gives
      // 256 - 64 = 192.
      uint32_t a = sa + da - (sa * da + 127) / 255;
      out[x + sx] = (a << 24) | rgb;
    }
  }
  SDL_UnlockSurface(src);
}

SurfacePtr blank(int w, int h, uint32_t rgb) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  // Alpha starts at 0 but the colour is already in place, so untouched pixels carry the same
  // colour as the glyphs beside them.
  if (s) SDL_FillRect(s.get(), nullptr, rgb & 0x00FFFFFFu);
  return s;
}

}  // namespace

TextBitmap rasterizeText(const TextLayout& layout, int outline, uint32_t fillRgb,
                         uint32_t outlineRgb) {
  // composite ORs the colour under the alpha byte, so its top byte must be zero.
  fillRgb &= 0x00FFFFFFu;
  outlineRgb &= 0x00FFFFFFu;
  TextBitmap bm;
  if (layout.lines.empty() || layout.width <= 0 || layout.height <= 0) return bm;
  outline = std::max(0, outline);
  bm.padding = outline;
  int w = layout.width + 2 * outline, h = layout.height + 2 * outline;
  bm.fill = blank(w, h, fillRgb);
  if (outline > 0) bm.outline = blank(w, h, outlineRgb);
  if (!bm.fill || (outline > 0 && !bm.outline)) return {};
  FontLibrary& lib = FontLibrary::get();
  const SDL_Color white{255, 255, 255, 255};
  for (const TextLine& line : layout.lines) {
    for (const TextRun& run : line.runs) {
      TTF_Font* f = lib.font(run.face, layout.pixelSize);
      if (!f || run.text.empty()) continue;
      // The layout stores baselines, but a rendered surface is placed by its top. With outline 2,
      // baseline 30 and ascent 24, the fill goes to 8 and the outline to 6.
      int x = outline + line.x + run.x, top = outline + line.baseline - TTF_FontAscent(f);
      TTF_SetFontScriptName(f, scriptTag(run.script));
      if (SurfacePtr s{TTF_RenderUTF8_Blended(f, run.text.c_str(), white)})
        composite(bm.fill.get(), s.get(), x, top, fillRgb);
      if (outline > 0) {
        if (TTF_Font* o = lib.font(run.face, layout.pixelSize, outline)) {
          TTF_SetFontScriptName(o, scriptTag(run.script));
          // An outlined glyph is `outline` larger on every side.
          if (SurfacePtr s{TTF_RenderUTF8_Blended(o, run.text.c_str(), white)}) {
            composite(bm.outline.get(), s.get(), x - outline, top - outline, outlineRgb);
          }
        }
      }
    }
  }
  return bm;
}

}  // namespace eng
