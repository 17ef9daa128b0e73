/*
 * Answers a font query through fontconfig: the query becomes a pattern, fontconfig picks the
 * nearest installed font, and the result is accepted only if it has the required character. The
 * family is a preference, so the file returned may belong to another one.
 */
#include <fontconfig/fontconfig.h>

#include "platform/base/log.h"
#include "platform/text/font_locator.h"

namespace eng {
namespace {

// fontconfig names Chinese by region rather than by writing system.
const char* fcLanguage(const std::string& tag) {
  // The result is a literal or the tag's own buffer, so the tag must outlive its use.
  if (tag == "zh-Hans") return "zh-cn";
  if (tag == "zh-Hant") return "zh-tw";
  return tag.c_str();
}

bool initialised() {
  // The static runs FcInit once and remembers a failure for later calls.
  static bool ok = FcInit() == FcTrue;
  return ok;
}

}  // namespace

std::optional<FontFile> locateFont(const FontQuery& q) {
  if (!initialised()) {
    Log::error("fontconfig could not be initialised: no system fonts");
    return std::nullopt;
  }
  FcPattern* pattern = FcPatternCreate();
  if (!q.family.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(q.family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, q.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_SPACING, FC_PROPORTIONAL);
  if (!q.language.empty()) {
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(fcLanguage(q.language)));
  }
  FcCharSet* wanted = nullptr;
  if (q.codePoint) {
    wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, q.codePoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  }
  // FcFontMatch expects both substitutions to have been applied, the configuration's rules first
  // and then the defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::optional<FontFile> found;
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int index = 0;
    FcCharSet* has = nullptr;
    // A match is only the nearest font and may lack the character: asked for 0x4E2D, a system
    // without Chinese fonts still returns something, which is turned down here.
    bool covers =
        !q.codePoint || (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
                         FcCharSetHasChar(has, q.codePoint));
    if (covers && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      FcPatternGetString(match, FC_FAMILY, 0, &family);
      // Copied into strings now, since file and family point into match, destroyed just below.
      found = FontFile{reinterpret_cast<const char*>(file), index,
                       family ? reinterpret_cast<const char*>(family) : ""};
    }
    FcPatternDestroy(match);
  }
  // The pattern holds its own reference to the set, so both must be released.
  if (wanted) FcCharSetDestroy(wanted);
  FcPatternDestroy(pattern);
  return found;
}

}  // namespace eng
