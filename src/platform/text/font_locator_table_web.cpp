// Fonts shipped with the page: a fixed table (fonts/files.json in the assets, written when
// the page's assets are staged) instead of fontconfig, which a browser does not have.

#include <SDL_ttf.h>

#include <map>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/data/paths.h"
#include "platform/text/font_locator.h"

namespace eng {
namespace {

struct TableEntry {
  FontFile file;
  bool bold = false;
  std::string language;
};

const std::vector<TableEntry>& table() {
  static const std::vector<TableEntry> entries = [] {
    std::vector<TableEntry> out;
    std::filesystem::path file = Paths::assetsDir() / "fonts" / "files.json";
    try {
      JsonDocument doc = JsonDocument::parseFile(file, "fonts/files.json");
      for (const JsonNode& n : doc.root().at("files").items()) {
        TableEntry e;
        e.file.path = (Paths::assetsDir() / n.at("file").asString()).string();
        e.file.family = n.at("family").asString();
        e.bold = n.getBool("bold", false);
        e.language = n.getString("language", "");
        out.push_back(std::move(e));
      }
    } catch (const DataError& e) {
      Log::error("no fonts: ", e.what());
    }
    return out;
  }();
  return entries;
}

// Whether the file draws `cp`; asked once per file and character.
bool covers(const FontFile& f, char32_t cp) {
  if (!cp) return true;
  static std::map<std::pair<std::string, char32_t>, bool> known;
  auto key = std::make_pair(f.path, cp);
  if (auto it = known.find(key); it != known.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) return false;
  bool has = false;
  if (TTF_Font* font = TTF_OpenFontIndex(f.path.c_str(), 12, f.faceIndex)) {
    has = TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp)) != 0;
    TTF_CloseFont(font);
  }
  return known[key] = has;
}

}  // namespace

std::optional<FontFile> locateFont(const FontQuery& q) {
  // Best first: the family asked for at its weight, then at the other weight; without a
  // family, a face of the language, then any face.
  const TableEntry* best = nullptr;
  int bestScore = -1;
  for (const TableEntry& e : table()) {
    int score = 0;
    if (!q.family.empty()) {
      if (e.file.family != q.family) continue;
      score += 4;
    }
    if (!q.language.empty() && e.language == q.language) score += 2;
    if (e.bold == q.bold) score += 1;
    if (score > bestScore && covers(e.file, q.codePoint)) {
      best = &e;
      bestScore = score;
    }
  }
  if (!best) return std::nullopt;
  return best->file;
}

}  // namespace eng
