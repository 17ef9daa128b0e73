#pragma once
// One skin of the catalogue: its id and how it is unlocked. A plain value owned by
// ManStyleManager; callers get copies.

#include <string>
#include <utility>

namespace douse {

class ManConfig {
 public:
  // Unlock types; what `unlockValue` means with each.
  static constexpr int TYPE_COIN = 0;     // price in coins
  static constexpr int TYPE_DAILY = 1;    // given by the daily reward (value unused)
  static constexpr int TYPE_LOTTERY = 2;  // a lottery prize (value unused)
  static constexpr int TYPE_LEVEL = 3;    // first-time level passes ("LevelPassed") needed
  static constexpr int TYPE_VIDEO = 4;    // skin videos watched ("VideoWatchedCount") needed
  static constexpr int TYPE_PROMOTE = 5;  // the time-limited offer; price in coins

  int unlockType = TYPE_COIN;
  int unlockValue = 0;
  std::string manID;  // decimal, no leading zeros; compared as text

  ManConfig() = default;
  ManConfig(std::string manID, int unlockType, int unlockValue)
      : unlockType(unlockType), unlockValue(unlockValue), manID(std::move(manID)) {}
  bool operator==(const ManConfig&) const = default;
};

}  // namespace douse
