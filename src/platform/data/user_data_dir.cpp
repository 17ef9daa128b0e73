/*
 * Chooses the per-user data folder from a snapshot of the environment, and moves data there from
 * an older place. The choice itself touches no files and depends on its arguments alone; the
 * adoption step is the one that changes the disk.
 */
#include "platform/data/user_data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/base/log.h"

namespace eng {
namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string homeOfAccount() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir)
    return "";
  // pw_dir points into buffer, so the text is copied into the returned string before the buffer
  // goes.
  return found->pw_dir;
}

bool absolute(const std::string& p) {
  return !p.empty() && p.front() == '/';
}

}  // namespace

UserEnvironment UserEnvironment::current() {
  return {env("XDG_DATA_HOME"), env("HOME"), homeOfAccount()};
}

std::filesystem::path userDataDir(const std::string& app, const UserEnvironment& e) {
  if (absolute(e.xdgDataHome)) return std::filesystem::path(e.xdgDataHome) / app;
  const std::string& home = absolute(e.home) ? e.home : e.accountHome;
  if (!absolute(home)) return {};
  return std::filesystem::path(home) / ".local" / "share" / app;
}

std::filesystem::path adoptOldDataDir(const std::filesystem::path& old,
                                      const std::filesystem::path& now) {
  std::error_code ec;
  if (std::filesystem::exists(now, ec) || !std::filesystem::is_directory(old, ec)) return now;
  // The rename needs the parent folder. An error here is overwritten by the result of the rename,
  // which decides; a move to another file system fails there as well and keeps the old folder in
  // use.
  std::filesystem::create_directories(now.parent_path(), ec);
  std::filesystem::rename(old, now, ec);
  if (ec) {
    Log::warning("the data folder ", old.string(), " could not be moved to ", now.string(), " (",
                 ec.message(), "); using it where it is");
    return old;
  }
  Log::info("moved the data folder from ", old.string(), " to ", now.string());
  std::filesystem::remove(old.parent_path(), ec);  // only when empty
  return now;
}

}  // namespace eng
