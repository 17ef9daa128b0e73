#pragma once
// The player-progress store: one accessor pair per persisted value, over the engine's
// preference store. Setters write at once and getters read at once; nothing is cached, so
// a value written elsewhere (or deleted) is seen by the next read. A missing key reads as
// its default.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace douse {

class PrefManager {
 public:
  /// Wins since the last interstitial; memory only (the Session), 0 at every start.
  static int& gameCount();

  // "LevelPassed": first-time level passes over all sections.
  static void setLevelPassed(int32_t passedLevels);
  static int32_t getLevelPassed();

  // "levelStar_<section>_<level>": best stars (0 to 3) of one level.
  static void setStar(int32_t sectionIndex, int32_t level, int32_t star);
  static int32_t getStar(int32_t sectionIndex, int32_t level);

  // "unlockLevel_<section>": levels of the section passed so far.
  static void setUnlockLevel(int32_t sectionIndex, int32_t level);
  static int32_t getUnlockLevel(int32_t sectionIndex);

  // "LastSectionUnlocked"
  static void setLastSectionUnlocked(int32_t section);
  static int32_t getLastSectionUnlocked();

  // "BgMusiceEnable", default on; on only when the stored value is exactly 1.
  static void setBgMusiceEnable(bool on);
  static bool isBgMusiceEnable();

  // "SoundEnable", default on; on whenever the stored value is not 0.
  static void setSoundEnable(bool enable);
  static bool isSoundEnable();

  // "PRIVACYPPSKEY": 1 (the default) makes the consent screen show at the next start.
  static void setPrivacyPolicyKey();

  // "HintCount"
  static void setHintCount(int32_t hintCount);
  static int32_t getHintCount();

  // "coin"
  static void setCoin(int32_t coin);
  static int32_t getCoin();

  // "LastDailyRewardClaim": GetCurrentTimeInHours() at the last daily claim, as text.
  static void setLastDailyRewardClaim();
  static double getLastDailyRewardClaim();

  // "DailyRewardClaimCount": position 0 to 15 in the daily cycle; above 15 wraps to 0.
  static void setDailyRewardClaimCount(int32_t count);
  static int32_t getDailyRewardClaimCount();

  // "manStyle": id of the skin in use, default "0".
  static void setManStyle(std::string_view id);
  static std::string getManStyle();

  // "unlockedMans": unlocked skin ids joined by ".", default "0" (skin 0 is always owned).
  static void unlockMan(std::string_view id);
  static std::vector<std::string> getUnlockedMan();

  // "VideoWatchedCount"
  static void setVideoWatchedCount(int32_t count);
  static int32_t getVideoWatchedCount();

  // Flags, written as 1: "HintUsed", "LotteryUsed", "WinHandShowed", "PromoteManUnlocked".
  static void setHintUsed();
  static bool isHintUsed();
  static void setLotteryUsed();
  static bool isLotteryUsed();
  static void setWinHandShowed();
  static bool isWinHandShowed();
  static void setPromoteManUnlocked();
  static bool isPromoteManUnlocked();

  // "DailySpinOwed": 1 from a lottery day's claim until the wheel's free spin has paid, so
  // that a spin interrupted by a closed game is offered again at the next start.
  static void setDailySpinOwed(bool owed);
  static bool isDailySpinOwed();

  // "LotteryCount"
  static void setLotteryCount(int32_t count);
  static int32_t getLotteryCount();

  // "ManPromoteBeginTime": GetCurrentTime() when the promoted-skin offer began; the setter
  // stamps only while the stored value is 0, so the first stamp stays.
  static void setManPromoteBeginTime();
  static int32_t getManPromoteBeginTime();

  // "ManPromoteShowCount"
  static void setManPromoteShowCount(int32_t count);
  static int32_t getManPromoteShowCount();

  // "Localization_lan": chosen language code; empty when none was chosen.
  static void setLocalization(std::string_view lan);
  static std::string getLocalizetion();

  // "CollectStarShowCount_<day>": today's star-collection offers, so the count starts from 0
  // again at each local midnight. Old day keys are kept.
  static void setCollectStarShowCount(int32_t count);
  static int32_t getCollectStarShowCount();

  // "TimeGoldBeginTime": GetCurrentTimeInDouble() at the last time-gold claim, as text.
  static void setTimeGoldBeginTime();
  static double getTimeGoldBeginTime();
};

}  // namespace douse
