#include "core/time_util.h"

#include <time.h>

#include <chrono>
#include <ctime>

#include "core/engine_slot.h"

namespace douse {
namespace {

// A clock set for a test belongs to that test's engine.
std::function<int64_t()>& clockHook() {
  return engineSlot<TimeUtil, std::function<int64_t()>>();
}

int64_t unixMillis() {
  if (eng::Engine::exists())
    if (const auto& hook = clockHook()) return hook();
  using namespace std::chrono;
  return floor<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Unix milliseconds read as the local calendar time they show, taken as if it were UTC.
int64_t localMillis() {
  const int64_t unixMs = unixMillis();
  int64_t secs = unixMs / 1000;
  int64_t frac = unixMs % 1000;
  if (frac < 0) {  // keep the sub-second part positive so the offset applies to whole seconds
    frac += 1000;
    --secs;
  }
  const std::time_t t = static_cast<std::time_t>(secs);
  // localtime_r need not notice a changed zone by itself; a travelling device should.
  tzset();
  std::tm local{};
  if (!localtime_r(&t, &local)) return unixMs;
  return static_cast<int64_t>(timegm(&local)) * 1000 + frac;
}

}  // namespace

// Integer division cuts toward zero, as the whole-unit functions require.
int32_t TimeUtil::GetCurrentTime() {
  return static_cast<int32_t>(localMillis() / 1000);
}
int32_t TimeUtil::GetCurrentTimeInDays() {
  return static_cast<int32_t>(localMillis() / 86400000);
}
int64_t TimeUtil::GetCurrentTimeInMills() {
  return localMillis();
}
double TimeUtil::GetCurrentTimeInDouble() {
  return static_cast<double>(localMillis()) / 1e3;
}
double TimeUtil::GetCurrentTimeInMinutes() {
  return static_cast<double>(localMillis()) / 6e4;
}
double TimeUtil::GetCurrentTimeInHours() {
  return static_cast<double>(localMillis()) / 3.6e6;
}

void TimeUtil::setClockForTesting(std::function<int64_t()> unixMillis) {
  clockHook() = std::move(unixMillis);
}

}  // namespace douse
