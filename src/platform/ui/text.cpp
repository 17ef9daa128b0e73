/*
 * Lays out text, turns it into textures and draws them in the object's rect. Layout works in whole
 * target pixels, so sizes are multiplied by the scale going in and divided by it coming out.
 * keyFor() gathers the rounded inputs, relayout() does nothing while they match, and a new layout
 * marks the textures stale for draw() to remake. layout() and draw() share one cached layout, so
 * asking for another scale replaces what was drawn last. preferredSize() keeps a separate cache
 * and leaves the drawn layout alone.
 */
#include "platform/ui/text.h"

#include <cmath>

#include "platform/scene/type_builder.h"
#include "platform/text/font_library.h"
#include "platform/text/text_raster.h"

ENG_ENUM_NAMES(eng::HorizontalOverflow, {"Wrap", eng::HorizontalOverflow::Wrap},
               {"Overflow", eng::HorizontalOverflow::Overflow});
ENG_ENUM_NAMES(eng::VerticalOverflow, {"Truncate", eng::VerticalOverflow::Truncate},
               {"Overflow", eng::VerticalOverflow::Overflow});

namespace eng {

ENG_COMPONENT(Text, "Text");

void Text::reflect(TypeBuilder<Text>& t) {
  reflectGraphic(t);
  t.field("text", &Text::text)
      .field("font", &Text::font)
      .field("fontSize", &Text::fontSize)
      .field("lineSpacing", &Text::lineSpacing)
      .field("alignment", &Text::alignment)
      .field("horizontalOverflow", &Text::horizontalOverflow)
      .field("verticalOverflow", &Text::verticalOverflow)
      .field("bestFit", &Text::bestFit)
      .field("minFontSize", &Text::minFontSize)
      .field("outlineColor", &Text::outlineColor)
      .field("outlineWidth", &Text::outlineWidth);
}

float Text::currentScale() {
  Renderer* r = Renderer::find();
  return r && r->hasTarget() ? r->pixelScale() : 1.0f;
}

// Font size 20 at scale 1.5 gives 30 pixels. Widths and heights round down so that the text is not
// given more room than the rect has: 100.5 units become 150 pixels, not 151.
Text::Key Text::keyFor(float scale) const {
  Key k;
  Rect r = rectTransform().rect();
  k.text = text;
  k.font = font;
  k.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
  if (bestFit)
    k.minPixelSize = std::clamp(static_cast<int>(std::lround(minFontSize * scale)), 1, k.pixelSize);
  // At least 1, because a wrap of 0 stands for no wrapping; a very narrow rect would otherwise
  // turn it off.
  if (horizontalOverflow == HorizontalOverflow::Wrap)
    k.wrap = std::max(1, static_cast<int>(std::floor(r.width * scale)));
  // Best fit needs the height limit for its search even when the text may overflow vertically.
  if (verticalOverflow == VerticalOverflow::Truncate || bestFit) {
    k.maxHeight = std::max(1, static_cast<int>(std::floor(r.height * scale)));
  }
  // Without wrapping nothing else holds the width, so best fit checks it through this limit.
  if (bestFit && !k.wrap) k.fitWidth = std::max(1, static_cast<int>(std::floor(r.width * scale)));
  if (outlineWidth > 0)
    k.outline = std::max(1, static_cast<int>(std::lround(outlineWidth * scale)));
  k.lineSpacing = lineSpacing;
  float h = anchorFraction(alignment).x;
  k.align = h < 0.25f ? TextAlignH::Left : h > 0.75f ? TextAlignH::Right : TextAlignH::Center;
  // A new font generation changes the key, so text is laid out again when the library's fonts
  // change.
  k.fonts = FontLibrary::generation();
  return k;
}

void Text::relayout(const Key& k) {
  if (laidOut_ && k == key_) return;
  TextStyle st;
  st.font = k.font;
  st.lineSpacing = k.lineSpacing;
  st.wrapWidth = k.wrap;
  st.align = k.align;
  st.pixelSize = k.pixelSize;
  if (k.minPixelSize > 0 && k.minPixelSize < k.pixelSize) {
    // The largest size that fits; sizes fit from small to large up to a point.
    auto fits = [&](int size) {
      TextStyle probe = st;
      probe.pixelSize = size;
      TextLayout l = layoutText(k.text, probe);
      return !l.brokeWords && l.height <= k.maxHeight && (k.fitWidth == 0 || l.width <= k.fitWidth);
    };
    int lo = k.minPixelSize, hi = k.pixelSize;
    if (!fits(hi)) {
      // Bisection for the largest size that fits. From 10 to 20 with 14 the answer, it tries 15,
      // 12, 13 and 14. Rounding mid up makes each pass shrink the range; rounding down could
      // repeat forever with lo one below hi. The minimum itself is not tested and is used even if
      // it does not fit.
      while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (fits(mid))
          lo = mid;
        else
          hi = mid - 1;
      }
      st.pixelSize = lo;
    }
  }
  // Set only after the search, since the probes copy st and have to measure the full height.
  if (verticalOverflow == VerticalOverflow::Truncate) st.maxHeight = k.maxHeight;
  layout_ = layoutText(k.text, st);
  key_ = k;
  laidOut_ = true;
  texturesStale_ = true;
}

const TextLayout& Text::layout(float scale) {
  relayout(keyFor(scale > 0 ? scale : currentScale()));
  return layout_;
}

float Text::shownFontSize(float scale) {
  // The default is settled here, because the result is divided by the same scale the layout used.
  if (scale <= 0) scale = currentScale();
  return static_cast<float>(layout(scale).pixelSize) / scale;
}

Vec2 Text::preferredSize() {
  float s = currentScale();
  int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * s)));
  int wrap = 0;
  if (horizontalOverflow == HorizontalOverflow::Wrap)
    wrap = std::max(1, static_cast<int>(std::floor(rectTransform().rect().width * s)));
  uint32_t fonts = FontLibrary::generation();
  // Compared in place, so that an unchanged text costs no string copies.
  const PreferredKey& k = preferredKey_;
  if (preferredValid_ && k.scale == s && k.pixelSize == pixelSize && k.wrap == wrap &&
      k.lineSpacing == lineSpacing && k.fonts == fonts && k.text == text && k.font == font)
    return preferred_;
  ++preferredLayouts_;
  TextStyle st;
  st.font = font;
  st.lineSpacing = lineSpacing;
  st.pixelSize = pixelSize;
  // The width is measured without wrapping and the height with it, at the rect's present width.
  // The preferred width can therefore exceed the rect, and a change of width can change the
  // preferred height.
  TextLayout oneLine = layoutText(text, st);
  st.wrapWidth = wrap;
  TextLayout wrapped = st.wrapWidth ? layoutText(text, st) : oneLine;
  preferred_ = {static_cast<float>(oneLine.width) / s, static_cast<float>(wrapped.height) / s};
  preferredKey_ = {text, font, lineSpacing, s, pixelSize, wrap, fonts};
  preferredValid_ = true;
  return preferred_;
}

void Text::draw(UiDraw& d) {
  Color c = drawColor(d.alpha);
  if (c.a <= 0 || text.empty()) return;
  float s = d.ctx.scale > 0 ? d.ctx.scale : 1;
  relayout(keyFor(s));
  auto rgbOf = [](Color col) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(clamp01(v) * 255)); };
    // Packs red into the high byte: (1, 0.5, 0) becomes 0xFF8000. Alpha is left out, so a fade
    // does not remake the pictures, while a new tint does.
    return (b(col.r) << 16) | (b(col.g) << 8) | b(col.b);
  };
  uint32_t fillRgb = rgbOf(c), outlineRgb = rgbOf(outlineColor);
  if (fillRgb != bakedFill_ || outlineRgb != bakedOutline_) texturesStale_ = true;
  // A texture belongs to the SDL renderer that made it, so drawing with another one needs new
  // textures.
  if (texturesStale_ || textureOwner_ != d.ctx.sdl) {
    // Colours are baked into the pictures; only opacity is applied when drawing.
    TextBitmap bm = rasterizeText(layout_, key_.outline, fillRgb, outlineRgb);
    bakedFill_ = fillRgb;
    bakedOutline_ = outlineRgb;
    fill_ = d.ctx.renderer.createTexture(bm.fill.get());
    outline_ = d.ctx.renderer.createTexture(bm.outline.get());
    for (SDL_Texture* t : {fill_.get(), outline_.get()})
      if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    padding_ = bm.padding;
    textureOwner_ = d.ctx.sdl;
    texturesStale_ = false;
    ++picturesMade_;
  }
  if (!fill_) return;
  Rect r = rectTransform().rect();
  float bw = static_cast<float>(layout_.width) / s, bh = static_cast<float>(layout_.height) / s;
  float pad = static_cast<float>(padding_) / s;
  Vec2 f = anchorFraction(alignment);
  float left = r.x + (r.width - bw) * f.x;
  // With a top edge of 50, a rect 100 high and text 40 high, f.y = 0.5 gives 50 - 60 * 0.5 = 20,
  // which centres it. Text taller than the rect makes the gap negative and spills evenly at 0.5.
  float top = r.yMax() - (r.height - bh) * (1 - f.y);
  // The pictures carry padding on all sides, so the box grows by it to keep the letters where the
  // layout put them.
  Rect box{left - pad, top - bh - pad, bw + 2 * pad, bh + 2 * pad};
  // The outline goes first so that the fill covers it, and its alpha is multiplied by the text's
  // so that both fade together.
  if (outline_)
    drawTextureRect(d.ctx, outline_.get(), d.toPixel, box, {1, 1, 1, outlineColor.a * c.a});
  drawTextureRect(d.ctx, fill_.get(), d.toPixel, box, {1, 1, 1, c.a});
}

}  // namespace eng
