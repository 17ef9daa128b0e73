// Test entry: every test process gets its own empty data folder, so that tests that touch
// the progress store, the cache or the log never see another process's files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/base/log.h"
#include "platform/data/paths.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string tmpl = (std::filesystem::temp_directory_path() / "douse-test-XXXXXX").string();
  char* dir = mkdtemp(tmpl.data());
  if (!dir) return 2;
  eng::Paths::setDataDir(dir);
  eng::Log::setStderrLevel(eng::LogLevel::Error);
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return rc;
}
