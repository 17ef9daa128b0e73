/*
 * Checks reading a whole file into a string and deleting the cached configuration. The reader has
 * three outcomes that callers must keep apart: the text, which may be empty, no value for a
 * missing path, and an exception for a path that exists but cannot be read as a file. The scratch
 * directory is wiped before and after each test.
 */
#include "core/file_helper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/path_helper.h"
#include "platform/data/paths.h"

namespace douse {
namespace {

namespace fs = std::filesystem;

class FileHelperTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = eng::Paths::dataDir() / "file-helper";
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    fs::remove(PathHelper::CACHE_REMOTE_CONFIG_FILE());
  }
  static void write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  fs::path dir;
};

TEST_F(FileHelperTest, ReadAllTextGivesTheWholeFileAndNothingForAMissingOne) {
  // The explicit length 12 covers 8 bytes of JSON, the line end and the two bytes of "é"; a NUL
  // and "end" follow. Translating line ends or stopping at the NUL would change the result.
  const std::string text = std::string("{\"a\": 1}\r\n\xc3\xa9", 12) + std::string(1, '\0') + "end";
  write(dir / "config.json", text);
  EXPECT_EQ(FileHelper::readAllText(dir / "config.json"), text);
  write(dir / "empty.json", "");
  EXPECT_EQ(FileHelper::readAllText(dir / "empty.json"), std::string());  // empty, not missing

  const fs::path missing = dir / "no-such-folder" / "RemoteConfig.json";
  EXPECT_EQ(FileHelper::readAllText(missing), std::nullopt);
  EXPECT_FALSE(fs::exists(missing.parent_path()));  // created nothing
  EXPECT_EQ(FileHelper::readAllText((dir / "absent.json").string()), std::nullopt);
  EXPECT_FALSE(fs::exists(dir / "absent.json"));
}

TEST_F(FileHelperTest, ReadAllTextOfSomethingUnreadableReachesTheCaller) {
  // A directory does exist, so it must not be reported as missing; the error is passed on instead.
  EXPECT_THROW(FileHelper::readAllText(dir), fs::filesystem_error);
}

TEST_F(FileHelperTest, DeleteRemoteConfigCacheFileRemovesItAndIsHarmlessTwice) {
  const fs::path cache = PathHelper::CACHE_REMOTE_CONFIG_FILE();
  write(cache, "{}");
  write(dir / "other.json", "{}");
  FileHelper::DeleteRemoteConfigCacheFile();
  EXPECT_FALSE(fs::exists(cache));
  EXPECT_NO_THROW(FileHelper::DeleteRemoteConfigCacheFile());
  EXPECT_TRUE(fs::exists(dir / "other.json"));
}

}  // namespace
}  // namespace douse
