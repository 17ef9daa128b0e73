/*
 * Checks that the two clearing operations stay apart: one deletes the cached configuration file
 * and leaves saved preferences alone, the other empties the preference store and leaves the file.
 * Both find their target through process-wide state, so the fixture installs a store of its own
 * before each test and takes it out afterwards.
 */
#include "core/cache_clear.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/path_helper.h"
#include "platform/base/log.h"
#include "platform/data/paths.h"
#include "platform/data/prefs_store.h"

namespace douse {
namespace {

namespace fs = std::filesystem;

// ClearPref's reset of every accessor is covered with the key table in pref_manager_test.
class CacheClearTest : public testing::Test {
 protected:
  void SetUp() override { eng::PrefsStore::setShared(eng::PrefsStore::open(storeFile)); }
  void TearDown() override {
    // The shared store is let go before its files are deleted. The two suffixes are the side files
    // SQLite keeps next to a database in write-ahead mode.
    eng::PrefsStore::setShared(nullptr);
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(storeFile.string() + suffix);
    fs::remove(PathHelper::CACHE_REMOTE_CONFIG_FILE());
  }
  const fs::path storeFile = eng::Paths::dataDir() / "cache-clear.db";
};

TEST_F(CacheClearTest, ClearCachesLevelDataLogsAndDeletesOnlyTheCachedConfig) {
  const fs::path cache = PathHelper::CACHE_REMOTE_CONFIG_FILE();
  std::ofstream(cache) << "{\"fiveStarRateLevel\": 3}";
  eng::PrefsStore::shared().setInt("coin", 40);

  eng::LogCapture log;
  CacheClear::ClearCachesLevelData();
  EXPECT_TRUE(log.contains("Clear Caches Level Data"));
  EXPECT_FALSE(fs::exists(cache));
  EXPECT_EQ(eng::PrefsStore::shared().getInt("coin", 0), 40);  // progress is not cache

  EXPECT_NO_THROW(CacheClear::ClearCachesLevelData());  // nothing left to delete
  EXPECT_EQ(log.count("Clear Caches Level Data"), 2);
}

TEST_F(CacheClearTest, ClearPrefDeletesEveryKeyOfTheSharedStore) {
  auto& store = eng::PrefsStore::shared();
  store.setInt("coin", 40);
  store.setString("manStyle", "3");
  // The clear works on the whole store and not on a list of known keys, so a key written by other
  // code goes too.
  store.setInt("someone_elses_key", 1);
  std::ofstream(PathHelper::CACHE_REMOTE_CONFIG_FILE()) << "{}";

  eng::LogCapture log;
  CacheClear::ClearPref();
  EXPECT_TRUE(log.contains("Clear All Data"));
  EXPECT_FALSE(store.hasKey("coin"));
  EXPECT_FALSE(store.hasKey("manStyle"));
  EXPECT_FALSE(store.hasKey("someone_elses_key"));
  EXPECT_TRUE(fs::exists(PathHelper::CACHE_REMOTE_CONFIG_FILE()));  // the cache is not progress
}

}  // namespace
}  // namespace douse
