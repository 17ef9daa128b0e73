/*
 * Reads whole files as raw bytes and deletes the cached configuration, treating a missing file as
 * a normal outcome and other failures as exceptions.
 */
#include "core/file_helper.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/path_helper.h"

namespace douse {

std::optional<std::string> FileHelper::readAllText(const std::filesystem::path& filePath) {
  std::error_code ec;
  const auto status = std::filesystem::status(filePath, ec);
  // Tested before ec, because status() can set ec for a missing file too, and the other order
  // would throw for it.
  if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
  if (ec) throw std::filesystem::filesystem_error("cannot read", filePath, ec);
  // On Linux a directory can be opened as a stream and fails only when read, so it is refused
  // here.
  if (std::filesystem::is_directory(status))
    throw std::filesystem::filesystem_error("cannot read", filePath,
                                            std::make_error_code(std::errc::is_a_directory));

  std::ifstream in(filePath, std::ios::binary);
  if (!in) {
    throw std::filesystem::filesystem_error("cannot read", filePath,
                                            std::error_code(errno, std::generic_category()));
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file sets the fail bit on `text`, not on `in`, and correctly returns an empty string.
  if (in.bad()) {
    throw std::filesystem::filesystem_error("cannot read", filePath,
                                            std::make_error_code(std::errc::io_error));
  }
  return std::move(text).str();
}

void FileHelper::DeleteRemoteConfigCacheFile() {
  std::filesystem::remove(PathHelper::CACHE_REMOTE_CONFIG_FILE());
}

}  // namespace douse
