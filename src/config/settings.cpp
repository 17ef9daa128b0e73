/*
 * Answers setting lookups from three layers: values set for this run, then the local
 * settings.json, then the shipped file. The getters go through find(), whose first lookup in an
 * engine makes load() merge both files into one map, the local one last so that its keys win. Run
 * overrides sit in a map of their own, so a set() made before the first read survives the load.
 */
#include "config/settings.h"

#include <cstdlib>
#include <map>

#include "core/engine_slot.h"
#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/data/paths.h"
#include "platform/data/resources.h"

namespace douse {
namespace {

struct Store {
  bool loaded = false;
  std::map<std::string, std::string> values;
  std::map<std::string, std::string> runOverrides;
};

// Per engine: each engine reads the settings of its own assets afresh.
Store& store() {
  return engineSlot<Settings, Store>();
}

void readInto(const eng::JsonDocument& doc, std::map<std::string, std::string>& out) {
  for (const auto& [key, v] : doc.root().members()) {
    if (v.isString()) {
      out[key] = v.asString();
    } else if (v.isBool()) {
      out[key] = v.asBool() ? "true" : "false";
    } else if (v.isNumber()) {
      v.asDouble();  // refuses a number past the double range, naming it
      // Kept as text so that all kinds share one map; the getters convert on reading.
      out[key] = v.dump();
    } else {
      v.fail("a setting is a text, a number or true/false");
    }
  }
}

void load() {
  Store& s = store();
  if (s.loaded) return;
  // Set before reading, so a file that fails is not tried again until reload().
  s.loaded = true;
  s.values.clear();
  try {
    if (auto file = eng::Resources::resolve("Settings/settings", {".json"})) {
      readInto(eng::JsonDocument::parseFile(*file, "Settings/settings.json"), s.values);
    }
  } catch (const eng::DataError& e) {
    eng::Log::error("settings not read: ", e.what());
  }
  std::filesystem::path local = eng::Paths::dataDir() / "settings.json";
  std::error_code ec;
  if (std::filesystem::exists(local, ec)) {
    try {
      readInto(eng::JsonDocument::parseFile(local), s.values);
    } catch (const eng::DataError& e) {
      eng::Log::error("local settings not read: ", e.what());
    }
  }
}

const std::string* find(const std::string& key) {
  load();
  Store& s = store();
  if (auto it = s.runOverrides.find(key); it != s.runOverrides.end()) return &it->second;
  if (auto it = s.values.find(key); it != s.values.end()) return &it->second;
  return nullptr;
}

}  // namespace

std::string Settings::getString(const std::string& key, const std::string& def) {
  const std::string* v = find(key);
  return v ? *v : def;
}

bool Settings::getBool(const std::string& key, bool def) {
  const std::string* v = find(key);
  if (!v) return def;
  // Other texts, such as "True" or "yes", read as false and not as def.
  return *v == "true" || *v == "1";
}

int Settings::getInt(const std::string& key, int def) {
  const std::string* v = find(key);
  if (!v) return def;
  char* end = nullptr;
  long n = std::strtol(v->c_str(), &end, 10);
  // The whole text must be a number: "12" gives 12, while "12px" stops at the p and gives def.
  // Empty text also ends at the terminator, hence the separate test.
  return end && *end == '\0' && !v->empty() ? static_cast<int>(n) : def;
}

void Settings::set(const std::string& key, const std::string& value) {
  store().runOverrides[key] = value;
}

void Settings::reload() {
  store().loaded = false;
  store().runOverrides.clear();
}

}  // namespace douse
