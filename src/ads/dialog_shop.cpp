/*
 * Grants coins for a watched video and keeps the displayed balance current, both driven by
 * messages. ADS_ADD_COINS reaches the dialog, which pays through Economy; COIN_UPDATE makes the
 * counter read the stored balance again. Each component subscribes in awake and unsubscribes in
 * onDestroy with the same object and method, so that no message reaches a destroyed component.
 */
#include "ads/dialog_shop.h"

#include <string>

#include "core/economy.h"
#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/ui/text.h"

namespace douse {

ENG_COMPONENT(DialogShop, "DialogShop");
ENG_COMPONENT(ShopCoinCount, "ShopCoinCount");

void DialogShop::reflect(eng::TypeBuilder<DialogShop>& t) {
  t.inherit<Dialog>();
}

void DialogShop::awake() {
  Dialog::awake();
  MessageManager::instance().Subscribe(MessageManager::Event::ADS_ADD_COINS,
                                       funsig<>(this, &DialogShop::onRewardVideoComplete));
}

void DialogShop::onDestroy() {
  MessageManager::instance().Unsubscribe(MessageManager::Event::ADS_ADD_COINS,
                                         funsig<>(this, &DialogShop::onRewardVideoComplete));
}

// Runs once per published ADS_ADD_COINS, so three completed videos grant 3 * 400 = 1200 coins.
void DialogShop::onRewardVideoComplete() {
  Economy::grant(Reward::ofCoins(kCoinsPerVideo), "shopVideo");
}

void ShopCoinCount::reflect(eng::TypeBuilder<ShopCoinCount>&) {}

void ShopCoinCount::awake() {
  MessageManager::instance().Subscribe(MessageManager::Event::COIN_UPDATE,
                                       funsig<>(this, &ShopCoinCount::onCoinUpdate));
  // The subscription brings later changes only, so the balance held now is written here.
  onCoinUpdate();
}

void ShopCoinCount::onDestroy() {
  MessageManager::instance().Unsubscribe(MessageManager::Event::COIN_UPDATE,
                                         funsig<>(this, &ShopCoinCount::onCoinUpdate));
}

void ShopCoinCount::onCoinUpdate() {
  if (auto* text = gameObject()->getComponent<eng::Text>())
    text->text = std::to_string(PrefManager::getCoin());
}

}  // namespace douse
