#include "dialogs/coins.h"

#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "platform/base/log.h"

namespace douse {

void Coins::updateCoin(int amount, const std::string& from) {
  int now = PrefManager::getCoin() + amount;
  PrefManager::setCoin(now);
  eng::Log::info("coins ", amount >= 0 ? "+" : "", amount, " from ", from, ": ", now);
  MessageManager::instance().Publish(MessageManager::Event::COIN_UPDATE);
}

}  // namespace douse
