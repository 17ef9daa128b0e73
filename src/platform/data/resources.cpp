/*
 * Turns a slash-separated resource path into a regular file below the assets folder, through two
 * gates: the text is checked before the file system is touched, then each file found is checked
 * for symbolic links that lead out. The existence test and the text reader both go through the
 * same resolve step, so they share its refusals and its search order.
 */
#include "platform/data/resources.h"

#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/data/paths.h"

namespace eng {

bool Resources::isSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
    return false;
  }
  size_t start = 0;
  // The last part is checked too. For "a/b/" start becomes 4, equal to the size, so the loop runs
  // once more and the empty part refuses the trailing slash; "a//b" fails the same way.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

namespace {

// The assets folder with its links resolved, worked out once per folder: a start resolves
// about a thousand resources.
const std::filesystem::path& realAssetsDir() {
  static std::filesystem::path of, real;
  if (of != Paths::assetsDir()) {
    of = Paths::assetsDir();
    std::error_code ec;
    real = std::filesystem::canonical(of, ec);
    // The failure is remembered as an empty path until the folder changes, and insideAssets then
    // refuses files.
    if (ec) real.clear();
  }
  return real;
}

bool insideAssets(const std::filesystem::path& file) {
  // Lexically safe paths can still leave through a symbolic link. With no link on the way
  // below the assets folder (the usual case, a few lstat calls) the file is inside; else
  // the real paths are compared.
  const std::filesystem::path& root = Paths::assetsDir();
  std::error_code ec;
  std::filesystem::path rel = file.lexically_relative(root);
  // An empty or ".." relation means the file cannot be reached by walking down from the root, so
  // it goes straight to the comparison of real paths.
  bool linked = rel.empty() || *rel.begin() == "..";
  std::filesystem::path at = root;
  for (auto part = rel.begin(); !linked && part != rel.end(); ++part) {
    at /= *part;
    linked = std::filesystem::symlink_status(at, ec).type() == std::filesystem::file_type::symlink;
    if (ec) return false;
  }
  if (!linked) return !realAssetsDir().empty();
  std::filesystem::path real = std::filesystem::canonical(file, ec);
  if (ec) return false;
  const std::filesystem::path& realRoot = realAssetsDir();
  if (realRoot.empty()) return false;
  auto r = realRoot.begin(), f = real.begin();
  // Compared part by part, not as text: /game/assets-old/x is not inside /game/assets, though the
  // strings share a prefix.
  for (; r != realRoot.end(); ++r, ++f)
    if (f == real.end() || *r != *f) return false;
  return true;
}

}  // namespace

std::optional<std::filesystem::path> Resources::resolve(
    std::string_view path, std::initializer_list<std::string_view> extensions) {
  if (!isSafePath(path)) {
    Log::warning("refused resource path \"", path, "\": it must stay inside the assets folder");
    return std::nullopt;
  }
  std::filesystem::path base = Paths::assetsDir() / std::filesystem::path(std::string(path));
  std::error_code ec;
  auto tryFile = [&](const std::filesystem::path& p) -> bool {
    return std::filesystem::is_regular_file(p, ec) && insideAssets(p);
  };
  if (tryFile(base)) return base;
  for (std::string_view ext : extensions) {
    std::filesystem::path p = base;
    // Appended to the name, not put in place of an extension: "a.b" with ".json" becomes
    // "a.b.json".
    p += std::string(ext);
    if (tryFile(p)) return p;
  }
  return std::nullopt;
}

bool Resources::exists(std::string_view path, std::initializer_list<std::string_view> extensions) {
  return resolve(path, extensions).has_value();
}

std::optional<std::string> Resources::readText(std::string_view path) {
  auto file = resolve(path, {".txt", ".json"});
  if (!file) return std::nullopt;
  try {
    return readTextFile(*file);
  } catch (const DataError& e) {
    Log::error("resource \"", path, "\": ", e.message());
    return std::nullopt;
  }
}

}  // namespace eng
