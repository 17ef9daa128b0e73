#pragma once
// Where the game keeps its own files (progress store, cache, log, screenshots) and where
// its shipped resources are.

#include <filesystem>

namespace eng {

class Paths {
 public:
  /// The per-user data folder: set by --data-dir, else ~/.local/share/douse (by the XDG
  /// rules, see user_data_dir.h), else a private folder in the temporary folder with a
  /// warning. Created on first use.
  static const std::filesystem::path& dataDir();
  static void setDataDir(const std::filesystem::path& dir);

  /// The shipped assets folder (see Resources).
  static const std::filesystem::path& assetsDir();
  static void setAssetsDir(const std::filesystem::path& dir);
};

}  // namespace eng
