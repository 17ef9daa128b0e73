#pragma once
// Shared set-up of the libFuzzer targets: a quiet log, a scratch data folder, and an assets
// folder that shows the shipped assets plus a folder the target writes its input into.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/base/log.h"
#include "platform/data/paths.h"

namespace fuzzing {

inline std::string_view text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// The folder the input files go in: "<assets>/FuzzInput".
inline const std::filesystem::path& inputDir() {
  static const std::filesystem::path dir = [] {
    namespace fs = std::filesystem;
    // A log line per rejected input would cost more than the input itself.
    eng::Log::setStderrLevel(static_cast<eng::LogLevel>(99));
    std::string tmpl = (fs::temp_directory_path() / "douse-fuzz-XXXXXX").string();
    const fs::path root = mkdtemp(tmpl.data());
    eng::Paths::setDataDir(root / "data");
    const fs::path shipped = DOUSE_SOURCE_ASSETS;
    const fs::path assets = root / "assets";
    fs::create_directories(assets / "FuzzInput");
    for (const auto& e : fs::directory_iterator(shipped))
      fs::create_symlink(e.path(), assets / e.path().filename());
    eng::Paths::setAssetsDir(assets);
    return assets / "FuzzInput";
  }();
  return dir;
}

/// Writes the input as `relative` under the assets folder (e.g. "FuzzInput/t.json").
inline void writeAsset(const std::filesystem::path& relative, std::string_view bytes) {
  inputDir();
  std::ofstream out(eng::Paths::assetsDir() / relative, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzzing
