/*
 * Chooses the game's language, loads its texts into a key-to-text map and hands out texts and
 * sprites by key. The language comes from the stored choice, else from the device, and a
 * --language flag overrides both. Loading reads one "key|value" file per language and fills gaps
 * from the fallback language by running the same loader again with currentLan_ swapped for a
 * moment. A later change stores the choice, reloads the map and only then signals the listeners,
 * so they read the new texts.
 */
#include "ui/localization_manager.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>

#include "core/engine_slot.h"
#include "core/pref_manager.h"
#include "platform/app/options.h"
#include "platform/base/log.h"
#include "platform/data/resources.h"
#include "platform/text/font_library.h"

namespace douse {
namespace {

// The manager and a test's device language belong to the current engine.
std::unique_ptr<LocalizationManager>& slot() {
  return engineSlot<LocalizationManager, std::unique_ptr<LocalizationManager>>();
}

std::string& deviceOverride() {
  return engineSlot<LocalizationManager, std::string>();
}

// Han characters take the regional forms of the language being shown.
void setCjkFor(const std::string& lan) {
  // Languages not named below, English included, get the simplified forms.
  eng::CjkRegion region = eng::CjkRegion::SimplifiedChinese;
  if (lan == "Japanese")
    region = eng::CjkRegion::Japanese;
  else if (lan == "Korean")
    region = eng::CjkRegion::Korean;
  else if (lan == "ChineseTraditional")
    region = eng::CjkRegion::TraditionalChinese;
  eng::FontLibrary::setPreferredCjk(region);
}

}  // namespace

LocalizationManager& LocalizationManager::Instance() {
  // The constructor only settles the language; the texts are read here, and onLanguageChanged is
  // not raised for this first load.
  if (!slot()) {
    slot().reset(new LocalizationManager());
    slot()->loadLanguage();
  }
  return *slot();
}

// Does not create the manager: the result is null without an engine, or before the first
// Instance() call. The engine is checked first because the slot belongs to it.
LocalizationManager* LocalizationManager::existingInstance() {
  return eng::Engine::exists() ? slot().get() : nullptr;
}

// Takes a name as deviceLanguage returns it ("ChineseSimplified"), not a locale code. An existing
// manager keeps its language, since only the constructor applies the default; an empty name
// removes the override.
void LocalizationManager::setDeviceLanguageForTesting(std::string name) {
  deviceOverride() = std::move(name);
}

// The first of each pair is the name used in the preference, the file paths and the comparisons;
// the second is what the player sees. The order is the one changeLanguage steps through.
LocalizationManager::LocalizationManager()
    : languageName_{{"English", "ENGLISH"},
                    {"Hindi", "हिन्दी"},
                    {"Portuguese", "PORTUGUÊS"},
                    {"Spanish", "ESPAÑOL"},
                    {"German", "DEUTSCH"},
                    {"French", "FRANÇAIS"},
                    {"Russian", "РУССКИЙ"},
                    {"Japanese", "日本語"},
                    {"Korean", "한국어"},
                    {"Chinese", "简体中文"},
                    {"ChineseTraditional", "繁體中文"}} {
  currentLan_ = PrefManager::getLocalizetion();
  if (!currentLan_.empty() && !isLanguage(currentLan_)) {
    // A stored choice we no longer ship would leave every text empty.
    eng::Log::warning("stored language \"", currentLan_,
                      "\" (Localization_lan) is not one of the game's; using the device's");
    // Only the copy in memory is cleared; the preference keeps the old value until a language is
    // set.
    currentLan_.clear();
  }
  if (currentLan_.empty()) currentLan_ = getDefaultLan();  // the default is not stored
  // --language NAME: as if the player had picked it in the settings (tools that take the
  // screens in every language use it; Hindi is reached no other way than by choosing it).
  if (eng::hasGameFlag("--language")) {
    const std::string asked = eng::gameFlagValue("--language");
    if (isLanguage(asked)) {
      currentLan_ = asked;
      // Stored like a real pick, so later runs without the flag keep this language.
      PrefManager::setLocalization(asked);
    } else {
      eng::Log::warning("--language \"", asked, "\" is not one of the game's; keeping \"",
                        currentLan_, "\"");
    }
  }
}

bool LocalizationManager::isLanguage(const std::string& lan) const {
  for (const auto& entry : languageName_)
    if (entry.first == lan) return true;
  return false;
}

// Reduces a locale code to a language name: "pt-BR.UTF-8" becomes "pt_BR.UTF_8", is cut at the dot
// to "pt_BR", and its part before the underscore, "pt", gives "Portuguese".
std::string LocalizationManager::languageOfLocale(std::string code) {
  for (char& c : code)
    if (c == '-') c = '_';
  size_t end = code.find_first_of(".@");
  if (end != std::string::npos) code.resize(end);
  std::string lang = code.substr(0, code.find('_'));
  for (char& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lang == "zh") {
    // Script first ("zh_Hant_HK"), else the regions that write traditional characters.
    bool traditional =
        code.find("Hant") != std::string::npos ||
        (code.find("Hans") == std::string::npos &&
         (code.find("_TW") != std::string::npos || code.find("_HK") != std::string::npos ||
          code.find("_MO") != std::string::npos));
    // "zh_HK" is traditional by its region, while "zh_Hans_HK" is simplified because the script
    // outranks the region; a bare "zh" is simplified too.
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
  }
  // Also lists languages the game has no texts for, such as Italian; getDefaultLan turns those
  // into English.
  static const std::pair<const char*, const char*> names[] = {
      {"en", "English"}, {"hi", "Hindi"},   {"pt", "Portuguese"}, {"es", "Spanish"},
      {"de", "German"},  {"fr", "French"},  {"ru", "Russian"},    {"ja", "Japanese"},
      {"ko", "Korean"},  {"it", "Italian"}, {"nl", "Dutch"},      {"tr", "Turkish"},
      {"pl", "Polish"},  {"ar", "Arabic"},  {"sv", "Swedish"}};
  for (const auto& [c, n] : names)
    if (lang == c) return n;
  return "Unknown";
}

std::string LocalizationManager::deviceLanguage() {
  if (!deviceOverride().empty()) return deviceOverride();
  // The first of the user's preferred locales; LANGUAGE/LC_ALL/LANG when SDL knows none.
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string code;
    if (locales[0].language) {
      code = locales[0].language;
      if (locales[0].country) code += std::string("_") + locales[0].country;
    }
    // The strings lie in the block SDL returned, so they are copied into code before it is freed.
    SDL_free(locales);
    if (!code.empty()) return languageOfLocale(code);
  }
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // "C" and "POSIX" name no language, so the search goes on to the next variable.
    if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX") {
      std::string first(v);
      // LANGUAGE may hold a list in order of preference: "de:en" is read as "de".
      return languageOfLocale(first.substr(0, first.find(':')));
    }
  }
  return "English";
}

std::string LocalizationManager::getDefaultLan() const {
  std::string lan = deviceLanguage();
  // The language table calls simplified Chinese just "Chinese"; without this step such a device
  // would get English.
  if (lan == "ChineseSimplified") lan = "Chinese";
  // Hindi is offered only when the player picks it in the settings.
  if (lan == "Hindi") return "English";
  return isLanguage(lan) ? lan : "English";
}

std::string LocalizationManager::getLanguageName() const {
  for (const auto& [key, display] : languageName_)
    if (key == currentLan_) return display;
  return "";
}

void LocalizationManager::changeLanguage() {
  // The loop stops short of the last entry, so the last one keeps this default and wraps to the
  // first: "German" moves to "French", "ChineseTraditional" to "English".
  std::string next = languageName_.front().first;
  for (size_t i = 0; i + 1 < languageName_.size(); ++i) {
    if (languageName_[i].first == currentLan_) {
      next = languageName_[i + 1].first;
      break;
    }
  }
  setLanguage(next);
}

void LocalizationManager::setLanguage(const std::string& lan) {
  if (!isLanguage(lan)) {
    eng::Log::warning("language \"", lan, "\" is not one of the game's; keeping \"", currentLan_,
                      "\"");
    return;
  }
  // Stored even when the language is already showing, so that picking the device's default makes
  // it a fixed choice.
  PrefManager::setLocalization(lan);
  if (lan == currentLan_) return;
  currentLan_ = lan;
  loadLanguage();
  onLanguageChanged();
}

void LocalizationManager::loadLanguage() {
  textLanguage_.clear();
  setCjkFor(currentLan_);
  const std::string file = "Localization/Text/" + currentLan_;
  std::optional<std::string> text = eng::Resources::readText(file);
  if (!text) {
    eng::Log::error("language \"", currentLan_, "\": text file \"", file, "\" not found",
                    fallbackNote());
    // Ends at once when the missing file is the fallback's own; the map then stays empty and
    // lookups return empty strings.
    loadFallbackTexts();
    return;
  }
  const std::string& t = *text;
  int lineNo = 1;
  size_t pos = 0;
  while (pos < t.size()) {
    size_t end = t.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = t.size();
    std::string line = t.substr(pos, end - pos);
    // Kept for the warnings, since lineNo moves on before the line is examined. Empty lines are
    // counted too.
    const int at = lineNo;
    // "\r\n", "\n" and a lone "\r" each end one line.
    if (end < t.size()) {
      ++lineNo;
      if (t[end] == '\r' && end + 1 < t.size() && t[end + 1] == '\n') ++end;
    }
    // After a last line without a line end this is one past the size, which ends the loop.
    pos = end + 1;
    if (line.empty()) continue;
    if (line.find('\0') != std::string::npos) {
      eng::Log::warning(file, ":", at, ": a NUL byte in the line (a damaged file?); line skipped");
      continue;
    }
    size_t bar = line.find('|');
    if (bar == std::string::npos) {
      eng::Log::warning(file, ":", at, ": no \"|\" between key and value; line skipped");
      continue;
    }
    std::string key = line.substr(0, bar);
    // A second bar ends the value and the rest is dropped: "play|Play|note" stores "Play" under
    // "play".
    size_t bar2 = line.find('|', bar + 1);
    std::string value =
        line.substr(bar + 1, bar2 == std::string::npos ? std::string::npos : bar2 - bar - 1);
    for (char& c : value)
      if (c == '^') c = '\n';  // a caret is a line break
    // The key is copied rather than moved, because the warning still needs it.
    if (!textLanguage_.emplace(key, std::move(value)).second)
      eng::Log::warning(file, ":", at, ": key \"", key, "\" repeated; the first value is kept");
  }
  if (textLanguage_.empty()) {
    eng::Log::warning(file, ": no texts in the file", fallbackNote());
    loadFallbackTexts();
  } else if (currentLan_ != kFallbackLanguage) {
    // A key the file lacks (a line lost or broken) shows in English rather than blank.
    std::map<std::string, std::string> own = std::move(textLanguage_);
    loadFallbackTexts();
    for (auto& [key, value] : own) textLanguage_[key] = std::move(value);
  }
}

std::string LocalizationManager::fallbackNote() const {
  return currentLan_ == kFallbackLanguage ? std::string()
                                          : std::string("; English texts are shown instead");
}

void LocalizationManager::loadFallbackTexts() {
  // Stops the recursion: loadLanguage calls this again when the fallback's own file is missing or
  // has no texts.
  if (currentLan_ == kFallbackLanguage) return;
  const std::string chosen = currentLan_;
  currentLan_ = kFallbackLanguage;
  loadLanguage();
  currentLan_ = chosen;  // still the player's choice, and its Han forms; the texts are English
  // The nested load switched to the simplified forms, which would be wrong for Japanese, Korean or
  // traditional Chinese.
  setCjkFor(currentLan_);
}

std::string LocalizationManager::getLocalizeString(const std::string& key) const {
  auto it = textLanguage_.find(key);
  return it == textLanguage_.end() ? std::string() : it->second;
}

// Puts value in place of each "{0}" and turns doubled braces into single ones: "Level {0}" with
// "7" gives "Level 7", and "{{0}}" gives "{0}". Other placeholders such as "{1}" are copied as
// they stand, and the inserted value is not scanned again.
std::string LocalizationManager::getLocalizeStringFormat(const std::string& key,
                                                         const std::string& value) const {
  auto it = textLanguage_.find(key);
  if (it == textLanguage_.end()) return "";
  const std::string& s = it->second;
  std::string out;
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, 3, "{0}") == 0) {
      out += value;
      i += 3;
    } else if (s.compare(i, 2, "{{") == 0 || s.compare(i, 2, "}}") == 0) {
      out += s[i];
      i += 2;
    } else {
      out += s[i++];
    }
  }
  return out;
}

std::string LocalizationManager::getLocalizeStringFormat(const std::string& key, int value) const {
  return getLocalizeStringFormat(key, std::to_string(value));
}

// Unlike texts, images have no fallback language: a missing file gives an empty reference. The
// path follows the chosen language even while English texts stand in.
eng::SpriteRef LocalizationManager::getLocalizeSprite(const std::string& key) const {
  std::string path = "Localization/Image/" + currentLan_ + "/" + key;
  if (key.empty() || !eng::Sprite::exists(path)) return {};
  return eng::SpriteRef(path);
}

}  // namespace douse
