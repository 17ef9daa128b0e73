#pragma once
// Fonts by the display names the art uses. fonts/fonts.json (under assets/) maps each
// display font to an open font, and names the family that draws each language the display
// font lacks:
//   {
//     "default": "DIN Alternate Bold",
//     "faces": {"DIN Alternate Bold": {"family": "Noto Sans", "bold": true}},
//     "fallbacks": {"hi": "Noto Sans Devanagari", "zh-Hant": "Noto Sans CJK TC", ...}
//   }
// A face or fallback may name a shipped file instead of a family: {"file": "fonts/x.ttf"}.
// Faces are found through font_locator.h and opened with SDL_ttf (HarfBuzz shaping).

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/font_locator.h"

namespace eng {

/// Whose forms Han characters take: the same code point looks different in each region.
enum class CjkRegion { SimplifiedChinese, TraditionalChinese, Japanese, Korean };

class FontLibrary {
 public:
  static FontLibrary& get();

  /// The region of Han characters in texts that do not tell it themselves (kana make a
  /// text Japanese, hangul Korean). The localisation sets it from the current language.
  static void setPreferredCjk(CjkRegion region);
  static CjkRegion preferredCjk();
  /// "zh-TW", "zh-Hant", "zh-HK": traditional; "zh", "zh-CN", "zh-Hans": simplified; "ja";
  /// "ko". Nothing for other languages.
  static std::optional<CjkRegion> cjkRegionFor(std::string_view languageTag);
  /// The language tag of fonts.json's fallbacks: "zh-Hans", "zh-Hant", "ja", "ko".
  static const char* languageTag(CjkRegion region);
  /// Changes whenever a setting that changes drawn text changes; cached text compares it.
  static uint32_t generation();

  /// Forgets the mapping and every open font; the next use reads fonts.json again.
  void reset();
  /// Resets when the assets folder is no longer the one the mapping came from.
  void followAssetsFolder();

  /// The face of a display font: "fonts/DIN Alternate Bold" or "DIN Alternate Bold".
  /// Unknown names take the mapping's default. -1 when no font at all can be found.
  int displayFace(std::string_view fontName);
  /// The face that draws `cp` in a text set in `fontName`, where `language` ("hi", "ja",
  /// "ko", "zh-Hans", "zh-Hant" or empty) is the language of the run around it.
  int faceFor(std::string_view fontName, std::string_view language, char32_t cp);
  bool provides(int face, char32_t cp);
  /// The face opened at `pixelSize` (em size) with an outline of `outline` pixels; null
  /// when it cannot be opened. Owned by the library.
  TTF_Font* font(int face, int pixelSize, int outline = 0);
  const FontFile& file(int face) const { return faces_.at(static_cast<size_t>(face)); }

 private:
  FontLibrary();
  struct Choice {
    std::string family;
    std::string file;  // a resource path; wins over family
    int index = 0;
    bool bold = false;
  };
  struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
  };
  void loadMapping();
  const Choice& choiceFor(std::string_view fontName);
  int locate(const Choice& choice, const std::string& language, char32_t cp);
  int addFace(const FontFile& f);

  bool loaded_ = false;
  std::string loadedFrom_;
  std::string defaultName_;
  std::map<std::string, Choice, std::less<>> choices_;
  std::map<std::string, Choice, std::less<>> fallbacks_;
  Choice builtIn_;
  std::vector<FontFile> faces_;
  std::map<std::string, int> faceCache_;  // lookups already made
  std::map<uint64_t, std::unique_ptr<TTF_Font, FontDeleter>> open_;
  std::vector<std::string> warned_;
};

}  // namespace eng
