#include "core/time_util.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace douse {
namespace {

// Sets the process time zone for one test and puts the old one back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) {
      had_ = true;
      old_ = old;
    }
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

// A pinned clock belongs to an engine.
class TimeUtilTest : public testing_support::EngineTest {
 protected:
  void pin(int64_t unixMs) {
    now = unixMs;
    TimeUtil::setClockForTesting([this] { return now; });
  }
  void TearDown() override { TimeUtil::setClockForTesting(nullptr); }
  int64_t now = 0;
};

TEST_F(TimeUtilTest, EveryUnitMeasuresTheSameSpanWithFractionsCutTowardZero) {
  ScopedTimeZone utc("UTC0");
  const struct {
    int64_t unixMs;
    int32_t seconds;
    int32_t days;
  } cases[] = {
      {0, 0, 0},
      {1234567, 1234, 0},
      {1700000000123, 1700000000, 19675},
      {86399999, 86399, 0},  // the last millisecond of the first day
      {-1500, -1, 0},        // toward zero, not down
      {-90000000, -90000, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unixMs);
    pin(c.unixMs);
    EXPECT_EQ(TimeUtil::GetCurrentTime(), c.seconds);
    EXPECT_EQ(TimeUtil::GetCurrentTimeInDays(), c.days);
    EXPECT_EQ(TimeUtil::GetCurrentTimeInMills(), c.unixMs);
    EXPECT_DOUBLE_EQ(TimeUtil::GetCurrentTimeInDouble(), static_cast<double>(c.unixMs) / 1e3);
    EXPECT_DOUBLE_EQ(TimeUtil::GetCurrentTimeInMinutes(), static_cast<double>(c.unixMs) / 6e4);
    EXPECT_DOUBLE_EQ(TimeUtil::GetCurrentTimeInHours(), static_cast<double>(c.unixMs) / 3.6e6);
  }
}

TEST_F(TimeUtilTest, LocalOffsetIsAddedSoDaysTurnOverAtLocalMidnight) {
  const struct {
    const char* tz;
    int64_t unixMs;
    int32_t offsetSeconds;
    int32_t days;
  } cases[] = {
      // 2024-03-10 14:59:59.999 UTC is 23:59:59.999 in UTC+9, and one millisecond later the
      // local day is the 11th while the UTC day is still the 10th (day 19792).
      {"JST-9", 1710082799999, 9 * 3600, 19792},
      {"JST-9", 1710082800000, 9 * 3600, 19793},
      // West of UTC the local day is still the 9th at 04:59:59 UTC.
      {"EST5", 1710046799999, -5 * 3600, 19791},
      {"EST5", 1710046800000, -5 * 3600, 19792},
      // The offset is the one in force at that instant: winter and summer time differ.
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1705320000000, 3600, 19737},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1721044800000, 7200, 19919},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tz) + " " + std::to_string(c.unixMs));
    ScopedTimeZone zone(c.tz);
    pin(c.unixMs);
    const int64_t local = c.unixMs + int64_t{c.offsetSeconds} * 1000;
    EXPECT_EQ(TimeUtil::GetCurrentTimeInMills(), local);
    EXPECT_EQ(TimeUtil::GetCurrentTime(), static_cast<int32_t>(local / 1000));
    EXPECT_EQ(TimeUtil::GetCurrentTimeInDays(), c.days);
    EXPECT_DOUBLE_EQ(TimeUtil::GetCurrentTimeInHours(), static_cast<double>(local) / 3.6e6);
  }
}

TEST_F(TimeUtilTest, EachCallReadsTheClockAnewAndNullRestoresTheRealClock) {
  ScopedTimeZone utc("UTC0");
  pin(5000);
  EXPECT_EQ(TimeUtil::GetCurrentTime(), 5);
  now = 65000;
  EXPECT_EQ(TimeUtil::GetCurrentTime(), 65);
  EXPECT_DOUBLE_EQ(TimeUtil::GetCurrentTimeInMinutes(), 65.0 / 60.0);

  TimeUtil::setClockForTesting(nullptr);
  const int64_t real = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  EXPECT_NEAR(static_cast<double>(TimeUtil::GetCurrentTimeInMills()), static_cast<double>(real),
              5000.0);
}

}  // namespace
}  // namespace douse
