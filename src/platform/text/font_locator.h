#pragma once
// Finds a font file on the system. The desktop build asks fontconfig; a build that ships
// its fonts as files replaces font_locator_fontconfig.cpp with a fixed table.

#include <optional>
#include <string>

namespace eng {

struct FontQuery {
  std::string family;  // "Noto Sans CJK TC"; empty: any family
  bool bold = false;
  std::string language;    // "hi", "ja", "ko", "zh-Hans", "zh-Hant"; empty: any
  char32_t codePoint = 0;  // a character the font must have; 0: none required
};

struct FontFile {
  std::string path;
  int faceIndex = 0;  // the face inside a collection (.ttc)
  std::string family;
};

std::optional<FontFile> locateFont(const FontQuery& query);

}  // namespace eng
