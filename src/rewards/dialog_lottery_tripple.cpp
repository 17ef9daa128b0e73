/*
 * Pays a coin prize once, either as it is or tripled after a video. The claim button, the back key
 * and the video message all go through pay(), where paid_ lets the first one win. The opener sets
 * coins, claimRecords and the video type before showing the dialog.
 */
#include "rewards/dialog_lottery_tripple.h"

#include <string>

#include "core/economy.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(DialogLotteryTripple, "DialogLotteryTripple");

void DialogLotteryTripple::reflect(eng::TypeBuilder<DialogLotteryTripple>& t) {
  t.inherit<Dialog>();
  t.field("coinTxt", &DialogLotteryTripple::coinTxt)
      .field("ps", &DialogLotteryTripple::ps)
      .field("videoBtn", &DialogLotteryTripple::videoBtn)
      .field("videoFrom", &DialogLotteryTripple::videoFrom)
      .field("coins", &DialogLotteryTripple::coins);
  t.method("onClaim", &DialogLotteryTripple::onClaim);
}

void DialogLotteryTripple::awake() {
  Dialog::awake();
  if (ButtonVideo* b = videoBtn.get()) b->VideoFrom = videoFrom;
  // Listens for this one event, whatever videoFrom holds.
  MessageManager::instance().Subscribe(
      MessageManager::Event::ADS_COINS_TRIPPLE_LOTTERY,
      funsig<>(this, &DialogLotteryTripple::onRewardVideoComplete));
}

void DialogLotteryTripple::onDestroy() {
  MessageManager::instance().Unsubscribe(
      MessageManager::Event::ADS_COINS_TRIPPLE_LOTTERY,
      funsig<>(this, &DialogLotteryTripple::onRewardVideoComplete));
}

// Stores the type as well as passing it to the button, so awake() applies the same value if it
// runs later.
void DialogLotteryTripple::setVideoType(MessageManager::Event from) {
  videoFrom = from;
  if (ButtonVideo* b = videoBtn.get()) b->VideoFrom = from;
}

// The amount is read at this moment; coins changed afterwards would not appear in the text.
void DialogLotteryTripple::Show() {
  Dialog::Show();
  if (eng::Text* t = coinTxt.get()) t->text = std::to_string(coins);
}

void DialogLotteryTripple::start() {
  Dialog::start();
  // One above the dialog's own order, so the particles draw over it.
  if (eng::ParticleSystem* p = ps.get()) p->sortingOrder = sortingOrder() + 1;
  SoundManager::Instance().playSound(SoundManager::Sound::rewardx3);
}

void DialogLotteryTripple::pay(int amount) {
  // Closing as it pays, once: a video finishing during the closing animation, or a press
  // after the video, pays nothing more.
  if (paid_ || isClosing()) return;
  paid_ = true;
  Close();
  // claimRecords travels with the coins, so the spin that won them is stored in the same grant.
  Economy::grant(Reward::ofCoins(amount).withRecords(claimRecords), "CoinTripple");
}

void DialogLotteryTripple::onClaim() {
  pay(coins);
}

void DialogLotteryTripple::onRewardVideoComplete() {
  // A prize of 500 pays 1500.
  pay(coins * 3);
}

// Going back counts as taking the plain prize, so leaving does not lose it; pay() does the
// closing.
void DialogLotteryTripple::OnBackPressed() {
  pay(coins);
}

}  // namespace douse
