/*
 * Turns a UTF-8 string into positioned lines of runs. The text is decoded and filtered, itemize
 * gives each code point a face and a script, and the faces together set one line height. Each
 * paragraph is then wrapped by measuring ever longer stretches, and at the end the height limit
 * and the alignment are applied. Wrapping and the final runs measure through the same Measurer, so
 * a line that fitted while wrapping has the same width when it is emitted.
 */
#include "platform/text/text_layout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/text/font_library.h"
#include "platform/text/utf8.h"

namespace eng {
namespace {

bool isStrong(Script s) {
  return s != Script::Common && s != Script::Inherited;
}

// Han characters and full-width symbols are shared by several languages, so for them the caller
// has to choose. The other scripts here settle the language by themselves.
const char* languageOf(Script s, const char* hanLanguage) {
  switch (s) {
    case Script::Devanagari:
      return "hi";
    case Script::Kana:
      return "ja";
    case Script::Hangul:
      return "ko";
    case Script::Han:
    case Script::CjkSymbol:
      return hanLanguage;
    default:
      return "";
  }
}

bool isLetter(char32_t cp) {
  return isStrong(scriptOf(cp));
}

class Measurer {
 public:
  Measurer(const std::vector<StyledChar>& chars, int size) : chars_(chars), size_(size) {}

  /// Calls fn(begin, end) for each stretch of [a, b) that one face and script draw.
  template <class F>
  void forRuns(size_t a, size_t b, F&& fn) const {
    // An empty range makes no call, so width gives 0 for it and runWidth never reads chars_[a]
    // past the range.
    size_t i = a;
    while (i < b) {
      size_t j = i + 1;
      while (j < b && chars_[j].face == chars_[i].face && chars_[j].script == chars_[i].script) ++j;
      fn(i, j);
      i = j;
    }
  }

  // Needs a < b and one face and script throughout, as both are read from chars_[a]. The stretch
  // is measured as one string, so kerning and joined shapes count. Without a font the width is 0,
  // but the text is still handed out.
  int runWidth(size_t a, size_t b, std::string* utf8Out = nullptr) const {
    std::string s;
    for (size_t i = a; i < b; ++i) utf8::append(s, chars_[i].cp);
    int w = 0;
    if (TTF_Font* f = FontLibrary::get().font(chars_[a].face, size_)) {
      // The script is a setting of the font object, not an argument of the measuring call, so it
      // must be set before each one.
      TTF_SetFontScriptName(f, scriptTag(chars_[a].script));
      int h = 0;
      if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) w = 0;
    }
    if (utf8Out) *utf8Out = std::move(s);
    return w;
  }

  int width(size_t a, size_t b) const {
    int w = 0;
    forRuns(a, b, [&](size_t i, size_t j) { w += runWidth(i, j); });
    return w;
  }

 private:
  const std::vector<StyledChar>& chars_;
  int size_;
};

}  // namespace

std::vector<StyledChar> itemize(const std::u32string& text, std::string_view font) {
  const size_t n = text.size();
  std::vector<Script> scripts(n);
  bool hasKana = false, hasHangul = false;
  for (size_t i = 0; i < n; ++i) {
    scripts[i] = scriptOf(text[i]);
    hasKana = hasKana || scripts[i] == Script::Kana;
    hasHangul = hasHangul || scripts[i] == Script::Hangul;
  }
  // Neutral characters take the script before them; leading ones the first after them.
  Script last = Script::Common;
  for (size_t i = 0; i < n; ++i) {
    if (isStrong(scripts[i]))
      last = scripts[i];
    else if (last != Script::Common)
      scripts[i] = last;
  }
  // Only neutrals before the first strong character are still open here. In "(Я 1" the first pass
  // made the space and the digit Cyrillic, and this one does the same for the bracket. A text
  // without any strong character, such as "123", becomes Latin.
  Script next = Script::Latin;
  for (size_t i = n; i-- > 0;) {
    if (isStrong(scripts[i]))
      next = scripts[i];
    else
      scripts[i] = next;
  }
  const char* han = hasKana     ? "ja"
                    : hasHangul ? "ko"
                                : FontLibrary::languageTag(FontLibrary::preferredCjk());
  FontLibrary& lib = FontLibrary::get();
  lib.followAssetsFolder();
  std::vector<StyledChar> out(n);
  int display = lib.displayFace(font);
  for (size_t i = 0; i < n; ++i) {
    char32_t cp = text[i];
    int face;
    // A line break is never drawn, but its face counts towards the line height in layoutText.
    // Borrowing the previous face keeps it from bringing in a font that the text does not use.
    if (i > 0 && (isNewline(cp) || continuesCluster(text[i - 1], cp))) {
      face = out[i - 1].face;  // a mark shapes only with its letter
    } else if (isNewline(cp)) {
      face = display;
    } else {
      face = lib.faceFor(font, languageOf(scripts[i], han), cp);
    }
    out[i] = {cp, face, scripts[i]};
  }
  return out;
}

TextLayout layoutText(std::string_view text, const TextStyle& style) {
  TextLayout layout;
  layout.pixelSize = std::max(1, style.pixelSize);
  std::u32string cps;
  for (char32_t c : utf8::decode(text)) {
    // Dropping the carriage return makes CR LF count as one line break.
    if (c == '\r') continue;
    if (c == '\t') c = ' ';
    if (c < 0x20 && c != '\n') continue;
    cps.push_back(c);
  }
  if (cps.empty()) return layout;
  std::vector<StyledChar> chars = itemize(cps, style.font);
  FontLibrary& lib = FontLibrary::get();

  // One line height for the whole text, from every font it uses, so that its lines are even.
  std::vector<int> faces;
  for (const StyledChar& c : chars)
    if (std::find(faces.begin(), faces.end(), c.face) == faces.end()) faces.push_back(c.face);
  int skip = 0;
  for (int face : faces) {
    if (TTF_Font* f = lib.font(face, layout.pixelSize)) {
      layout.ascent = std::max(layout.ascent, TTF_FontAscent(f));
      // SDL_ttf gives the descent as a negative number below the baseline, while the layout keeps
      // it positive.
      layout.descent = std::max(layout.descent, -TTF_FontDescent(f));
      skip = std::max(skip, TTF_FontLineSkip(f));
    }
  }
  // For example, a skip of 38 with spacing 1.25 gives 47.5, rounded to 48.
  layout.lineAdvance = std::max(1, static_cast<int>(std::lround(skip * style.lineSpacing)));

  Measurer m(chars, layout.pixelSize);
  const size_t n = chars.size();
  auto trimmed = [&](size_t a, size_t b) {
    while (b > a && isLineSpace(chars[b - 1].cp)) --b;
    return b;
  };
  auto emit = [&](size_t a, size_t b) {
    TextLine line;
    b = trimmed(a, b);
    m.forRuns(a, b, [&](size_t i, size_t j) {
      TextRun r;
      r.face = chars[i].face;
      r.script = chars[i].script;
      r.width = m.runWidth(i, j, &r.text);
      r.x = line.width;
      line.width += r.width;
      line.runs.push_back(std::move(r));
    });
    layout.lines.push_back(std::move(line));
  };
  // Needs i >= 1. The order of the tests matters: a space never starts a line, so in "a  b" the
  // only break is before "b", and the punctuation rules overrule the free breaking of CJK text. A
  // hyphen needs letters on both sides, so "well-known" may break before "k" but "3-4" stays
  // whole.
  auto canBreakBefore = [&](size_t i) {
    char32_t prev = chars[i - 1].cp, cur = chars[i].cp;
    if (isLineSpace(cur) || continuesCluster(prev, cur)) return false;
    if (isLineSpace(prev)) return true;
    if (noBreakBefore(cur) || noBreakAfter(prev)) return false;
    if (breaksAnywhere(prev) || breaksAnywhere(cur)) return true;
    return prev == '-' && i >= 2 && isLetter(chars[i - 2].cp) && isLetter(cur);
  };

  size_t p0 = 0;
  // p0 may equal n, so a text that ends in a line break gets an empty last line.
  while (p0 <= n) {
    size_t p1 = p0;
    while (p1 < n && !isNewline(chars[p1].cp)) ++p1;
    if (style.wrapWidth <= 0 || p1 == p0) {
      emit(p0, p1);
    } else {
      auto nextBreak = [&](size_t from) {
        size_t k = from + 1;
        while (k < p1 && !canBreakBefore(k)) ++k;
        return std::min(k, p1);
      };
      size_t start = p0;
      while (start < p1) {
        size_t best = start;
        size_t pos = nextBreak(start);
        // Each candidate is measured from the line's start, because shaped widths do not simply
        // add up. Trailing spaces are trimmed first and may hang past the wrap width.
        while (m.width(start, trimmed(start, pos)) <= style.wrapWidth) {
          best = pos;
          if (pos == p1) break;
          pos = nextBreak(pos);
        }
        if (best == start) {
          // One word is wider than the line: break it between clusters, at least one.
          layout.brokeWords = true;
          size_t k = start + 1;
          while (k < pos && continuesCluster(chars[k - 1].cp, chars[k].cp)) ++k;
          // The first cluster is taken even if it is too wide by itself. Otherwise start would not
          // advance and the loop would never end.
          best = k;
          while (k < pos) {
            ++k;
            while (k < pos && continuesCluster(chars[k - 1].cp, chars[k].cp)) ++k;
            if (m.width(start, trimmed(start, k)) > style.wrapWidth) break;
            best = k;
          }
        }
        emit(start, best);
        start = best;
      }
    }
    p0 = p1 + 1;
  }

  const int lineBox = layout.ascent + layout.descent;
  // The first line needs lineBox and each further one lineAdvance. With a box of 40, an advance of
  // 50 and a limit of 100, two lines need 90 and stay, while a third would need 140.
  if (style.maxHeight > 0) {
    size_t keep = 1;
    while (keep < layout.lines.size() &&
           lineBox + static_cast<int>(keep) * layout.lineAdvance <= style.maxHeight) {
      ++keep;
    }
    if (keep < layout.lines.size()) {
      layout.lines.resize(keep);
      layout.truncated = true;
    }
  }
  for (const TextLine& l : layout.lines) layout.width = std::max(layout.width, l.width);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    TextLine& l = layout.lines[i];
    l.baseline = layout.ascent + static_cast<int>(i) * layout.lineAdvance;
    // Lines are aligned within the widest kept line, not within wrapWidth. If that is 200 wide, a
    // line of 120 leaves 80 and starts at 40 when centred.
    int room = layout.width - l.width;
    l.x = style.align == TextAlignH::Left ? 0 : style.align == TextAlignH::Center ? room / 2 : room;
  }
  if (!layout.lines.empty())
    layout.height = lineBox + static_cast<int>(layout.lines.size() - 1) * layout.lineAdvance;
  return layout;
}

}  // namespace eng
