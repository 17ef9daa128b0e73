/*
 * Tests static accessors for saved settings over a key-value store: the key and form each value is
 * stored in, what missing or malformed data reads as, and how day counters and time stamps follow
 * the clock. The fixture gives each test a store file of its own, makes that store the shared one
 * the accessors reach, and pins clock and time zone so that days and stamps come out exact. Many
 * checks go round the accessors and read or write the store directly, which proves the stored form
 * and that reads are not cached. One table of accessors drives both the defaults test and the
 * reset test.
 */
#include "core/pref_manager.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/cache_clear.h"
#include "core/time_util.h"
#include "platform/base/log.h"
#include "platform/data/paths.h"
#include "platform/data/prefs_store.h"
#include "test_support.h"

namespace douse {
namespace {

using Ids = std::vector<std::string>;

// Switches the time zone of the whole process for one scope and puts the old one back. Scopes may
// nest, since the inner one ends first and restores what the outer one had set.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) {
      // Tells a TZ that was unset from one set to empty text; the destructor has to remove the
      // first, not write it back as empty.
      had_ = true;
      // Copied, because the pointer from getenv may no longer be valid after the setenv below.
      old_ = old;
    }
    setenv("TZ", tz, 1);
    // Makes the C library take up the changed variable; the destructor needs the same call after
    // restoring it.
    tzset();
  }
  ~ScopedTimeZone() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // A copy would restore the zone a second time, possibly in the middle of another scope.
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

// Every test gets its own empty store and a pinned clock in UTC.
// A pinned clock belongs to an engine.
class PrefManagerTest : public testing_support::EngineTest {
 protected:
  // The file is named after the running test, so tests don't share data. Leftovers of an aborted
  // run are removed before the store is opened, or a test could start with old values.
  void SetUp() override {
    file_ = eng::Paths::dataDir() /
            (std::string("prefs-manager-") +
             testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    removeFiles();
    eng::PrefsStore::setShared(eng::PrefsStore::open(file_));
    pin(1700000000123);
  }
  // The pinned clock captures this fixture, so it must be taken out before the fixture dies. The
  // shared store is let go before its files are removed.
  void TearDown() override {
    TimeUtil::setClockForTesting(nullptr);
    eng::PrefsStore::setShared(nullptr);
    removeFiles();
  }
  void pin(int64_t unixMs) {
    now_ = unixMs;
    // The lambda reads now_ through the fixture at each call, so time stands still until the next
    // pin.
    TimeUtil::setClockForTesting([this] { return now_; });
  }
  static eng::PrefsStore& store() { return eng::PrefsStore::shared(); }

 private:
  void removeFiles() {
    // SQLite keeps a write-ahead log and a shared-memory file beside the database, and a leftover
    // log must not meet a new database. Removing a file that isn't there is no error.
    for (const char* suffix : {"", "-wal", "-shm"})
      std::filesystem::remove(file_.string() + suffix);
  }
  std::filesystem::path file_;
  int64_t now_ = 0;
  // A zone named UTC with offset 0. As a member it is in force before SetUp runs and is undone
  // only after TearDown.
  ScopedTimeZone utc_{"UTC0"};
};

// Each persisted value once: whether its accessor reads the default, and a setter call that
// moves it off the default.
struct Accessor {
  const char* name;
  std::function<bool()> isDefault;
  std::function<void()> change;
};

// Built once and used by several tests. This works although each test has another store, because
// the lambdas hold no state and look up the shared store when they are called. Not every default
// is zero or off: music and sound start on, and the skin list starts with "0".
const std::vector<Accessor>& accessors() {
  using P = PrefManager;
  static const std::vector<Accessor> all = {
      {"LevelPassed", [] { return P::getLevelPassed() == 0; }, [] { P::setLevelPassed(5); }},
      {"levelStar", [] { return P::getStar(1, 2) == 0; }, [] { P::setStar(1, 2, 3); }},
      {"unlockLevel", [] { return P::getUnlockLevel(1) == 0; }, [] { P::setUnlockLevel(1, 4); }},
      {"LastSectionUnlocked", [] { return P::getLastSectionUnlocked() == 0; },
       [] { P::setLastSectionUnlocked(2); }},
      {"BgMusiceEnable", [] { return P::isBgMusiceEnable(); }, [] { P::setBgMusiceEnable(false); }},
      {"SoundEnable", [] { return P::isSoundEnable(); }, [] { P::setSoundEnable(false); }},
      // Only the consent screen clears it, through the store itself.
      {"PRIVACYPPSKEY", [] { return eng::PrefsStore::shared().getInt("PRIVACYPPSKEY", 1) == 1; },
       [] { eng::PrefsStore::shared().setInt("PRIVACYPPSKEY", 0); }},
      {"HintCount", [] { return P::getHintCount() == 0; }, [] { P::setHintCount(2); }},
      {"coin", [] { return P::getCoin() == 0; }, [] { P::setCoin(120); }},
      {"LastDailyRewardClaim", [] { return P::getLastDailyRewardClaim() == 0.0; },
       [] { P::setLastDailyRewardClaim(); }},
      {"DailyRewardClaimCount", [] { return P::getDailyRewardClaimCount() == 0; },
       [] { P::setDailyRewardClaimCount(3); }},
      {"manStyle", [] { return P::getManStyle() == "0"; }, [] { P::setManStyle("4"); }},
      {"unlockedMans", [] { return P::getUnlockedMan() == Ids{"0"}; }, [] { P::unlockMan("5"); }},
      {"VideoWatchedCount", [] { return P::getVideoWatchedCount() == 0; },
       [] { P::setVideoWatchedCount(1); }},
      {"HintUsed", [] { return !P::isHintUsed(); }, [] { P::setHintUsed(); }},
      {"LotteryUsed", [] { return !P::isLotteryUsed(); }, [] { P::setLotteryUsed(); }},
      {"WinHandShowed", [] { return !P::isWinHandShowed(); }, [] { P::setWinHandShowed(); }},
      {"LotteryCount", [] { return P::getLotteryCount() == 0; }, [] { P::setLotteryCount(6); }},
      {"ManPromoteBeginTime", [] { return P::getManPromoteBeginTime() == 0; },
       [] { P::setManPromoteBeginTime(); }},
      {"ManPromoteShowCount", [] { return P::getManPromoteShowCount() == 0; },
       [] { P::setManPromoteShowCount(1); }},
      {"Localization_lan", [] { return P::getLocalizetion().empty(); },
       [] { P::setLocalization("de"); }},
      {"PromoteManUnlocked", [] { return !P::isPromoteManUnlocked(); },
       [] { P::setPromoteManUnlocked(); }},
      {"CollectStarShowCount", [] { return P::getCollectStarShowCount() == 0; },
       [] { P::setCollectStarShowCount(2); }},
      {"TimeGoldBeginTime", [] { return P::getTimeGoldBeginTime() == 0.0; },
       [] { P::setTimeGoldBeginTime(); }},
  };
  return all;
}

TEST_F(PrefManagerTest, FreshStoreReadsEveryDefaultAndEverySetterMovesItsValue) {
  // All defaults are checked before anything is changed, so one row's setter can't disturb another
  // row's default.
  for (const Accessor& a : accessors()) EXPECT_TRUE(a.isDefault()) << a.name;
  for (const Accessor& a : accessors()) {
    a.change();
    EXPECT_FALSE(a.isDefault()) << a.name;
  }
}

TEST_F(PrefManagerTest, ClearPrefResetsEveryAccessorToItsDefault) {
  // Every value has to be off its default first, or the check after the reset would prove nothing.
  for (const Accessor& a : accessors()) a.change();
  eng::LogCapture log;
  CacheClear::ClearPref();
  EXPECT_TRUE(log.contains("Clear All Data"));
  for (const Accessor& a : accessors()) EXPECT_TRUE(a.isDefault()) << a.name;
}

TEST_F(PrefManagerTest, NumbersLiveUnderTheirExactKeysAndAreReadWithoutACache) {
  using P = PrefManager;
  // The key of the star counter ends in the day number. The clock is pinned, so the day can't
  // change between here and the accessor calls.
  const std::string today = std::to_string(TimeUtil::GetCurrentTimeInDays());
  const struct {
    std::string key;
    std::function<void(int32_t)> set;
    std::function<int32_t()> get;
  } cases[] = {
      {"LevelPassed", P::setLevelPassed, P::getLevelPassed},
      {"levelStar_2_11", [](int32_t v) { P::setStar(2, 11, v); }, [] { return P::getStar(2, 11); }},
      {"unlockLevel_12", [](int32_t v) { P::setUnlockLevel(12, v); },
       [] { return P::getUnlockLevel(12); }},
      {"LastSectionUnlocked", P::setLastSectionUnlocked, P::getLastSectionUnlocked},
      {"HintCount", P::setHintCount, P::getHintCount},
      {"coin", P::setCoin, P::getCoin},
      {"DailyRewardClaimCount", P::setDailyRewardClaimCount, P::getDailyRewardClaimCount},
      {"VideoWatchedCount", P::setVideoWatchedCount, P::getVideoWatchedCount},
      {"LotteryCount", P::setLotteryCount, P::getLotteryCount},
      {"ManPromoteShowCount", P::setManPromoteShowCount, P::getManPromoteShowCount},
      {"CollectStarShowCount_" + today, P::setCollectStarShowCount, P::getCollectStarShowCount},
  };
  // Each row goes both ways: 7 through the setter must turn up in the store, then 9 put into the
  // store must come out of the getter. A cached value would still read 7.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    c.set(7);
    EXPECT_EQ(store().getInt(c.key, -1), 7);
    // Asserted, since the next check means nothing if this write failed.
    ASSERT_TRUE(store().setInt(c.key, 9));  // written behind the accessor's back
    EXPECT_EQ(c.get(), 9);
  }

  // hasKey tells a flag that was never written from one stored as 0.
  for (const char* flag : {"HintUsed", "LotteryUsed", "WinHandShowed", "PromoteManUnlocked"})
    EXPECT_FALSE(store().hasKey(flag));
  P::setHintUsed();
  P::setLotteryUsed();
  P::setWinHandShowed();
  P::setPromoteManUnlocked();
  for (const char* flag : {"HintUsed", "LotteryUsed", "WinHandShowed", "PromoteManUnlocked"})
    EXPECT_EQ(store().getInt(flag, 0), 1) << flag;

  P::setManStyle("7");
  P::setLocalization("hi");
  EXPECT_EQ(store().getString("manStyle", ""), "7");
  EXPECT_EQ(store().getString("Localization_lan", ""), "hi");
}

TEST_F(PrefManagerTest, MusicIsOnOnlyForOneAndSoundIsOnForAnythingButZero) {
  const struct {
    int32_t stored;
    bool music;
    bool sound;
  } cases[] = {{1, true, true}, {0, false, false}, {2, false, true}, {-1, false, true}};
  // The stored 2 and -1 separate the two rules: music asks for exactly 1, sound for anything other
  // than 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    store().setInt("BgMusiceEnable", c.stored);
    store().setInt("SoundEnable", c.stored);
    EXPECT_EQ(PrefManager::isBgMusiceEnable(), c.music);
    EXPECT_EQ(PrefManager::isSoundEnable(), c.sound);
  }
  PrefManager::setBgMusiceEnable(true);
  PrefManager::setSoundEnable(false);
  // The fallback of -1 would show a setter that wrote nothing, where a fallback of 0 or 1 could
  // hide it.
  EXPECT_EQ(store().getInt("BgMusiceEnable", -1), 1);
  EXPECT_EQ(store().getInt("SoundEnable", -1), 0);

  // Starts from 0 so that the setter has something to change.
  store().setInt("PRIVACYPPSKEY", 0);
  PrefManager::setPrivacyPolicyKey();
  EXPECT_EQ(store().getInt("PRIVACYPPSKEY", -1), 1);
}

TEST_F(PrefManagerTest, DailyRewardClaimCountWrapsToZeroAboveFifteen) {
  // The limit is a reset, not a remainder: 16 gives 0, and so does 1000, where 1000 % 16 would
  // give 8. Negative counts pass unchanged.
  const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {15, 15}, {16, 0}, {1000, 0}, {-1, -1}};
  for (const auto& [count, stored] : cases) {
    PrefManager::setDailyRewardClaimCount(count);
    // -1 is an expected value here, so a missing key needs another fallback.
    EXPECT_EQ(store().getInt("DailyRewardClaimCount", -99), stored) << count;
  }
}

TEST_F(PrefManagerTest, SkinListKeepsStoredOrderAndEmptyPiecesAndAddsEachIdOnce) {
  EXPECT_EQ(PrefManager::getUnlockedMan(), Ids{"0"});
  PrefManager::unlockMan("0");  // already owned on a fresh store
  // "0" is found in the default list, so nothing is written and the key stays absent.
  EXPECT_FALSE(store().hasKey("unlockedMans"));

  PrefManager::unlockMan("5");
  // The first real addition writes the default "0" along with the new id, joined by a dot.
  EXPECT_EQ(store().getString("unlockedMans", ""), "0.5");
  PrefManager::unlockMan("5");
  PrefManager::unlockMan("1");
  PrefManager::unlockMan("10");  // "1" is owned, but ids are compared whole
  EXPECT_EQ(store().getString("unlockedMans", ""), "0.5.1.10");
  EXPECT_EQ(PrefManager::getUnlockedMan(), (Ids{"0", "5", "1", "10"}));

  // Three dots make four pieces: one before the first dot, "3", and two empty ones after it.
  store().setString("unlockedMans", ".3..");
  EXPECT_EQ(PrefManager::getUnlockedMan(), (Ids{"", "3", "", ""}));
  // The empty pieces count as ids, so "" is already owned and the text stays as it is.
  PrefManager::unlockMan("");
  PrefManager::unlockMan("3");
  EXPECT_EQ(store().getString("unlockedMans", ""), ".3..");
  PrefManager::unlockMan("4");
  // A dot and the new id are appended to the raw text, so the empty pieces before it survive.
  EXPECT_EQ(store().getString("unlockedMans", ""), ".3...4");
}

TEST_F(PrefManagerTest, PromoteBeginTimeKeepsTheFirstStamp) {
  pin(1700000000123);  // day 19675
  PrefManager::setManPromoteBeginTime();
  // Stored in whole seconds: 1700000000123 ms loses its 123 ms.
  EXPECT_EQ(PrefManager::getManPromoteBeginTime(), 1700000000);

  // Two days later the stamp is no longer zero, so the setter leaves it alone.
  pin(1700000000123 + 86400000LL * 2);
  PrefManager::setManPromoteBeginTime();
  EXPECT_EQ(PrefManager::getManPromoteBeginTime(), 1700000000);

  store().setInt("ManPromoteBeginTime", 0);  // a cleared stamp is set again
  PrefManager::setManPromoteBeginTime();
  EXPECT_EQ(PrefManager::getManPromoteBeginTime(), 1700000000 + 86400 * 2);
}

TEST_F(PrefManagerTest, CollectStarShowCountStartsAgainAtLocalMidnight) {
  // In this notation the sign counts westward, so -9 means nine hours ahead of UTC.
  ScopedTimeZone east("JST-9");
  pin(1710082799999);  // 23:59:59.999 on local day 19792, 14:59 UTC
  PrefManager::setCollectStarShowCount(5);
  EXPECT_EQ(PrefManager::getCollectStarShowCount(), 5);

  // 1710082800 s plus 32400 s for the zone is 1710115200 s, exactly 19793 days of 86400 s, so the
  // local day has just changed.
  pin(1710082800000);  // local midnight; UTC is still on day 19792
  // The new day has a new key with nothing stored under it, which reads as 0; no code has to reset
  // the old counter.
  EXPECT_EQ(PrefManager::getCollectStarShowCount(), 0);
  PrefManager::setCollectStarShowCount(1);
  EXPECT_EQ(store().getInt("CollectStarShowCount_19793", -1), 1);
  EXPECT_EQ(store().getInt("CollectStarShowCount_19792", -1), 5);  // old days are kept
}

TEST_F(PrefManagerTest, TimeStampsAreStoredAsFifteenDigitTextAndParsedBack) {
  pin(1700000000123);
  PrefManager::setLastDailyRewardClaim();
  PrefManager::setTimeGoldBeginTime();
  // The claim is kept in hours: 1700000000123 / 3600000, rounded to 15 significant digits. The
  // gold time below is in seconds and needs only 13 digits.
  EXPECT_EQ(store().getString("LastDailyRewardClaim", ""), "472222.222256389");
  EXPECT_EQ(store().getString("TimeGoldBeginTime", ""), "1700000000.123");
  EXPECT_DOUBLE_EQ(PrefManager::getLastDailyRewardClaim(), 472222.222256389);
  EXPECT_DOUBLE_EQ(PrefManager::getTimeGoldBeginTime(), 1700000000.123);

  pin(1706401800000);
  PrefManager::setLastDailyRewardClaim();
  // 1706401800000 / 3600000 is exactly 474000.5, and no trailing zeros are written.
  EXPECT_EQ(store().getString("LastDailyRewardClaim", ""), "474000.5");

  // Text counts only if all of it is a finite number. "12abc" is not read as 12, and nan, inf and
  // the overflowing 1e999 also give 0.
  const std::pair<const char*, double> texts[] = {
      {"42.5", 42.5}, {"-3", -3.0}, {"0", 0.0},   {"abc", 0.0},   {"12abc", 0.0},
      {"", 0.0},      {"nan", 0.0}, {"inf", 0.0}, {"1e999", 0.0},
  };
  // Both getters have to follow the same parsing rule, so each text is stored under both keys.
  for (const auto& [text, value] : texts) {
    store().setString("TimeGoldBeginTime", text);
    store().setString("LastDailyRewardClaim", text);
    EXPECT_EQ(PrefManager::getTimeGoldBeginTime(), value) << "'" << text << "'";
    EXPECT_EQ(PrefManager::getLastDailyRewardClaim(), value) << "'" << text << "'";
  }
}

}  // namespace
}  // namespace douse
