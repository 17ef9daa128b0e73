#pragma once
// Settings of the build: addresses and switches that are not progress and not code, read
// from the shipped "Settings/settings" (JSON) and, over it, an optional settings.json in
// the data folder (so a tester can point the game elsewhere without rebuilding).

#include <string>

namespace douse {

class Settings {
 public:
  static std::string getString(const std::string& key, const std::string& def = "");
  static bool getBool(const std::string& key, bool def = false);
  static int getInt(const std::string& key, int def = 0);
  /// Replaces a value for this run (flags, tests).
  static void set(const std::string& key, const std::string& value);
  static void reload();
};

}  // namespace douse
