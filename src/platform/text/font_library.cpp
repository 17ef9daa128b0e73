/*
 * Resolves a font name, a language and a character to an integer face, and opens that face at a
 * given size. A lookup goes from faceCache_ to choiceFor, which loads the mapping on first use,
 * then to locate, which resolves a shipped file or queries the system, and to addFace, which
 * assigns the index. font turns an index into an open TTF_Font kept in open_. Indices and font
 * pointers are valid only until reset, which raises the generation so that holders can notice.
 */
#include "platform/text/font_library.h"

#include <algorithm>
#include <cctype>

#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/data/paths.h"
#include "platform/data/resources.h"

namespace eng {
namespace {

CjkRegion gPreferred = CjkRegion::SimplifiedChinese;
uint32_t gGeneration = 1;

constexpr int kProbeSize = 24;

std::string baseName(std::string_view name) {
  // Keeps what follows the last slash, so "fonts/DIN Alternate Bold" and "DIN Alternate Bold"
  // share one mapping entry and one cache key.
  size_t slash = name.rfind('/');
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// A letter of each fallback language, so that the match is a font that can write it.
char32_t sampleOf(const std::string& language) {
  if (language == "hi") return 0x0915;
  if (language == "ja") return 0x3042;
  if (language == "ko") return 0xAC00;
  if (language == "zh-Hans" || language == "zh-Hant") return 0x4E2D;
  return 'A';
}

}  // namespace

FontLibrary& FontLibrary::get() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary() {
  if (!TTF_WasInit() && TTF_Init() != 0) Log::error("SDL_ttf could not start: ", TTF_GetError());
  // The last resort when the mapping has neither the name nor a default; displayFace recognises it
  // by its address.
  builtIn_.family = "sans-serif";
  builtIn_.bold = true;
}

void FontLibrary::setPreferredCjk(CjkRegion region) {
  // Setting the same region again must not raise the generation, or cached text would be rebuilt
  // for nothing.
  if (region == gPreferred) return;
  gPreferred = region;
  ++gGeneration;
}

CjkRegion FontLibrary::preferredCjk() {
  return gPreferred;
}
uint32_t FontLibrary::generation() {
  return gGeneration;
}

// Lower-cases the tag and turns '_' into '-', so "zh_TW" becomes "zh-tw" and matches "-tw":
// traditional.
std::optional<CjkRegion> FontLibrary::cjkRegionFor(std::string_view tag) {
  std::string t;
  for (char c : tag)
    t += static_cast<char>(c == '_' ? '-' : std::tolower(static_cast<unsigned char>(c)));
  auto starts = [&](std::string_view p) { return t.compare(0, p.size(), p) == 0; };
  if (starts("ja")) return CjkRegion::Japanese;
  if (starts("ko")) return CjkRegion::Korean;
  // Wants exactly "zh" or a "zh-" prefix, so that a longer language code that merely begins with
  // these letters is not taken for Chinese.
  if (t == "zh" || starts("zh-")) {
    if (t.find("hant") != std::string::npos || t.find("-tw") != std::string::npos ||
        t.find("-hk") != std::string::npos || t.find("-mo") != std::string::npos) {
      return CjkRegion::TraditionalChinese;
    }
    return CjkRegion::SimplifiedChinese;
  }
  return std::nullopt;
}

const char* FontLibrary::languageTag(CjkRegion r) {
  switch (r) {
    case CjkRegion::TraditionalChinese:
      return "zh-Hant";
    case CjkRegion::Japanese:
      return "ja";
    case CjkRegion::Korean:
      return "ko";
    default:
      return "zh-Hans";
  }
}

void FontLibrary::reset() {
  // Closes the fonts through FontDeleter, so any TTF_Font* handed out earlier is dead from here
  // on.
  open_.clear();
  faceCache_.clear();
  faces_.clear();
  choices_.clear();
  fallbacks_.clear();
  warned_.clear();
  defaultName_.clear();
  loaded_ = false;
  loadedFrom_.clear();
  ++gGeneration;
}

void FontLibrary::followAssetsFolder() {
  // With nothing loaded there is nothing to drop: the next lookup reads from the current folder
  // anyway.
  if (loaded_ && Paths::assetsDir().string() != loadedFrom_) reset();
}

void FontLibrary::loadMapping() {
  // Set before reading, so that a missing or broken file is not tried again on each lookup, only
  // after a reset.
  loaded_ = true;
  loadedFrom_ = Paths::assetsDir().string();
  auto file = Resources::resolve("fonts/fonts.json");
  if (!file) {
    Log::warning("no fonts/fonts.json: every text uses the system's bold sans-serif font");
    return;
  }
  // A bare string is a family in the given weight; an object may also set a file, an index inside
  // a collection and its own weight.
  auto readChoice = [](const JsonNode& n, bool bold) {
    Choice c;
    c.bold = bold;
    if (n.isString()) {
      c.family = n.asString();
      return c;
    }
    if (!n.isObject()) n.fail("expected a family name or {\"family\": ...} / {\"file\": ...}");
    c.family = n.getString("family", "");
    c.file = n.getString("file", "");
    c.index = n.getInt("index", 0);
    c.bold = n.getBool("bold", bold);
    if (c.family.empty() && c.file.empty()) n.fail("a font needs a \"family\" or a \"file\"");
    return c;
  };
  try {
    JsonDocument doc = JsonDocument::parseFile(*file, "fonts/fonts.json");
    const JsonNode& root = doc.root();
    defaultName_ = root.getString("default", "");
    if (const JsonNode* faces = root.find("faces")) {
      // Names are stored as written, while choiceFor searches without the folder, so keys should
      // have none.
      for (const auto& [name, node] : faces->members()) choices_[name] = readChoice(node, false);
    }
    if (const JsonNode* fb = root.find("fallbacks")) {
      for (const auto& [lang, node] : fb->members()) fallbacks_[lang] = readChoice(node, false);
    }
    if (!defaultName_.empty() && !choices_.count(defaultName_)) {
      root.at("default").fail("the default font \"" + defaultName_ + "\" is not among the faces");
    }
  } catch (const DataError& e) {
    Log::error("font mapping not used: ", e.what());
    // Entries read before the error are dropped too, so a faulty file is never half used.
    choices_.clear();
    fallbacks_.clear();
    defaultName_.clear();
  }
}

// Tries the name itself, then the mapping's default, then builtIn_. The reference points into the
// library and holds until reset.
const FontLibrary::Choice& FontLibrary::choiceFor(std::string_view fontName) {
  if (!loaded_) loadMapping();
  std::string name = baseName(fontName);
  auto it = choices_.find(name);
  if (it != choices_.end()) return it->second;
  if (!name.empty() && std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    // Remembered so that an unknown name is warned about once, not at each new character.
    warned_.push_back(name);
    if (!choices_.empty())
      Log::warning("font \"", name, "\" is not in fonts/fonts.json; using the default");
  }
  auto def = choices_.find(defaultName_);
  return def != choices_.end() ? def->second : builtIn_;
}

// Returns the existing index for a known path and face index, so display names mapped to the same
// file share their open fonts.
int FontLibrary::addFace(const FontFile& f) {
  for (size_t i = 0; i < faces_.size(); ++i)
    if (faces_[i].path == f.path && faces_[i].faceIndex == f.faceIndex) return static_cast<int>(i);
  faces_.push_back(f);
  return static_cast<int>(faces_.size() - 1);
}

int FontLibrary::locate(const Choice& c, const std::string& language, char32_t cp) {
  if (!c.file.empty()) {
    // A shipped file is taken as it is: language and cp play no part, and if it is missing the
    // family is not tried.
    if (auto path = Resources::resolve(c.file)) return addFace({path->string(), c.index, c.file});
    Log::error("font file \"", c.file, "\" is missing");
    return -1;
  }
  auto f = locateFont({c.family, c.bold, language, cp});
  return f ? addFace(*f) : -1;
}

int FontLibrary::displayFace(std::string_view fontName) {
  // One separator here against two in faceFor keeps the two kinds of key apart in the shared
  // cache.
  std::string key = "d\x1f" + baseName(fontName);
  auto it = faceCache_.find(key);
  if (it != faceCache_.end()) return it->second;
  const Choice& c = choiceFor(fontName);
  int face = locate(c, "", 'A');
  // Comparing addresses avoids repeating the search that has just failed.
  if (face < 0 && &c != &builtIn_) face = locate(builtIn_, "", 'A');
  if (face < 0) Log::error("no font at all for \"", std::string(fontName), "\"");
  // A failure is cached as -1 as well, so its error appears once per name until reset.
  faceCache_[key] = face;
  return face;
}

// Tries the language's font, then the display font, then the "symbols" fallback, then any system
// font that has cp. The language comes first so that a digit inside a Hindi run is drawn by the
// Hindi font, if that has it, and not by the display font.
int FontLibrary::faceFor(std::string_view fontName, std::string_view language, char32_t cp) {
  std::string key =
      baseName(fontName) + "\x1f" + std::string(language) + "\x1f" + std::to_string(cp);
  auto it = faceCache_.find(key);
  if (it != faceCache_.end()) return it->second;
  const Choice& display = choiceFor(fontName);
  int shown = displayFace(fontName);
  int missing = shown;  // the face whose missing-glyph box shows when no font has it
  int chosen = -1;
  std::string lang(language);
  if (!lang.empty()) {
    auto fb = fallbacks_.find(lang);
    Choice c = fb != fallbacks_.end() ? fb->second : Choice{};
    // The weight follows the display font, whatever the fallback entry says; c is a copy, so the
    // mapping stays unchanged.
    c.bold = display.bold;
    // A configured fallback is searched with the language's sample letter, so its characters lead
    // to the same face; for "hi" that is 0x0915. Without an entry only cp can guide the search.
    int f = locate(c, lang, fb != fallbacks_.end() ? sampleOf(lang) : cp);
    if (f >= 0 && provides(f, cp)) chosen = f;
    if (f >= 0) missing = f;  // keeps the run in one font with its neighbours
  }
  if (chosen < 0 && shown >= 0 && provides(shown, cp)) chosen = shown;
  if (chosen < 0) {
    auto sym = fallbacks_.find("symbols");
    if (sym != fallbacks_.end()) {
      Choice c = sym->second;
      c.bold = display.bold;
      int f = locate(c, "", cp);
      if (f >= 0 && provides(f, cp)) chosen = f;
    }
  }
  if (chosen < 0) {
    // An empty family leaves the system free to pick any font for this language and character.
    int f = locate({"", "", 0, display.bold}, lang, cp);
    if (f >= 0 && provides(f, cp)) chosen = f;
  }
  // Still -1 if neither the language's font nor the display font was found; font() answers that
  // with null.
  if (chosen < 0) chosen = missing;
  faceCache_[key] = chosen;
  return chosen;
}

bool FontLibrary::provides(int face, char32_t cp) {
  // Which glyphs a face has does not depend on size, so one probe size serves and its open font is
  // reused.
  TTF_Font* f = font(face, kProbeSize);
  return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
}

TTF_Font* FontLibrary::font(int face, int pixelSize, int outline) {
  if (face < 0 || static_cast<size_t>(face) >= faces_.size() || pixelSize <= 0) return nullptr;
  // The limits keep the parts of the key apart: outline fits the low 8 bits, and the size ends
  // well below bit 32. Face 2 at size 24 with outline 3 gives 2 * 2^32 + 24 * 256 + 3 =
  // 8589940739.
  pixelSize = std::min(pixelSize, 4096);
  outline = std::clamp(outline, 0, 255);
  uint64_t key = (static_cast<uint64_t>(face) << 32) | (static_cast<uint64_t>(pixelSize) << 8) |
                 static_cast<uint64_t>(outline);
  auto it = open_.find(key);
  if (it != open_.end()) return it->second.get();
  const FontFile& file = faces_[static_cast<size_t>(face)];
  // SDL_ttf's point size at 72 dpi is the em size in pixels.
  TTF_Font* f = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.faceIndex);
  if (!f) {
    Log::error("cannot open font ", file.path, ": ", TTF_GetError());
  } else {
    TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
  }
  // A null is stored too, so a font that fails to open is logged once and not retried for this
  // size and outline.
  open_.emplace(key, std::unique_ptr<TTF_Font, FontDeleter>(f));
  return f;
}

}  // namespace eng
