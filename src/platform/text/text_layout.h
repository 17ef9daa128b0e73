#pragma once
// Laying out a text: splitting it into runs that one font draws (SDL_ttf has no font
// fallback), breaking it into lines and placing the lines. Everything is in raster pixels
// of the target, so that measuring and drawing agree.
//
// Lines break at explicit line breaks, after spaces, after a hyphen inside a word, and
// between CJK characters (never before closing punctuation or small kana, never after an
// opening bracket). A word wider than the line is broken between its clusters.

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/script.h"

namespace eng {

enum class TextAlignH { Left, Center, Right };

struct TextStyle {
  std::string font = "fonts/DIN Alternate Bold";
  int pixelSize = 32;     // em size
  float lineSpacing = 1;  // times the fonts' own line height
  int wrapWidth = 0;      // 0: each paragraph on one line
  int maxHeight = 0;      // lines past it are dropped, but the first always stays; 0: no limit
  TextAlignH align = TextAlignH::Left;
};

/// A code point with the face that draws it and the script it is shaped as.
struct StyledChar {
  char32_t cp;
  int face;
  Script script;
};

struct TextRun {
  int face = -1;
  Script script = Script::Latin;
  std::string text;  // UTF-8
  int x = 0;         // from the line's left edge
  int width = 0;
};

struct TextLine {
  std::vector<TextRun> runs;
  int x = 0;         // left edge in the block, after alignment
  int baseline = 0;  // from the block's top
  int width = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  int width = 0, height = 0;  // the block: the widest line by the lines' extent
  int ascent = 0, descent = 0, lineAdvance = 0;
  int pixelSize = 0;
  bool truncated = false;   // lines were dropped for maxHeight
  bool brokeWords = false;  // a word had to be broken inside to fit wrapWidth
};

/// Picks a face and a script for every code point of `text` set in display font `font`.
/// Marks stay with their letter, spaces and punctuation with their neighbours, and Han
/// takes the text's CJK language (kana: Japanese, hangul: Korean, else the preferred one).
std::vector<StyledChar> itemize(const std::u32string& text, std::string_view font);

TextLayout layoutText(std::string_view text, const TextStyle& style);

}  // namespace eng
