/*
 * Classifies code points for text layout: which script they belong to, where a line may break and
 * which of them join the character before them. The functions keep no state and judge one code
 * point at a time, apart from continuesCluster, which also looks at the previous one. The others
 * rest on scriptOf or on fixed tables. In scriptOf the order of the tests matters, because several
 * ranges overlap and the first match wins.
 */
#include "platform/text/script.h"

namespace eng {
namespace {

bool in(char32_t cp, char32_t lo, char32_t hi) {
  return cp >= lo && cp <= hi;
}

bool isDevanagariMark(char32_t cp) {
  // 0x093D lies inside the range but is a letter, and so is left out. The virama 0x094D is
  // included.
  return in(cp, 0x0900, 0x0903) || (in(cp, 0x093A, 0x094F) && cp != 0x093D) ||
         in(cp, 0x0951, 0x0957) || in(cp, 0x0962, 0x0963);
}

}  // namespace

Script scriptOf(char32_t cp) {
  if (cp < 0x80) return (in(cp, 'A', 'Z') || in(cp, 'a', 'z')) ? Script::Latin : Script::Common;
  // Tested early because some of these, such as 0x200D and 0x20D0, also lie in the wide 0x2000 to
  // 0x2BFF range that gives Common below.
  if (in(cp, 0x0300, 0x036F) || in(cp, 0x1AB0, 0x1AFF) || in(cp, 0x1DC0, 0x1DFF) ||
      in(cp, 0x20D0, 0x20FF) || in(cp, 0xFE00, 0xFE0F) || in(cp, 0xFE20, 0xFE2F) || cp == 0x200C ||
      cp == 0x200D || in(cp, 0xE0100, 0xE01EF)) {
    return Script::Inherited;
  }
  // 0xD7 and 0xF7 are the multiplication and division signs among the Latin-1 letters; they fall
  // through to Common.
  if (cp == 0xAA || cp == 0xBA || (in(cp, 0xC0, 0x24F) && cp != 0xD7 && cp != 0xF7) ||
      in(cp, 0x250, 0x2AF) || in(cp, 0x1E00, 0x1EFF) || in(cp, 0x2C60, 0x2C7F) ||
      in(cp, 0xA720, 0xA7FF)) {
    return Script::Latin;
  }
  if (in(cp, 0x0370, 0x03FF) || in(cp, 0x1F00, 0x1FFF)) return Script::Greek;
  if (in(cp, 0x0400, 0x052F) || in(cp, 0x1C80, 0x1C8F) || in(cp, 0x2DE0, 0x2DFF) ||
      in(cp, 0xA640, 0xA69F)) {
    return Script::Cyrillic;
  }
  if (in(cp, 0x0900, 0x097F) || in(cp, 0xA8E0, 0xA8FF) || in(cp, 0x1CD0, 0x1CFF))
    return Script::Devanagari;
  // The half-width kana, like the half-width Hangul below, must be tested before the 0xFF00 to
  // 0xFFEF block, which would make them CjkSymbol.
  if (in(cp, 0x3041, 0x309F) || in(cp, 0x30A0, 0x30FF) || in(cp, 0x31F0, 0x31FF) ||
      in(cp, 0xFF66, 0xFF9F) || in(cp, 0x1B000, 0x1B16F)) {
    return Script::Kana;
  }
  if (in(cp, 0x1100, 0x11FF) || in(cp, 0x3130, 0x318F) || in(cp, 0xA960, 0xA97F) ||
      in(cp, 0xAC00, 0xD7FF) || in(cp, 0xFFA0, 0xFFDC)) {
    return Script::Hangul;
  }
  // 0x3005, 0x3007 and the numerals from 0x3021 sit inside the 0x3000 punctuation block, so Han
  // has to come before CjkSymbol.
  if (in(cp, 0x2E80, 0x2FDF) || cp == 0x3005 || cp == 0x3007 || in(cp, 0x3021, 0x3029) ||
      in(cp, 0x3038, 0x303B) || in(cp, 0x3400, 0x4DBF) || in(cp, 0x4E00, 0x9FFF) ||
      in(cp, 0xF900, 0xFAFF) || in(cp, 0x20000, 0x3134F)) {
    return Script::Han;
  }
  if (in(cp, 0x3000, 0x303F) || in(cp, 0x31C0, 0x31EF) || in(cp, 0x3200, 0x33FF) ||
      in(cp, 0xFE30, 0xFE4F) || in(cp, 0xFF00, 0xFFEF)) {
    return Script::CjkSymbol;
  }
  // Latin-1 signs, general punctuation, currency, arrows, maths, shapes and dingbats.
  if (cp < 0x0300 || in(cp, 0x2000, 0x2BFF) || in(cp, 0x1F000, 0x1FAFF)) return Script::Common;
  return Script::Other;
}

// Gives the four-letter ISO 15924 code; Common, Inherited and Other all become "Zyyy", and CJK
// symbols count as Han.
const char* scriptTag(Script s) {
  switch (s) {
    case Script::Latin:
      return "Latn";
    case Script::Greek:
      return "Grek";
    case Script::Cyrillic:
      return "Cyrl";
    case Script::Devanagari:
      return "Deva";
    case Script::Han:
    case Script::CjkSymbol:
      return "Hani";
    case Script::Kana:
      return "Kana";
    case Script::Hangul:
      return "Hang";
    default:
      return "Zyyy";
  }
}

bool isCjkScript(Script s) {
  return s == Script::Han || s == Script::Kana || s == Script::Hangul || s == Script::CjkSymbol;
}

bool isLineSpace(char32_t cp) {
  // The no-break space 0x00A0 is not in the list, so it does not count as a space here.
  return cp == ' ' || cp == '\t' || cp == 0x3000 || in(cp, 0x2000, 0x200A);
}

bool isNewline(char32_t cp) {
  // A carriage return is not a newline here, so "\r\n" counts once.
  return cp == '\n' || cp == 0x2028 || cp == 0x2029;
}

bool breaksAnywhere(char32_t cp) {
  Script s = scriptOf(cp);
  // Hangul is left out, unlike in isCjkScript: Korean text normally breaks at its spaces.
  return s == Script::Han || s == Script::Kana || s == Script::CjkSymbol;
}

// Closing marks, sentence punctuation, repeat and length marks and small kana must not begin a
// line. The test is needed beside breaksAnywhere, which is true for the full stop 0x3002 as well.
bool noBreakBefore(char32_t cp) {
  switch (cp) {
    case ',':
    case '.':
    case ';':
    case ':':
    case '!':
    case '?':
    case ')':
    case ']':
    case '}':
    case '%':
    case 0x2019:
    case 0x201D:
    case 0x2026:
    case 0x2025:
    case 0x30FB:
    case 0x30FC:
    case 0x3001:
    case 0x3002:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF1F:
    case 0xFF01:
    case 0xFF09:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0x3015:
    case 0x3009:
    case 0x300B:
    case 0x3017:
    case 0x3019:
    case 0x301F:
    case 0xFF5D:
    case 0xFF3D:
    case 0x309D:
    case 0x309E:
    case 0x30FD:
    case 0x30FE:
    case 0x3005:
      return true;
    default:
      break;
  }
  // Small kana: ぁぃぅぇぉっゃゅょゎ and their katakana.
  static const char32_t kSmall[] = {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085,
                                    0x3087, 0x308E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3,
                                    0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6};
  for (char32_t k : kSmall)
    if (cp == k) return true;
  return false;
}

// The counterpart for opening brackets and quotes, which must not end a line: 0x300C is here, its
// closing partner 0x300D in noBreakBefore.
bool noBreakAfter(char32_t cp) {
  switch (cp) {
    case '(':
    case '[':
    case '{':
    case 0x2018:
    case 0x201C:
    case 0xFF08:
    case 0x300C:
    case 0x300E:
    case 0x3010:
    case 0x3014:
    case 0x3008:
    case 0x300A:
    case 0x3016:
    case 0x3018:
    case 0x301D:
    case 0xFF5B:
    case 0xFF3B:
      return true;
    default:
      return false;
  }
}

// True when cp must stay with prev as one unit. In 0x0915 0x094D 0x0937 the virama joins as a mark
// and the last letter joins because prev is the virama, so all three form one cluster.
bool continuesCluster(char32_t prev, char32_t cp) {
  // Devanagari marks need their own test because scriptOf reports them as Devanagari, not
  // Inherited.
  if (scriptOf(cp) == Script::Inherited || isDevanagariMark(cp)) return true;
  if (prev == 0x094D) return true;                                    // virama: a conjunct goes on
  // In 0x1112 0x1161 0x11AB the second and third jamo both join the first, making one syllable.
  if (in(cp, 0x1160, 0x11FF) || in(cp, 0xD7B0, 0xD7FF)) return true;  // medial and final jamo
  // scriptOf calls these two Kana, so the Inherited test above does not catch them.
  return cp == 0x3099 || cp == 0x309A;                                // combining voicing marks
}

}  // namespace eng
