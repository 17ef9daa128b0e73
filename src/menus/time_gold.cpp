/*
 * Converts the time since the last claim into coins, counted in whole ten-second cycles, and pays
 * them on a press. The configuration is read first because the box length and the coin rate derive
 * from it. After that each update works the display out afresh from the clock and timeStart, so
 * nothing is summed up from frame to frame. coinAdd carries the latest result from the display to
 * the claim. A claim pays directly or through the tripling offer, and on both paths the stored
 * restart time travels with the coins.
 */
#include "menus/time_gold.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/ads_manager.h"
#include "config/remote_config.h"
#include "core/economy.h"
#include "core/pref_manager.h"
#include "core/time_util.h"
#include "dialogs/coins.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "rewards/dialog_lottery_tripple.h"
#include "ui/dialog_controller.h"
#include "ui/localization_manager.h"
#include "ui/text_extension.h"

namespace douse {

ENG_COMPONENT(TimeGold, "TimeGold");

void TimeGold::reflect(eng::TypeBuilder<TimeGold>& t) {
  t.field("time", &TimeGold::time)
      .field("value", &TimeGold::value)
      .field("claim", &TimeGold::claim)
      .field("progress", &TimeGold::progress)
      .field("shine", &TimeGold::shine)
      .field("particalOne", &TimeGold::particalOne)
      .field("particalFull", &TimeGold::particalFull)
      .field("particalAnchor", &TimeGold::particalAnchor);
  t.method("onClaim", &TimeGold::onClaim);
}

// Spreads total_ coins over count_ boxes across the five-day span. A total of 1000 in 10 boxes
// gives maxTime = 43200 seconds, so 100 coins over 4320 cycles, about 0.023 coins per cycle.
void TimeGold::configure() {
  const RemoteConfig& rc = RemoteConfig::Instance();
  total_ = rc.timeGold_total;
  count_ = rc.timeGold_count;
  // A count that gives no whole cycle per box would divide by zero below.
  if (count_ <= 0 || kSpanSeconds / count_ / oneCircleTime <= 0 || total_ < 0) {
    RemoteConfig defaults;
    eng::Log::error("remote configuration RemoteConfig.json: timeGold_total ", total_,
                    " / timeGold_count ", count_, " is not a usable time-gold box; using ",
                    defaults.timeGold_total, " / ", defaults.timeGold_count);
    // Both values are replaced even if one alone was bad, so the box is built from a matching
    // pair.
    total_ = defaults.timeGold_total;
    count_ = defaults.timeGold_count;
  }
  maxTime = kSpanSeconds / count_;
  oneCircleAddCoin =
      static_cast<float>(static_cast<double>(total_) / count_ / (maxTime / oneCircleTime));
}

// With 1000 coins in 10 boxes, den is 10 x 4320 = 43200: 1 cycle gives 1 coin, 44 cycles give 2
// and 4320 cycles give exactly 100. The 64-bit product keeps large totals from overflowing.
int TimeGold::coinsForCycles(int64_t cycles) const {
  // (total / count) / (maxTime / 10) x cycles, rounded up, as one exact fraction.
  const int64_t num = static_cast<int64_t>(total_) * cycles;
  const int64_t den = static_cast<int64_t>(count_) * (maxTime / oneCircleTime);
  // maxTime is 0 until configure has run, which makes den 0.
  if (den <= 0) return 0;
  // Adding den - 1 rounds a non-negative quotient up; for a negative one, integer division already
  // cuts towards zero, which is upwards.
  return static_cast<int>(num >= 0 ? (num + den - 1) / den : num / den);
}

// 3725 seconds become "01:02:05"; a negative input is shown as zero.
std::string TimeGold::formatTimeLeft(int64_t l) {
  if (l < 0) l = 0;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(l / 3600),
                static_cast<long long>((l % 3600) / 60), static_cast<long long>(l % 60));
  return buf;
}

// The tenths are cut, not rounded: 1999 gives "1.9k" and 1000 gives "1.0k".
std::string TimeGold::formatCoins(int coins) {
  if (coins < 1000) return std::to_string(coins);
  return std::to_string(coins / 1000) + "." + std::to_string((coins % 1000) / 100) + "k";
}

int TimeGold::getCanvasLayers() const {
  return enclosingCanvasOrder(gameObject());
}

void TimeGold::start() {
  configure();
  timeStart = PrefManager::getTimeGoldBeginTime();
  canvasLayer = getCanvasLayers();
  setValue();
}

void TimeGold::update() {
  setValue();
}

// The order matters: timeUsed feeds isFull and both texts, and setCoinValue must renew coinAdd
// before the claim button is compared with the threshold.
void TimeGold::setValue() {
  const double now = TimeUtil::GetCurrentTimeInDouble();
  // A clock set back before the last claim shows an empty box, not a negative one.
  timeUsed = std::clamp(now - timeStart, 0.0, static_cast<double>(maxTime));
  setTimeLeftValue();
  setCoinValue();
  if (eng::GameObject* c = claim.get()) c->setActive(coinAdd >= claimThreshold());
  if (eng::GameObject* s = shine.get()) s->setActive(isFull());
  if (eng::Image* p = progress.get())
    p->setFillAmount(static_cast<float>(std::fmod(timeUsed, oneCircleTime) / oneCircleTime));
}

void TimeGold::setTimeLeftValue() {
  eng::Text* t = time.get();
  if (!t) return;
  if (isFull()) {
    TextExtension::SetLocalizedText(t, LocalizationManager::Instance().getLocalizeString("full"));
  } else {
    t->text = formatTimeLeft(static_cast<int64_t>(maxTime - timeUsed));
  }
}

// 25.9 seconds count as 2 finished cycles. A previous count of 0 plays no burst, so the first
// reading after start is silent. The full effect is spawned once, because the kept copy in
// fullParitcal blocks another.
void TimeGold::setCoinValue() {
  const int c = coinsForCycles(static_cast<int64_t>(timeUsed) / oneCircleTime);
  if (coinAdd != 0 && coinAdd != c && !isFull()) {
    showEffect(particalOne, false);
  } else if (isFull() && !fullParitcal) {
    showEffect(particalFull, true);
  }
  coinAdd = c;
  if (eng::Text* v = value.get()) v->text = formatCoins(c);
}

void TimeGold::showEffect(const eng::TemplateRef& effect, bool keep) {
  if (effect.empty()) return;
  eng::GameObject* copy =
      spawnEffectAt(effect, particalAnchor ? particalAnchor.get() : gameObject());
  if (!copy) return;
  // The canvas order is added to each system's own, so the layers inside the effect keep their
  // relative order: 3 on a canvas at 10 becomes 13.
  const int raise = canvasLayer;
  forEachOwnParticles(copy, [raise](eng::ParticleSystem& ps) { ps.sortingOrder += raise; });
  if (keep) fullParitcal = copy;
}

void TimeGold::onClaim() {
  if (coinAdd < claimThreshold()) return;
  // Dropping the kept copy lets the next full box spawn its effect again.
  if (eng::GameObject* f = fullParitcal.get()) eng::GameObject::destroy(f);
  fullParitcal = nullptr;
  const int amount = coinAdd;
  // Handed over once: the next press finds an empty box, and the reset is no arrival
  // that would play the burst.
  coinAdd = 0;
  // 1000 coins in 10 boxes make this 50, and an amount of exactly 50 already qualifies for the
  // offer.
  const int halfBox = total_ / count_ / 2;
  DialogController* controller = DialogController::instance.get();
  if (amount > 0 && amount >= halfBox && controller) {
    // The cast yields null if the dialog is of another type, and the claim then falls through to
    // the plain payment.
    auto* tripple =
        dynamic_cast<DialogLotteryTripple*>(controller->GetDialog(DialogType::lotteryTripple, ""));
    if (tripple) {
      // The box shows empty now; the offer pays later, plainly or tripled, and stores the
      // box's restart with its coins.
      timeStart = TimeUtil::GetCurrentTimeInDouble();
      tripple->claimRecords = [] { PrefManager::setTimeGoldBeginTime(); };
      tripple->coins = amount;
      tripple->setVideoType(MessageManager::Event::ADS_COINS_TRIPPLE_LOTTERY);
      controller->ShowDialog(tripple, DialogShow::OVER_CURRENT);
      return;
    }
    eng::Log::error("the lotteryTripple template has no DialogLotteryTripple: time gold pays ",
                    amount, " plainly");
  }
  // The coins and the box's new start: one transaction.
  Economy::grant(Reward::ofCoins(amount).withRecords([] { PrefManager::setTimeGoldBeginTime(); }),
                 kClaimSource);
  // Read back from the store, so that the running box counts from the same moment a later start()
  // would load.
  timeStart = PrefManager::getTimeGoldBeginTime();
}

}  // namespace douse
