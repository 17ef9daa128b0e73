/*
 * Fills the game's tunable values from the cached configuration file, falling back to the defaults
 * in RemoteConfig. The first call of Instance runs init, which reads the file, hands its text to
 * parse and stores the result in the engine's slot. Failure is handled at two levels: a document
 * that is not a readable JSON object gives defaults throughout, while one bad value costs just its
 * own key.
 */
#include "config/remote_config.h"

#include <algorithm>

#include <filesystem>
#include <optional>

#include "core/engine_slot.h"
#include "core/file_helper.h"
#include "core/path_helper.h"
#include "platform/base/log.h"
#include "platform/data/json.h"

namespace douse {
namespace {

constexpr size_t kExcerptBytes = 512;

// One record per engine: every engine reads the cache afresh on first access.
std::optional<RemoteConfig>& slot() {
  return engineSlot<RemoteConfig, std::optional<RemoteConfig>>();
}

void keepDefault(const char* key, const std::string& why) {
  eng::Log::warning("remote configuration: \"", key, "\" keeps its default: ", why);
}

// A missing key leaves `out` alone without a word; a value of the wrong kind leaves it alone with
// a warning. `out` must therefore hold its default beforehand.
void read(const eng::JsonNode& root, const char* key, int& out) {
  const eng::JsonNode* n = root.find(key);
  if (!n) return;
  try {
    out = n->asInt();
  } catch (const eng::DataError& e) {
    keepDefault(key, e.what());
  }
}

void read(const eng::JsonNode& root, const char* key, float& out) {
  const eng::JsonNode* n = root.find(key);
  if (!n) return;
  try {
    out = n->asFloat();
  } catch (const eng::DataError& e) {
    keepDefault(key, e.what());
  }
}

void read(const eng::JsonNode& root, const char* key, std::vector<int>& out) {
  const eng::JsonNode* n = root.find(key);
  if (!n) return;
  try {
    if (!n->isArray()) n->fail("expected an array of whole numbers, found " + n->describe());
    // Collected apart and moved over at the end, so that [1, 2, "x"] leaves the default list whole
    // instead of replacing it with [1, 2].
    std::vector<int> values;
    for (const eng::JsonNode& item : n->items()) values.push_back(item.asInt());
    out = std::move(values);
  } catch (const eng::DataError& e) {
    keepDefault(key, e.what());
  }
}

}  // namespace

std::string logExcerpt(const std::string& text) {
  // If a three-byte character starts at byte 511, byte 512 is a continuation byte, so the cut
  // steps back to 511 and drops the whole character. A text of up to 512 bytes is not cut, and the
  // loop does not run.
  size_t cut = std::min(text.size(), kExcerptBytes);
  // Not in the middle of a UTF-8 sequence.
  while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  // Downloaded text goes into the log on one line: line breaks and control characters are
  // shown escaped, so that a body cannot pose as log lines of its own.
  std::string out;
  out.reserve(cut);
  for (size_t i = 0; i < cut; ++i) {
    // Unsigned, because where char is signed the bytes of a UTF-8 sequence would be negative and
    // be replaced as control characters.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c < 0x20 || c == 0x7F)
      out += "?";
    else
      out += static_cast<char>(c);
  }
  // The count is that of the full text: a 2000-byte body shows its start and then "... (2000 bytes
  // in all)".
  if (cut < text.size()) out += "... (" + std::to_string(text.size()) + " bytes in all)";
  return out;
}

const RemoteConfig& RemoteConfig::Instance() {
  // Each path through init that returns fills the slot, so the dereference below has a value to
  // refer to.
  if (!slot()) init();
  return *slot();
}

// Calling this again reads the file anew and assigns into the same slot, so references obtained
// from Instance then see the new values.
void RemoteConfig::init() {
  eng::Log::info("FILE PATH IS ", PathHelper::CACHE_ROOT_DIRECTORY());
  const std::string& file = PathHelper::CACHE_REMOTE_CONFIG_FILE();
  std::optional<std::string> text;
  try {
    text = FileHelper::readAllText(file);
  } catch (const std::filesystem::filesystem_error& e) {
    eng::Log::error("remote configuration: ", file, " cannot be read (", e.code().message(),
                    "); using the defaults");
    slot() = RemoteConfig{};
    return;
  }
  if (text) {
    eng::Log::info("json data is", logExcerpt(*text));
    slot() = parse(*text, file);
  } else {
    // Having no cached file is an ordinary state and is logged as information, unlike a file that
    // cannot be read.
    eng::Log::info("json data not found");
    slot() = RemoteConfig{};
  }
}

// `source` serves as the name of the text in messages; nothing is opened here.
RemoteConfig RemoteConfig::parse(const std::string& text, const std::string& source) {
  RemoteConfig c;
  try {
    eng::JsonDocument doc = eng::JsonDocument::parse(text, source);
    const eng::JsonNode& root = doc.root();
    if (!root.isObject()) {
      eng::Log::error("remote configuration: ", source, " holds ", root.describe(),
                      ", not a JSON object; using the defaults");
      // Nothing has been read into `c` yet, so these are the plain defaults.
      return c;
    }
    // Each read handles its own value errors, so a bad interval here does not keep
    // promote_man_level from being taken.
    read(root, "interstitial_level_interval", c.interstitial_level_interval);
    read(root, "promote_man_level", c.promote_man_level);
    read(root, "fiveStarRateLevel", c.fiveStarRateLevel);
    read(root, "freePrize_status", c.freePrize_status);
    read(root, "timeGold_total", c.timeGold_total);
    read(root, "timeGold_count", c.timeGold_count);
    read(root, "multiply_Drag_Force", c.multiply_Drag_Force);
    read(root, "max_drag", c.max_drag);
    read(root, "fill_bar_multiply", c.fill_bar_multiply);
    read(root, "min_launch_fill", c.min_launch_fill);
  } catch (const eng::DataError& e) {
    eng::Log::error("remote configuration: ", e.what(), "; using the defaults");
    // A fresh object instead of `c`, so that an error part way cannot leave a mix of read values
    // and defaults.
    return RemoteConfig{};
  }
  return c;
}

}  // namespace douse
