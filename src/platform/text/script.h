#pragma once
// Which writing system a code point belongs to, as far as choosing a font, shaping and
// breaking lines need it. Only the scripts the game is localised into are told apart; the
// rest reads as Other and goes to the fallback fonts.

#include <cstdint>

namespace eng {

enum class Script : uint8_t {
  Common,     // spaces, digits, punctuation: takes the script of its neighbours
  Inherited,  // combining marks, joiners, variation selectors: stay with the previous letter
  Latin,
  Greek,
  Cyrillic,
  Devanagari,
  Han,
  Kana,
  Hangul,
  CjkSymbol,  // full-width punctuation and forms: drawn by the CJK font of the text
  Other,
};

Script scriptOf(char32_t cp);
/// The ISO 15924 tag HarfBuzz shapes a run of this script with.
const char* scriptTag(Script s);
bool isCjkScript(Script s);

bool isLineSpace(char32_t cp);
bool isNewline(char32_t cp);
/// Whether a line may break before or after this character without a space (CJK).
bool breaksAnywhere(char32_t cp);
/// Closing punctuation and small kana that must not start a line.
bool noBreakBefore(char32_t cp);
/// Opening brackets that must not end a line.
bool noBreakAfter(char32_t cp);
/// Whether `cp` continues the cluster begun by `prev` (a mark, or a consonant after a
/// virama), so that even a forced break must not fall between them.
bool continuesCluster(char32_t prev, char32_t cp);

}  // namespace eng
