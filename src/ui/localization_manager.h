#pragma once
// Texts and pictures in eleven languages. Each language has a text resource
// "Localization/Text/<key>" of lines "key|value" ("^" in a value is a line break, "{0}" is
// filled in by getLocalizeStringFormat) and a folder of pictures "Localization/Image/<key>/".
// The first language comes from the system's preferred language until the player picks one
// in the settings dialog.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/signal.h"
#include "platform/render/sprite.h"

namespace douse {

class LocalizationManager {
 public:
  /// The current engine's manager, made (with the current language loaded) on first use.
  static LocalizationManager& Instance();
  /// The manager if it has been made; never makes one.
  static LocalizationManager* existingInstance();

  /// Language keys and display names, in the order the settings dialog steps through.
  const std::vector<std::pair<std::string, std::string>>& languageName() const {
    return languageName_;
  }
  bool isLanguage(const std::string& lan) const;

  const std::string& getLanguage() const { return currentLan_; }
  /// The display name of the current language ("ENGLISH", "हिन्दी", ...).
  std::string getLanguageName() const;
  /// The language chosen from the system's language ("English" when it is not one of ours).
  std::string getDefaultLan() const;
  /// Steps to the next language of the table (after the last: the first) and stores it.
  void changeLanguage();
  /// Stores `lan` as the player's choice; when it differs, loads it and raises
  /// onLanguageChanged. A key that is not one of the table's is refused (logged).
  void setLanguage(const std::string& lan);
  /// Reads the current language's texts; a key it lacks has its English text. A file that is
  /// missing or holds no texts gets one message and the English texts instead.
  void loadLanguage();
  /// The value of `key` in the current language, or "" when there is none.
  std::string getLocalizeString(const std::string& key) const;
  /// The value with "{0}" replaced by `value` ("{{" and "}}" stand for braces), or "" when
  /// there is none.
  std::string getLocalizeStringFormat(const std::string& key, const std::string& value) const;
  std::string getLocalizeStringFormat(const std::string& key, int value) const;
  /// The picture "Localization/Image/<language>/<key>", or an empty ref when there is none.
  eng::SpriteRef getLocalizeSprite(const std::string& key) const;

  /// Raised after a language change has loaded the new table.
  eng::Signal<> onLanguageChanged;

  /// The system's preferred language as an English name ("German", "ChineseSimplified",
  /// ...; "Unknown" when it is none we name); replaceable for tests.
  static std::string deviceLanguage();
  /// A locale code ("de_DE.UTF-8", "zh-Hant-TW", "pt-BR") as the English name of its language.
  static std::string languageOfLocale(std::string code);
  /// The current engine's answer to deviceLanguage() (tests); empty: ask the system.
  static void setDeviceLanguageForTesting(std::string name);

 private:
  static constexpr const char* kFallbackLanguage = "English";
  LocalizationManager();
  std::string fallbackNote() const;
  void loadFallbackTexts();
  std::map<std::string, std::string> textLanguage_;
  std::string currentLan_;
  std::vector<std::pair<std::string, std::string>> languageName_;
};

}  // namespace douse
