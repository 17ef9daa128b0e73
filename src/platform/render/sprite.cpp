/*
 * Turns resource paths into shared Sprite records and keeps the ordered list of sorting layer
 * names. Sprite::load tries the cache, then resolves and measures the picture and reads its
 * optional settings file; Sprite::exists only looks for a picture and leaves the cache alone.
 * SortingLayers answers a name with its position in the list, so the order passed to set is what
 * decides the numbers.
 */
#include "platform/render/sprite.h"

#include <filesystem>
#include <map>
#include <vector>

#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/data/paths.h"
#include "platform/data/resources.h"
#include "platform/render/image_loader.h"

namespace eng {
namespace {

// The pictures (and the misses) of one assets folder: pointed at another folder (a test's
// scratch assets), what was found or not found in the last one no longer holds.
std::map<std::string, std::shared_ptr<const Sprite>>& spriteCache() {
  static std::map<std::string, std::shared_ptr<const Sprite>> c;
  static std::filesystem::path folder;
  // The folder is compared on every access, so a change takes effect at the next load. Sprites
  // already handed out survive the clear, because their holders share ownership.
  if (folder != Paths::assetsDir()) {
    c.clear();
    folder = Paths::assetsDir();
  }
  return c;
}

std::vector<std::string>& layerNames() {
  static std::vector<std::string> names = {"Default"};
  return names;
}

}  // namespace

bool Sprite::exists(const std::string& path) {
  return Resources::exists(path, {".svg", ".png"});
}

std::shared_ptr<const Sprite> Sprite::load(const std::string& path) {
  auto& cache = spriteCache();
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  std::shared_ptr<Sprite> s;
  if (auto file = Resources::resolve(path, {".svg", ".png"})) {
    s = std::make_shared<Sprite>();
    s->path = path;
    s->file = file->string();
    s->svg = isSvgFile(s->file);
    s->pixelSize = imageNaturalSize(s->file);
    // A picture without a positive natural width counts as missing: s becomes null, and the
    // settings file is then skipped.
    if (s->pixelSize.x <= 0) s.reset();
  }
  if (s) {
    if (auto meta = Resources::resolve(path + ".sprite", {".json"})) {
      try {
        JsonDocument doc = JsonDocument::parseFile(*meta);
        const JsonNode& r = doc.root();
        // Settings that the file leaves out keep the defaults of the Sprite struct.
        if (const JsonNode* p = r.find("pivot")) s->pivot = {(*p)[0].asFloat(), (*p)[1].asFloat()};
        s->pixelsPerUnit = r.getFloat("pixelsPerUnit", s->pixelsPerUnit);
        if (s->pixelsPerUnit <= 0) r.at("pixelsPerUnit").fail("pixelsPerUnit must be above 0");
        if (const JsonNode* b = r.find("border"))
          for (int i = 0; i < 4; ++i) s->border[i] = (*b)[static_cast<size_t>(i)].asFloat();
      } catch (const DataError& e) {
        Log::error("sprite settings not used: ", e.what());
      }
    }
  } else {
    Log::warning("no sprite \"", path, "\"");
  }
  // Misses are stored as null too, so a missing path is searched for and warned about once, not at
  // every load.
  cache.emplace(path, s);
  return s;
}

void SortingLayers::set(std::initializer_list<const char*> names) {
  auto& l = layerNames();
  l.clear();
  for (const char* n : names) l.emplace_back(n);
  // The list never stays empty, so the final fallback of 0 in index always names a real layer.
  if (l.empty()) l.emplace_back("Default");
}

int SortingLayers::index(const std::string& name) {
  const auto& l = layerNames();
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == name) return static_cast<int>(i);
  // Unknown names take the position of "Default" wherever it stands: with {"Back", "Default",
  // "Front"} they give 1.
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == "Default") return static_cast<int>(i);
  return 0;
}

bool SortingLayers::known(const std::string& name) {
  for (const auto& n : layerNames())
    if (n == name) return true;
  return false;
}

}  // namespace eng
