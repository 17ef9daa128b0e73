// Fonts: every language of the game gets a font that has its glyphs, Han takes the forms of
// the right region, Hindi is shaped, and display names map through fonts.json.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>

#include "platform/base/log.h"
#include "platform/data/paths.h"
#include "platform/text/font_library.h"
#include "platform/text/text_layout.h"
#include "platform/text/text_raster.h"
#include "platform/text/utf8.h"

using namespace eng;

namespace {

// Runs text through the font library, the itemizer, the layout and the rasterizer with real font
// files, and checks which face was chosen by its family name or by the pixels it draws. The
// preferred CJK region and the assets folder are static settings shared with other tests, so the
// fixture sets the folder before a test and puts both back afterwards. Tests that depend on a
// region set it before they itemize or lay out text, because the choice of a face for Han depends
// on it.
const char* kFont = "fonts/DIN Alternate Bold";

// The game's own assets folder, whatever another test left the paths at.
class TextFonts : public testing::Test {
 protected:
  // The old folder has to be read here, before the body replaces it, or the destructor would have
  // nothing to go back to.
  TextFonts() : previous_(Paths::assetsDir()) {
    Paths::setAssetsDir(DOUSE_SOURCE_ASSETS);
    FontLibrary::get().reset();
  }
  // Several tests end with another region preferred. Without this reset the next test would draw
  // Han with whatever region came last.
  ~TextFonts() override {
    FontLibrary::setPreferredCjk(CjkRegion::SimplifiedChinese);
    Paths::setAssetsDir(previous_);
  }
  // A face without a font gives an empty name, so the comparison fails with a message instead of
  // passing null to SDL_ttf.
  static std::string family(int face) {
    TTF_Font* f = FontLibrary::get().font(face, 32);
    return f ? TTF_FontFaceFamilyName(f) : "";
  }
  // The whole text is itemized, not just the one character, because its neighbours can decide the
  // face. An index past the end throws from at().
  static int faceOf(const char* text, size_t index = 0) {
    return itemize(utf8::decode(text), kFont).at(index).face;
  }

 private:
  std::filesystem::path previous_;
};

struct Sample {
  const char* language;
  const char* text;
  const char* family;  // of the face that draws its first letter
};

const Sample kSamples[] = {
    {"en", "Tap to start", "Noto Sans"},
    {"hi", "शुरू करने के लिए टैप करें", "Noto Sans Devanagari"},
    {"pt", "Toque para começar", "Noto Sans"},
    {"es", "Toca para empezar", "Noto Sans"},
    {"de", "Tippen zum Starten", "Noto Sans"},
    {"fr", "Touchez pour commencer", "Noto Sans"},
    {"ru", "Нажмите, чтобы начать", "Noto Sans"},
    {"ja", "タップしてスタート", "Noto Sans CJK JP"},
    {"ko", "탭하여 시작", "Noto Sans CJK KR"},
    {"zh-Hans", "点击开始", "Noto Sans CJK SC"},
    {"zh-Hant", "點擊開始", "Noto Sans CJK TC"},
};

TEST_F(TextFonts, EveryLanguageDrawsWithAFontThatHasItsGlyphs) {
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.language);
    // A language without a CJK region leaves the preference as the previous sample set it.
    if (auto region = FontLibrary::cjkRegionFor(s.language)) FontLibrary::setPreferredCjk(*region);
    std::vector<StyledChar> chars = itemize(utf8::decode(s.text), kFont);
    ASSERT_FALSE(chars.empty());
    for (const StyledChar& c : chars) {
      TTF_Font* f = FontLibrary::get().font(c.face, 32);
      ASSERT_NE(f, nullptr);
      // Checked for each code point, so a single missing letter in the middle of a sample is
      // reported with its number.
      EXPECT_NE(TTF_GlyphIsProvided32(f, c.cp), 0)
          << "U+" << std::hex << static_cast<uint32_t>(c.cp);
    }
    EXPECT_EQ(family(chars[0].face), s.family);
    TextStyle st;
    st.font = kFont;
    TextBitmap bm = rasterizeText(layoutText(s.text, st));
    ASSERT_TRUE(bm.fill);
    EXPECT_GT(bm.fill->w, 32);
  }
}

TEST_F(TextFonts, HanTakesThePreferredRegionUnlessKanaOrHangulSayOtherwise) {
  FontLibrary::setPreferredCjk(CjkRegion::TraditionalChinese);
  EXPECT_EQ(family(faceOf("直")), "Noto Sans CJK TC");
  // The generation is a number that changes with the preferred region, which lets a holder of laid
  // out text notice that its faces are out of date.
  uint32_t before = FontLibrary::generation();
  FontLibrary::setPreferredCjk(CjkRegion::Japanese);
  EXPECT_NE(FontLibrary::generation(), before);  // cached texts lay out again
  EXPECT_EQ(family(faceOf("直")), "Noto Sans CJK JP");
  FontLibrary::setPreferredCjk(CjkRegion::SimplifiedChinese);
  EXPECT_EQ(family(faceOf("直")), "Noto Sans CJK SC");
  // The preference is still Simplified Chinese here. The kana after 直 overrule it, and in the next
  // line Hangul does so even across a space.
  EXPECT_EQ(family(faceOf("直します", 0)), "Noto Sans CJK JP");
  EXPECT_EQ(family(faceOf("直 시작", 0)), "Noto Sans CJK KR");

  // The faces draw the same code point differently (述 differs in all four regions): the
  // region is real, not only a name.
  auto picture = [](CjkRegion r) {
    // This stays set after the call, so the pictures must not rely on the region chosen earlier in
    // the test.
    FontLibrary::setPreferredCjk(r);
    TextStyle st;
    st.font = kFont;
    st.pixelSize = 64;
    TextBitmap bm = rasterizeText(layoutText("述", st));
    std::vector<uint8_t> alpha;
    // Rows are found by pitch, which counts bytes and may be larger than four times the width. The
    // shift by 24 leaves the alpha byte of an ARGB pixel, which is the shape of the glyph without
    // its colour.
    for (int y = 0; y < bm.fill->h; ++y)
      for (int x = 0; x < bm.fill->w; ++x)
        alpha.push_back(static_cast<uint8_t>(
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bm.fill->pixels) +
                                        y * bm.fill->pitch)[x] >>
            24));
    return alpha;
  };
  std::vector<uint8_t> sc = picture(CjkRegion::SimplifiedChinese),
                       tc = picture(CjkRegion::TraditionalChinese),
                       ja = picture(CjkRegion::Japanese), ko = picture(CjkRegion::Korean);
  // Four regions make six pairs, and all six must differ. Pictures of different sizes also count
  // as different, since their vectors have different lengths.
  EXPECT_TRUE(sc != tc && sc != ja && sc != ko && tc != ja && tc != ko && ja != ko);
}

TEST_F(TextFonts, LanguageTagsNameTheirCjkRegion) {
  struct Case {
    const char* tag;
    std::optional<CjkRegion> region;
  } cases[] = {{"zh-TW", CjkRegion::TraditionalChinese},
               {"zh-Hant-HK", CjkRegion::TraditionalChinese},
               {"zh_HK", CjkRegion::TraditionalChinese},
               {"zh", CjkRegion::SimplifiedChinese},
               {"zh-CN", CjkRegion::SimplifiedChinese},
               {"zh-Hans", CjkRegion::SimplifiedChinese},
               {"ja-JP", CjkRegion::Japanese},
               {"ko", CjkRegion::Korean},
               {"en", std::nullopt},
               {"hi", std::nullopt}};
  // The cases cover both separators, - and _, a region or a script after the language, and plain
  // zh, which counts as Simplified. A language outside CJK gives no value rather than a default
  // region.
  for (const Case& c : cases) EXPECT_EQ(FontLibrary::cjkRegionFor(c.tag), c.region) << c.tag;
}

TEST_F(TextFonts, HindiIsShapedIntoConjunctsWithTheVowelSignInFront) {
  int face = faceOf("क");
  TTF_Font* f = FontLibrary::get().font(face, 64);
  ASSERT_NE(f, nullptr);
  // The calls below go straight to SDL_ttf and not through the layout, so the test names the
  // script for shaping itself.
  TTF_SetFontScriptName(f, "Deva");
  auto width = [&](const char* s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s, &w, &h);
    return w;
  };
  // क्ष is one conjunct glyph: narrower than its letters set one after another.
  int apart = width("क") + width("्") + width("ष") + width("ि");
  // The margin of a quarter keeps small kerning differences from passing as a conjunct: with 100
  // pixels apart, the shaped text must stay below 75.
  EXPECT_LT(width("क्षि"), apart * 3 / 4);

  // The i sign comes after क in the text but is drawn before it: क's ink sits to the right
  // of where it starts alone.
  auto ink = [&](const char* s) {
    SurfacePtr surf(TTF_RenderUTF8_Blended(f, s, SDL_Color{255, 255, 255, 255}));
    SurfacePtr argb(SDL_ConvertSurfaceFormat(surf.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    std::vector<int> columns(static_cast<size_t>(argb->w));
    for (int y = 0; y < argb->h; ++y)
      for (int x = 0; x < argb->w; ++x)
        columns[static_cast<size_t>(x)] += static_cast<int>(
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch)[x] >>
            24);
    return columns;
  };
  std::vector<int> ka = ink("क"), kaI = ink("कि");
  // Where क alone matches the ink of कि best.
  long best = -1;
  int bestShift = 0;
  // Slides the narrower profile across the wider one. A score is minus the sum of the column
  // differences, so 0 is a perfect match and larger is better. If the second text were not wider
  // than the first, there would be at most one shift to try and the check at the end would fail.
  for (int shift = 0; shift + static_cast<int>(ka.size()) <= static_cast<int>(kaI.size());
       ++shift) {
    long score = 0;
    for (size_t x = 0; x < ka.size(); ++x)
      score -= std::labs(ka[x] - kaI[x + static_cast<size_t>(shift)]);
    if (best == -1 || score > best) best = score, bestShift = shift;
  }
  // For a letter 40 columns wide the best match must start after column 10, which leaves room for
  // the sign in front of it.
  EXPECT_GT(bestShift, static_cast<int>(ka.size()) / 4);
}

TEST_F(TextFonts, DisplayNamesMapThroughTheFontFile) {
  TTF_Font* din = FontLibrary::get().font(FontLibrary::get().displayFace(kFont), 32);
  ASSERT_NE(din, nullptr);
  EXPECT_STREQ(TTF_FontFaceFamilyName(din), "Noto Sans");
  EXPECT_STREQ(TTF_FontFaceStyleName(din), "Bold");
  TTF_Font* regular = FontLibrary::get().font(FontLibrary::get().displayFace("Arial"), 32);
  EXPECT_STREQ(TTF_FontFaceStyleName(regular), "Regular");
  // Capturing has to start before the lookup, as the warning is logged during it. An unknown name
  // still gives a usable face, the same one as for kFont.
  LogCapture logs;
  EXPECT_EQ(FontLibrary::get().displayFace("fonts/No Such Font"),
            FontLibrary::get().displayFace(kFont));
  EXPECT_TRUE(logs.contains("No Such Font", LogLevel::Warning));
  // A symbol the display font lacks comes from the symbol fallback.
  EXPECT_EQ(family(faceOf("★")), "DejaVu Sans");
}

TEST_F(TextFonts, OutlineSurroundsTheGlyphsEvenly) {
  TextStyle st;
  st.font = kFont;
  st.pixelSize = 48;
  TextBitmap bm = rasterizeText(layoutText("Hi", st), 4);
  ASSERT_TRUE(bm.outline);
  EXPECT_EQ(bm.padding, 4);
  // Finds the box around the pixels that are more than half opaque, so soft edges do not widen it.
  // The limits start inside out, with x0 at the width and x1 at -1, so the first such pixel sets
  // all four.
  auto bounds = [](SDL_Surface* s) {
    int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        if ((reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] >>
             24) > 128) {
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    return std::array<int, 4>{x0, y0, x1, y1};
  };
  auto fill = bounds(bm.fill.get()), outline = bounds(bm.outline.get());
  // Left and top edges move towards 0 and right and bottom edges away from it, hence the swapped
  // operands. The tolerance of one pixel allows for antialiasing.
  EXPECT_NEAR(fill[0] - outline[0], 4, 1);
  EXPECT_NEAR(fill[1] - outline[1], 4, 1);
  EXPECT_NEAR(outline[2] - fill[2], 4, 1);
  EXPECT_NEAR(outline[3] - fill[3], 4, 1);
}

}  // namespace
