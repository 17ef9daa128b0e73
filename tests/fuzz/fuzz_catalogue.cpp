// The section catalogue: any file gives a catalogue to play from (the shipped one when the
// file gives no sections), every section with levels and the star total to match.

#include "fuzz_support.h"
#include "level/level_manager.h"
#include "platform/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    // The catalogue is read from a folder of the input's own, not the shipped one.
    namespace fs = std::filesystem;
    fuzzing::inputDir();
    fs::remove(eng::Paths::assetsDir() / "LevelConfig");
    fs::create_directories(eng::Paths::assetsDir() / "LevelConfig");
    return true;
  }();
  (void)once;
  static eng::Engine engine;
  fuzzing::writeAsset("LevelConfig/sectionConfig.txt", fuzzing::text(data, size));
  douse::LevelManager::reload();
  const int sections = douse::LevelManager::getSectionCount();
  if (sections == 0) __builtin_trap();
  for (int s = 0; s < sections; ++s)
    if (douse::LevelManager::getSection(s).sceneName.empty()) __builtin_trap();
  if (douse::LevelManager::totalStars() !=
      3 * douse::LevelManager::getLevelCountBeforeSection(sections))
    __builtin_trap();
  return 0;
}
