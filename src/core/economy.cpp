/*
 * Changes coins, hints and skins inside one store transaction and tells listeners only afterwards.
 * grant() and buy() both write through applyInside() and call announce() once the transaction has
 * succeeded, so the balances it logs are the new ones and a failed save publishes nothing.
 */
#include "core/economy.h"

#include <algorithm>

#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "platform/base/log.h"
#include "platform/data/prefs_store.h"

namespace douse {
namespace {

// Inside the transaction: the reads see the writes made before them in it.
void applyInside(const Reward& r) {
  if (r.coins) PrefManager::setCoin(Economy::saturatingAdd(PrefManager::getCoin(), *r.coins));
  if (r.hints)
    PrefManager::setHintCount(Economy::saturatingAdd(PrefManager::getHintCount(), *r.hints));
  for (const std::string& id : r.skins) PrefManager::unlockMan(id);
  if (r.records) r.records();
}

void announce(const Reward& r, std::string_view from) {
  auto& bus = MessageManager::instance();
  if (r.coins) {
    eng::Log::info("coins ", *r.coins >= 0 ? "+" : "", *r.coins, " from ", from, ": ",
                   PrefManager::getCoin());
    bus.Publish(MessageManager::Event::COIN_UPDATE);
  }
  if (r.hints) {
    eng::Log::info("hints ", *r.hints >= 0 ? "+" : "", *r.hints, " from ", from, ": ",
                   PrefManager::getHintCount());
    bus.Publish(MessageManager::Event::HINT_UPDATE);
  }
  for (const std::string& id : r.skins) eng::Log::info("skin ", id, " from ", from);
}

}  // namespace

int32_t Economy::saturatingAdd(int32_t value, int64_t delta) {
  // No overflow in 64 bits: |value| < 2^31 and delta is held to +-2^62 first.
  constexpr int64_t kBound = int64_t{1} << 62;
  const int64_t sum = int64_t{value} + std::clamp(delta, -kBound, kBound);
  // Floor and ceiling in one step: 5 with -8 sums to -3 and gives 0, and kMaxCount with 1 stays
  // kMaxCount.
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kMaxCount));
}

bool Economy::grant(const Reward& reward, std::string_view from) {
  if (!eng::PrefsStore::shared().transaction([&] { applyInside(reward); })) {
    eng::Log::warning("reward from ", from, " not stored; nothing of it was applied");
    return false;
  }
  announce(reward, from);
  return true;
}

bool Economy::buy(int32_t cost, const Reward& reward, std::string_view from) {
  bool enough = false;
  Reward paid = reward;
  // Cost and coin reward become one net change: cost 300 with 50 coins back gives -250. As coins
  // is now set in any case, a completed purchase publishes COIN_UPDATE even at a net of 0.
  paid.coins = paid.coins.value_or(0) - cost;
  const bool stored = eng::PrefsStore::shared().transaction([&] {
    // Tests the full cost, not the net change, against a balance read in the same transaction that
    // deducts it. Too low a balance writes nothing, and `enough` carries that refusal out
    // separately from a failed save.
    enough = PrefManager::getCoin() >= cost;
    if (enough) applyInside(paid);
  });
  if (!stored) {
    eng::Log::warning("purchase ", from, " not stored; nothing of it was applied");
    return false;
  }
  if (!enough) return false;
  announce(paid, from);
  return true;
}

}  // namespace douse
