#pragma once
// A text in its object's rect, set with the fonts of fonts/fonts.json (platform/text):
// every script of the string gets a font that has its glyphs, and Hindi is shaped.
//
// fontSize is the em size in screen pixels. The glyphs are rasterised at the target's pixel
// scale for crisp edges, and the picture is kept until the text, its style, the rect size it
// depends on or the scale changes; colour and fades apply when drawing.

#include <string>

#include "platform/render/renderer.h"
#include "platform/text/text_layout.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_anchor.h"

namespace eng {

enum class HorizontalOverflow { Wrap, Overflow };
enum class VerticalOverflow { Truncate, Overflow };

class Text : public Graphic {
 public:
  std::string text;
  std::string font = "fonts/DIN Alternate Bold";
  float fontSize = 32;
  /// Times the fonts' own line height.
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Wrap: lines break to fit the rect's width. Overflow: only explicit breaks.
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  /// Truncate: lines below the rect are dropped (the first line always shows).
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
  /// Shrinks the font, down to minFontSize, until the text fits the rect.
  bool bestFit = false;
  float minFontSize = 10;
  /// A stroke around the glyphs; width in screen pixels, 0 for none.
  Color outlineColor = Color::black();
  float outlineWidth = 0;

  /// The layout it is drawn with at `scale` target pixels per screen pixel (0: the
  /// renderer's scale). In raster pixels of that scale.
  const TextLayout& layout(float scale = 0);
  /// The font size after best fit, in screen pixels.
  float shownFontSize(float scale = 0);
  /// The size the text asks for in screen pixels: its width on one line per paragraph, and
  /// its height when wrapped at the rect's current width.
  Vec2 preferredSize();

  /// How many times the picture of the text was drawn anew (tests and benchmarks).
  int picturesMade() const { return picturesMade_; }
  /// How many times preferredSize() laid the text out instead of answering from the last
  /// call (layout groups and fitters ask every layout pass).
  int preferredLayouts() const { return preferredLayouts_; }

  void draw(UiDraw& d) override;
  static void reflect(TypeBuilder<Text>& t);

 private:
  struct Key {
    std::string text, font;
    int pixelSize = 0, minPixelSize = 0, wrap = 0, maxHeight = 0, fitWidth = 0, outline = 0;
    float lineSpacing = 0;
    TextAlignH align = TextAlignH::Left;
    uint32_t fonts = 0;
    bool operator==(const Key&) const = default;
  };
  Key keyFor(float scale) const;
  void relayout(const Key& key);
  static float currentScale();

  Key key_;
  uint32_t bakedFill_ = 0xFFFFFFFFu;  // colours in the current pictures (0xRRGGBB)
  uint32_t bakedOutline_ = 0xFFFFFFFFu;
  bool laidOut_ = false;
  TextLayout layout_;
  TexturePtr fill_, outline_;
  SDL_Renderer* textureOwner_ = nullptr;
  bool texturesStale_ = true;
  int padding_ = 0;
  int picturesMade_ = 0;

  // What the last preferredSize() read, and its answer.
  struct PreferredKey {
    std::string text, font;
    float lineSpacing = 0, scale = 0;
    int pixelSize = 0, wrap = 0;
    uint32_t fonts = 0;
    bool operator==(const PreferredKey&) const = default;
  };
  PreferredKey preferredKey_;
  Vec2 preferred_;
  bool preferredValid_ = false;
  int preferredLayouts_ = 0;
};

}  // namespace eng
