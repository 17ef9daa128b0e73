#pragma once
// The coin balance. Every change goes through Coins::updateCoin, which stores the new
// balance at once and tells every coin display.

#include <string>

namespace douse {

class Coins {
 public:
  /// Adds `amount` (negative to spend) to the stored balance and publishes COIN_UPDATE.
  /// `from` names the source for the log.
  static void updateCoin(int amount, const std::string& from);
};

}  // namespace douse
