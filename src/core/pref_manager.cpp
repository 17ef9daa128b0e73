/*
 * Persists the player's progress as key and value pairs in the engine's shared preference store.
 * Integers and flags go through readInt and writeInt, fractional time stamps travel as text
 * through writeStamp and readStamp, and skin ids and the language are stored as strings. Keys that
 * carry a section, level or day are rebuilt on every call, so a setter and its getter must spell
 * them alike. Setters overwrite without comparing, except where unlockMan, setManPromoteBeginTime
 * and setDailyRewardClaimCount look at a value first.
 */
#include "core/pref_manager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/session.h"
#include "core/time_util.h"
#include "platform/data/prefs_store.h"

namespace douse {

// Hands out a reference into the current engine's Session, so callers change the count in place.
// Fetch it anew instead of keeping it, since another engine has its own Session.
int& PrefManager::gameCount() {
  return Session::get().gameCount;
}

namespace {

eng::PrefsStore& store() {
  return eng::PrefsStore::shared();
}

int32_t readInt(std::string_view key, int32_t def = 0) {
  return store().getInt(key, def);
}
void writeInt(std::string_view key, int32_t value) {
  store().setInt(key, value);
}

std::string numbered(const char* prefix, int32_t n) {
  return prefix + std::to_string(n);
}

// Stamps are stored as "%.15g" text. The game never calls setlocale, so printf and strtod
// work in the C locale and the decimal point is always ".".
void writeStamp(std::string_view key, double value) {
  char buf[40];
  // Fifteen significant digits keep the milliseconds of a stamp in seconds: 1700000000.123 needs
  // only 13. The longest result, with sign and exponent, is well under 40 characters.
  std::snprintf(buf, sizeof buf, "%.15g", value);
  store().setString(key, buf);
}

// The setters never write anything but a number; text that does not parse as one whole
// finite number (damaged or written by hand) reads as 0, the same as "never claimed".
double readStamp(std::string_view key) {
  const std::string text = store().getString(key, "0");
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // Rejects text with no number at its start (""), text with anything after the number ("12abc")
  // and values that are not finite ("nan", or "1e999", which overflows to infinity).
  if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return 0.0;
  return v;
}

constexpr char kUnlockedMans[] = "unlockedMans";

}  // namespace

void PrefManager::setLevelPassed(int32_t passedLevels) {
  writeInt("LevelPassed", passedLevels);
}
int32_t PrefManager::getLevelPassed() {
  return readInt("LevelPassed");
}

// Stores the stars as given, so a caller that wants to keep the best must compare with getStar
// first. The second underscore keeps keys apart: section 1, level 12 is "levelStar_1_12", section
// 11, level 2 is "levelStar_11_2".
void PrefManager::setStar(int32_t sectionIndex, int32_t level, int32_t star) {
  writeInt("levelStar_" + std::to_string(sectionIndex) + "_" + std::to_string(level), star);
}
int32_t PrefManager::getStar(int32_t sectionIndex, int32_t level) {
  return readInt("levelStar_" + std::to_string(sectionIndex) + "_" + std::to_string(level));
}

void PrefManager::setUnlockLevel(int32_t sectionIndex, int32_t level) {
  writeInt(numbered("unlockLevel_", sectionIndex), level);
}
int32_t PrefManager::getUnlockLevel(int32_t sectionIndex) {
  return readInt(numbered("unlockLevel_", sectionIndex));
}

void PrefManager::setLastSectionUnlocked(int32_t section) {
  writeInt("LastSectionUnlocked", section);
}
int32_t PrefManager::getLastSectionUnlocked() {
  return readInt("LastSectionUnlocked");
}

void PrefManager::setBgMusiceEnable(bool on) {
  writeInt("BgMusiceEnable", on ? 1 : 0);
}
bool PrefManager::isBgMusiceEnable() {
  return readInt("BgMusiceEnable", 1) == 1;
}

void PrefManager::setSoundEnable(bool enable) {
  writeInt("SoundEnable", enable ? 1 : 0);
}
bool PrefManager::isSoundEnable() {
  return readInt("SoundEnable", 1) != 0;
}

// Writes the value that asks for consent, not one that records consent given.
void PrefManager::setPrivacyPolicyKey() {
  writeInt("PRIVACYPPSKEY", 1);
}

void PrefManager::setHintCount(int32_t hintCount) {
  writeInt("HintCount", hintCount);
}
int32_t PrefManager::getHintCount() {
  return readInt("HintCount");
}

// Takes the new balance, not a change: adding 50 to 120 coins means passing 170.
void PrefManager::setCoin(int32_t coin) {
  writeInt("coin", coin);
}
int32_t PrefManager::getCoin() {
  return readInt("coin");
}

// Stamps local wall-clock hours, so elapsed time must be measured against GetCurrentTimeInHours. A
// change of time zone shifts that difference by the change in offset.
void PrefManager::setLastDailyRewardClaim() {
  writeStamp("LastDailyRewardClaim", TimeUtil::GetCurrentTimeInHours());
}
double PrefManager::getLastDailyRewardClaim() {
  return readStamp("LastDailyRewardClaim");
}

void PrefManager::setDailyRewardClaimCount(int32_t count) {
  // 15 is stored as it is and 16 becomes 0, so counting up by one walks through sixteen positions.
  writeInt("DailyRewardClaimCount", count > 15 ? 0 : count);
}
int32_t PrefManager::getDailyRewardClaimCount() {
  return readInt("DailyRewardClaimCount");
}

void PrefManager::setManStyle(std::string_view id) {
  store().setString("manStyle", id);
}
std::string PrefManager::getManStyle() {
  return store().getString("manStyle", "0");
}

// Compares whole ids, so owning "12" does not count as owning "1", and unlocking an owned id
// writes nothing. From the default "0", unlocking "7" and then "12" stores "0.7.12". An id must
// not contain ".", because it would be read back as two.
void PrefManager::unlockMan(std::string_view id) {
  for (const std::string& owned : getUnlockedMan())
    if (owned == id) return;
  std::string text = store().getString(kUnlockedMans, "0");
  text += '.';
  text += id;
  store().setString(kUnlockedMans, text);
}

std::vector<std::string> PrefManager::getUnlockedMan() {
  const std::string text = store().getString(kUnlockedMans, "0");
  std::vector<std::string> ids;
  size_t start = 0;
  for (;;) {  // every "." splits, so empty pieces are kept
    const size_t dot = text.find('.', start);
    // At the last piece dot is npos, and substr cuts the oversized length at the end of the text.
    // After a trailing "." start equals the text's size, which substr still accepts and answers
    // with an empty piece.
    ids.push_back(text.substr(start, dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return ids;
}

void PrefManager::setVideoWatchedCount(int32_t count) {
  writeInt("VideoWatchedCount", count);
}
int32_t PrefManager::getVideoWatchedCount() {
  return readInt("VideoWatchedCount");
}

// HintUsed, LotteryUsed, WinHandShowed and PromoteManUnlocked are one-way here: their setters
// write only 1. DailySpinOwed takes a bool because it has to be cleared again.
void PrefManager::setHintUsed() {
  writeInt("HintUsed", 1);
}
bool PrefManager::isHintUsed() {
  return readInt("HintUsed") == 1;
}
void PrefManager::setLotteryUsed() {
  writeInt("LotteryUsed", 1);
}
bool PrefManager::isLotteryUsed() {
  return readInt("LotteryUsed") == 1;
}
void PrefManager::setDailySpinOwed(bool owed) {
  writeInt("DailySpinOwed", owed ? 1 : 0);
}
bool PrefManager::isDailySpinOwed() {
  return readInt("DailySpinOwed") == 1;
}
void PrefManager::setWinHandShowed() {
  writeInt("WinHandShowed", 1);
}
bool PrefManager::isWinHandShowed() {
  return readInt("WinHandShowed") == 1;
}
void PrefManager::setPromoteManUnlocked() {
  writeInt("PromoteManUnlocked", 1);
}
bool PrefManager::isPromoteManUnlocked() {
  return readInt("PromoteManUnlocked") == 1;
}

void PrefManager::setLotteryCount(int32_t count) {
  writeInt("LotteryCount", count);
}
int32_t PrefManager::getLotteryCount() {
  return readInt("LotteryCount");
}

void PrefManager::setManPromoteBeginTime() {
  if (getManPromoteBeginTime() == 0) writeInt("ManPromoteBeginTime", TimeUtil::GetCurrentTime());
}
int32_t PrefManager::getManPromoteBeginTime() {
  return readInt("ManPromoteBeginTime");
}

void PrefManager::setManPromoteShowCount(int32_t count) {
  writeInt("ManPromoteShowCount", count);
}
int32_t PrefManager::getManPromoteShowCount() {
  return readInt("ManPromoteShowCount");
}

void PrefManager::setLocalization(std::string_view lan) {
  store().setString("Localization_lan", lan);
}
std::string PrefManager::getLocalizetion() {
  return store().getString("Localization_lan", "");
}

void PrefManager::setCollectStarShowCount(int32_t count) {
  // The day is taken at each call, so a count read just before midnight and written just after
  // lands under the new day's key.
  writeInt(numbered("CollectStarShowCount_", TimeUtil::GetCurrentTimeInDays()), count);
}
int32_t PrefManager::getCollectStarShowCount() {
  return readInt(numbered("CollectStarShowCount_", TimeUtil::GetCurrentTimeInDays()));
}

// In seconds, unlike the daily claim's hours, so the two stamps must not be compared with each
// other.
void PrefManager::setTimeGoldBeginTime() {
  writeStamp("TimeGoldBeginTime", TimeUtil::GetCurrentTimeInDouble());
}
double PrefManager::getTimeGoldBeginTime() {
  return readStamp("TimeGoldBeginTime");
}

}  // namespace douse
