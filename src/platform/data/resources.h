#pragma once
// Shipped resources, addressed by a path relative to the assets folder with '/' between
// folders and usually without a file extension ("LevelConfig/sectionConfig"). A path that
// would leave the assets folder (absolute, "..", a link pointing outside) is refused.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Resources {
 public:
  /// Whether `path` is a well-formed resource path that stays inside the assets folder.
  static bool isSafePath(std::string_view path);
  /// The file of a resource: the path as given, else with the first extension that exists.
  /// Refused or missing paths give nothing (a refused one with a warning).
  static std::optional<std::filesystem::path> resolve(
      std::string_view path, std::initializer_list<std::string_view> extensions = {});
  static bool exists(std::string_view path,
                     std::initializer_list<std::string_view> extensions = {});
  /// A text resource (tried as given, then as .txt and .json); nothing when missing.
  static std::optional<std::string> readText(std::string_view path);
};

}  // namespace eng
