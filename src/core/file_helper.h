#pragma once
// Reading and deleting the game's cache files.

#include <filesystem>
#include <optional>
#include <string>

namespace douse {

class FileHelper {
 public:
  /// The whole file, or nullopt when nothing exists at `filePath` (nothing is created).
  /// A file that exists but cannot be read throws std::filesystem::filesystem_error.
  static std::optional<std::string> readAllText(const std::filesystem::path& filePath);
  /// Deletes PathHelper::CACHE_REMOTE_CONFIG_FILE() if it exists. File system errors other
  /// than "not there" throw std::filesystem::filesystem_error.
  static void DeleteRemoteConfigCacheFile();
};

}  // namespace douse
