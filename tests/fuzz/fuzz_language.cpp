// Language files: any German text file gives texts (English ones when it holds none).

#include "fuzz_support.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static eng::Engine engine;  // the manager is one of its services
  static bool once = [] {
    namespace fs = std::filesystem;
    fuzzing::inputDir();
    const fs::path text = eng::Paths::assetsDir() / "Localization" / "Text";
    fs::remove(eng::Paths::assetsDir() / "Localization");
    fs::create_directories(text);
    fs::copy_file(fs::path(DOUSE_SOURCE_ASSETS) / "Localization/Text/English.txt",
                  text / "English.txt");
    douse::LocalizationManager::setDeviceLanguageForTesting("German");
    return true;
  }();
  (void)once;
  fuzzing::writeAsset("Localization/Text/German.txt", fuzzing::text(data, size));
  douse::LocalizationManager& m = douse::LocalizationManager::Instance();
  m.loadLanguage();
  if (m.getLanguage() != "German") __builtin_trap();  // the player's choice stays
  (void)m.getLocalizeStringFormat("LevelTitle", 3);
  return 0;
}
