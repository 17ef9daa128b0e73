#pragma once
// Draws a laid-out text into surfaces: glyph coverage in alpha, in the colours asked for.
// Fades apply at drawing time without drawing the text again.

#include "platform/render/image_loader.h"
#include "platform/text/text_layout.h"

namespace eng {

struct TextBitmap {
  SurfacePtr fill;     // ARGB8888, layout size plus `padding` on every side
  SurfacePtr outline;  // same size; null without an outline
  int padding = 0;
};

/// Null surfaces for a layout without lines or with nothing to draw.
/// `fillRgb` and `outlineRgb` (0xRRGGBB) are baked into the pictures: SDL's software
/// renderer blits unmodulated pictures several times faster than colour-modulated ones.
TextBitmap rasterizeText(const TextLayout& layout, int outline = 0, uint32_t fillRgb = 0xFFFFFF,
                         uint32_t outlineRgb = 0xFFFFFF);

}  // namespace eng
