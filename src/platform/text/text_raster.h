#pragma once
// Draws a laid-out text into surfaces. Glyphs come out white with their coverage in alpha,
// so that colour and fades apply at drawing time without drawing the text again.

#include "platform/render/image_loader.h"
#include "platform/text/text_layout.h"

namespace eng {

struct TextBitmap {
  SurfacePtr fill;     // ARGB8888, layout size plus `padding` on every side
  SurfacePtr outline;  // same size; null without an outline
  int padding = 0;
};

/// Null surfaces for a layout without lines or with nothing to draw.
TextBitmap rasterizeText(const TextLayout& layout, int outline = 0);

}  // namespace eng
