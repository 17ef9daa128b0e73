#pragma once
// The triple offer (dialog kind lotteryTripple): a coin prize taken plainly (its claim button
// or the back key) or tripled for a rewarded video. It closes as it pays, and pays once.
// Openers make it with GetDialog, write `coins` and the reward event (setVideoType), then
// show it OVER_CURRENT.

#include <functional>

#include "ads/ads_manager.h"  // the reward events by name
#include "core/message_manager.h"
#include "platform/particles/particle_system.h"
#include "platform/ui/text.h"
#include "ui/buttons.h"
#include "ui/dialog.h"

namespace douse {

class DialogLotteryTripple : public Dialog {
 public:
  eng::Ref<eng::Text> coinTxt;
  eng::Ref<eng::ParticleSystem> ps;  // drawn just above the dialog
  eng::Ref<ButtonVideo> videoBtn;
  MessageManager::Event videoFrom = MessageManager::Event::EMPTY;
  int coins = 0;
  /// The opener's own keys (a spin's counter, the time box's restart), stored in the same
  /// transaction as the coins when the offer pays: an offer left by a crash pays nothing
  /// and uses nothing up.
  std::function<void()> claimRecords;

  void setVideoType(MessageManager::Event from);
  void onClaim();
  void onRewardVideoComplete();
  void Show() override;
  void OnBackPressed() override;

  bool paid() const { return paid_; }

  void awake() override;
  void start() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<DialogLotteryTripple>& t);

 private:
  void pay(int amount);
  bool paid_ = false;
};

}  // namespace douse
