#pragma once
// Where a program keeps its per-user data on Linux, by the XDG base directory rules:
// $XDG_DATA_HOME/<app>, else <home>/.local/share/<app>, where the home folder is $HOME or,
// when that is unset, the one the user database names.

#include <filesystem>
#include <string>

namespace eng {

struct UserEnvironment {
  std::string xdgDataHome;  // $XDG_DATA_HOME ("" when unset)
  std::string home;         // $HOME
  std::string accountHome;  // the home folder of the user database entry
  /// The running process's environment.
  static UserEnvironment current();
};

/// The data folder of `app`, or an empty path when no home folder is known. Relative
/// settings are ignored, as the XDG rules say.
std::filesystem::path userDataDir(const std::string& app, const UserEnvironment& env);

/// Earlier versions kept their data in `old`. When `now` does not exist yet and `old` does,
/// `old` is moved to `now` and its parent removed if that left it empty. Returns the folder
/// to use: `now`, or `old` when it could not be moved (nothing is lost either way).
std::filesystem::path adoptOldDataDir(const std::filesystem::path& old,
                                      const std::filesystem::path& now);

}  // namespace eng
