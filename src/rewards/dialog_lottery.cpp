/*
 * Runs one spin of the prize wheel, from choosing the slot to paying it. The spin button and the
 * finished video both lead to onSpin, which fixes the slot in target_ before the wheel moves, so
 * the animation only shows a result already decided. When the turn ends, onSpinComplete pays
 * through Economy, or passes a large coin prize to DialogLotteryTripple to pay instead. spinCount_
 * carries the new spin counter from the first step to the second, where it is stored together with
 * the prize.
 */
#include "rewards/dialog_lottery.h"

#include <algorithm>
#include <charconv>
#include <random>

#include "config/remote_config.h"
#include "core/economy.h"
#include "core/engine_slot.h"
#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "dialogs/pop_in.h"
#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/tween/tweens.h"
#include "rewards/dialog_lottery_tripple.h"
#include "skins/dialog_man_unlock.h"
#include "skins/man_style_manager.h"
#include "ui/dialog_controller.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(DialogLottery, "DialogLottery");

namespace {

// Accepts nothing but a complete integer that fits in int; text left over after the digits or an
// overflow throws, naming the slot counted from 0.
int amountOf(const std::string& value, int slot) {
  int out = 0;
  const char* end = value.data() + value.size();
  auto [p, ec] = std::from_chars(value.data(), end, out);
  if (value.empty() || ec != std::errc() || p != end)
    throw eng::DataError("lottery: slot " + std::to_string(slot) + " pays \"" + value +
                         "\", which is not a whole number");
  return out;
}

// An unset reference is passed over, so a layout may leave out any part switched through here.
void setActive(const eng::Ref<eng::GameObject>& o, bool active) {
  if (eng::GameObject* g = o.get()) g->setActive(active);
}

}  // namespace

void DialogLottery::reflect(eng::TypeBuilder<DialogLottery>& t) {
  t.inherit<Dialog>();
  t.field("btnLater", &DialogLottery::btnLater)
      .field("btnSpin", &DialogLottery::btnSpin)
      .field("btnSpin1", &DialogLottery::btnSpin1)
      .field("btnClose", &DialogLottery::btnClose)
      .field("result", &DialogLottery::result)
      .field("resultAmount", &DialogLottery::resultAmount)
      .field("resultCoin", &DialogLottery::resultCoin)
      .field("lottery", &DialogLottery::lottery)
      .field("skin", &DialogLottery::skin)
      .field("skinObj", &DialogLottery::skinObj)
      .field("replaceObj", &DialogLottery::replaceObj)
      .field("types", &DialogLottery::types)
      .field("values", &DialogLottery::values)
      .field("chance", &DialogLottery::chance);
  t.method("onSpin", &DialogLottery::onSpin);
}

void DialogLottery::awake() {
  Dialog::awake();
  MessageManager::instance().Subscribe(MessageManager::Event::ADS_LOTTERY,
                                       funsig<>(this, &DialogLottery::onRewardVideoComplete));
}

void DialogLottery::onDestroy() {
  MessageManager::instance().Unsubscribe(MessageManager::Event::ADS_LOTTERY,
                                         funsig<>(this, &DialogLottery::onRewardVideoComplete));
}

void DialogLottery::start() {
  Dialog::start();
  init();
}

// All three conditions must hold. A wheel opened by the daily reward is free even when it has been
// used before.
bool DialogLottery::videoMode() const {
  return RemoteConfig::Instance().freePrize_status == 1 && PrefManager::isLotteryUsed() &&
         from != "dialyReward";
}

void DialogLottery::init() {
  bool video = videoMode();
  // Exactly one of the two spin buttons is active. The later button stays hidden until
  // onSpinComplete.
  setActive(btnSpin1, video);
  setActive(btnSpin, !video);
  setActive(btnLater, false);
  setActive(btnClose, true);
  setActive(result, false);
  refreshManItem();
}

// Puts the first lottery skin the player does not own, in catalogue order, on slot 7. Only when
// all are owned does the loop run out and the slot become a 1200-coin prize. The size check keeps
// shorter tables from being indexed past their end.
void DialogLottery::refreshManItem() {
  if (types.size() <= kSkinSlot || values.size() <= kSkinSlot) return;
  std::vector<std::string> owned = PrefManager::getUnlockedMan();
  ManStyleManager& styles = ManStyleManager::instance();
  for (const ManConfig& m : styles.getMansByType(ManConfig::TYPE_LOTTERY)) {
    if (std::find(owned.begin(), owned.end(), m.manID) != owned.end()) continue;
    values[kSkinSlot] = m.manID;
    if (eng::Image* img = skin.get())
      img->sprite = eng::SpriteRef(styles.getSkinSprite(ManStyleManager::MAN_SHORTCUT, m.manID));
    return;
  }
  types[kSkinSlot] = COIN_ADD;
  values[kSkinSlot] = std::to_string(kSkinSlotCoins);
  setActive(skinObj, false);
  setActive(replaceObj, true);
}

// With 8 slots the span is 45 degrees, so slot 0 ends at -1822.5 and slot 3 at -1800 - (135 +
// 22.5) = -1957.5. The half span aims at the middle of the slot rather than its edge. slots must
// be above 0.
float DialogLottery::stopAngle(int slot, int slots) {
  float span = 360.0f / static_cast<float>(slots);
  return -kTurns - (span * static_cast<float>(slot) + span * 0.5f);
}

int DialogLottery::draw() const {
  // Both ends of the range are included, giving 100 equally likely values to match the table's
  // total of 100.
  if (const auto& fixed = randomForTesting()) return fixed();
  return std::uniform_int_distribution<int>(0,
                                            99)(engineSlot<DialogLottery, RandomSource>().engine);
}

std::function<int()>& DialogLottery::randomForTesting() {
  return engineSlot<DialogLottery, std::function<int()>>();
}

void DialogLottery::onSpin() {
  // One spin per copy: a late video or a second press must not spin (and pay) again.
  if (target_ >= 0 || isClosing()) return;
  // Done again at the spin, as skins may have been unlocked since init(); otherwise the slot could
  // pay one already owned.
  refreshManItem();
  setActive(btnSpin, false);
  setActive(btnSpin1, false);
  setActive(btnLater, false);
  setActive(btnClose, false);

  int r = draw();
  int t = 0;
  // The first cumulative bound above r wins: r = 30 passes 10 and 25 and stops at 35, slot 2. A
  // slot's chance is the step from the bound before it, so slot 1 has 25 - 10 = 15 in 100. The
  // table must rise and end at 100, or a high r would fall back to slot 0.
  for (size_t i = 0; i < chance.size(); ++i) {
    if (chance[i] > r) {
      t = static_cast<int>(i);
      break;
    }
  }
  // The spin is stored with its prize, when it is paid.
  spinCount_ = PrefManager::getLotteryCount();
  // These replace the drawn slot: the first spin lands on slot 4 ("700") and the second on slot 6
  // ("1000") in the default table. With a stored count of 2 the draw stands and the counter no
  // longer changes.
  if (spinCount_ == 0) {
    t = 4;
    spinCount_ = 1;
  } else if (spinCount_ == 1) {
    t = 6;
    spinCount_ = 2;
  }
  // target_ blocks another spin for the rest of this copy's life, while spinning_ holds off the
  // back key just until the wheel stops.
  target_ = t;
  spinning_ = true;

  // The prize is paid from the tween's completion callback. Without a wheel there is no tween to
  // wait for, so the same method is called directly.
  if (eng::GameObject* wheel = lottery.get()) {
    // Beyond360: the wheel makes its five whole turns before the slot; the shortest way
    // would only nudge it to the same heading. Real time, as the dialog holds game time.
    eng::tween::rotateLocal(wheel, stopAngle(t, static_cast<int>(types.size())), kSpinSeconds,
                            eng::RotateMode::Beyond360)
        .setEase(eng::Ease::InOutCubic)
        .setRealTime()
        .onComplete([this, t] { onSpinComplete(t); });
  } else {
    eng::Log::error("lottery: the dialog has no wheel to turn; paying slot ", t, " at once");
    onSpinComplete(t);
  }
  SoundManager::Instance().playSound(SoundManager::Sound::freeprize);
}

void DialogLottery::onSpinComplete(int index) {
  // Cleared before the checks, so the back key works again even when this call pays nothing.
  spinning_ = false;
  if (paid_ || index < 0 || index >= static_cast<int>(types.size()) ||
      index >= static_cast<int>(values.size()))
    return;
  paid_ = true;
  int k = types[index];
  const std::string& v = values[index];
  // The wheel's use and its counter go into the prize's transaction.
  Reward prize;
  // Captures plain values instead of this, because the triple offer may keep the function and use
  // it later, independently of the wheel. The counter is written only if it changes: after the
  // first spin the stored 0 becomes 1.
  prize.records = [count = spinCount_, daily = from == "dialyReward"] {
    PrefManager::setLotteryUsed();
    if (daily) PrefManager::setDailySpinOwed(false);
    if (PrefManager::getLotteryCount() != count) PrefManager::setLotteryCount(count);
  };
  DialogController* controller = DialogController::instance.get();
  setActive(btnLater, true);
  setActive(btnClose, true);
  showResult(k, v);
  if (k == MAN) {
    prize.skins.push_back(v);
    Economy::grant(prize, "Lottery");
    // The unlock dialog is told its skin through this slot, so it is filled before the dialog
    // opens.
    DialogManUnlock::unlockManID() = v;
    if (controller) controller->ShowDialog(DialogType::manUnlock, DialogShow::OVER_CURRENT, "");
    return;
  }
  if (k == HINT_ADD) {
    prize.hints = amountOf(v, index);
  } else if (k == COIN_ADD) {
    int amount = amountOf(v, index);
    // spinCount_ is 1 only for the first scripted spin, whose 700 coins are paid plainly. The
    // second spin's 1000 does qualify for the offer.
    if (amount >= kTripleFrom && spinCount_ != 1 && controller) {
      Dialog* d = controller->GetDialog(DialogType::lotteryTripple, "");
      if (auto* triple = dynamic_cast<DialogLotteryTripple*>(d)) {
        // The offer pays, and stores the spin with its coins.
        triple->setVideoType(MessageManager::Event::ADS_COINS_TRIPPLE_LOTTERY);
        // Coins and records are set before the dialog is shown, since its Show() writes the amount
        // on screen. The return leaves out the grant below; with both, the prize would be paid
        // twice.
        triple->coins = amount;
        triple->claimRecords = prize.records;
        controller->ShowDialog(triple, DialogShow::OVER_CURRENT);
        return;
      }
      // Paid here rather than lost: the template is not the triple offer.
      eng::Log::error("lottery: the lotteryTripple template has no DialogLotteryTripple; ",
                      "paying ", amount, " coins plainly");
      // This dialog will not be shown, so its object is removed here.
      if (d) eng::GameObject::destroy(d->gameObject());
    }
    prize.coins = amount;
  }
  // Hints and plain coins meet here. A prize of any other kind still carries its records, so the
  // spin is counted.
  Economy::grant(prize, "Lottery");
}

// The prize in the words of the wheel: "+700" beside a coin, "+2" beside nothing for hints.
// A skin has its own dialog.
void DialogLottery::showResult(int kind, const std::string& value) {
  if (kind == MAN) return;
  if (eng::Text* t = resultAmount.get()) t->text = "+" + value;
  setActive(resultCoin, kind == COIN_ADD);
  popIn(result.get());
}

// Goes through the same guard as the button, so a video that ends after a spin has begun changes
// nothing.
void DialogLottery::onRewardVideoComplete() {
  onSpin();
}

void DialogLottery::OnBackPressed() {
  if (spinning_) return;
  Dialog::OnBackPressed();
}

}  // namespace douse
