/*
 * Checks that the cache paths are taken from the data folder on first use and stay the same after
 * that folder is changed.
 */
#include "core/path_helper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/data/paths.h"

namespace douse {
namespace {

namespace fs = std::filesystem;

TEST(PathHelperTest, CachePathsAreInTheDataFolderAndFixedOnFirstUse) {
  const fs::path dataDir = eng::Paths::dataDir();
  EXPECT_EQ(fs::path(PathHelper::CACHE_ROOT_DIRECTORY()), dataDir);
  const fs::path file = PathHelper::CACHE_REMOTE_CONFIG_FILE();
  EXPECT_EQ(file, dataDir / "RemoteConfig.json");
  EXPECT_EQ(file.filename(), "RemoteConfig.json");

  const fs::path elsewhere = dataDir / "moved";
  eng::Paths::setDataDir(elsewhere);
  EXPECT_EQ(fs::path(PathHelper::CACHE_ROOT_DIRECTORY()), dataDir);
  EXPECT_EQ(fs::path(PathHelper::CACHE_REMOTE_CONFIG_FILE()), file);
  // The data folder is shared by the whole process, so later tests need the original one back.
  eng::Paths::setDataDir(dataDir);
  fs::remove_all(elsewhere);
}

}  // namespace
}  // namespace douse
