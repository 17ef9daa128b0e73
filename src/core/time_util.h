#pragma once
// The clock every persisted time stamp and daily or hourly rule is measured with: time since
// 1970-01-01 00:00 on the device's local wall clock, i.e. Unix time plus the current UTC
// offset, so whole days change at local midnight. Each call reads the clock anew.

#include <cstdint>
#include <functional>

namespace douse {

class TimeUtil {
 public:
  /// Whole seconds, cut toward zero (32-bit, as the stored stamps are).
  static int32_t GetCurrentTime();
  /// Whole days, cut toward zero.
  static int32_t GetCurrentTimeInDays();
  /// Whole milliseconds.
  static int64_t GetCurrentTimeInMills();
  static double GetCurrentTimeInDouble();   // seconds with fraction
  static double GetCurrentTimeInMinutes();  // minutes with fraction
  static double GetCurrentTimeInHours();    // hours with fraction

  /// Replaces the current engine's Unix-time source (milliseconds since 1970 UTC) so tests
  /// can pin the instant; the local offset is still applied. Null restores the real clock,
  /// and so does the next engine.
  static void setClockForTesting(std::function<int64_t()> unixMillis);
};

}  // namespace douse
