#pragma once
// The free-coin shop (dialog kind shop): each video watched from its video button (a
// ButtonVideo requesting ADS_ADD_COINS) adds 400 coins. It stays open for more.

#include "platform/scene/component.h"
#include "ui/dialog.h"

namespace douse {

class DialogShop : public Dialog {
 public:
  static constexpr int kCoinsPerVideo = 400;

  void onRewardVideoComplete();

  void awake() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<DialogShop>& t);
};

/// The shop's coin balance: the stored "coin", written into the Text on this object and
/// again after every COIN_UPDATE.
class ShopCoinCount : public eng::Component {
 public:
  void onCoinUpdate();

  void awake() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<ShopCoinCount>& t);
};

}  // namespace douse
