#pragma once
// The player's economy: coins, hints and owned skins, and the claim records that go with
// them. Every reward and every purchase is one transaction of the progress store, so that a
// crash or a kill never pays a reward twice, loses one, or takes coins for a skin it did not
// give: the coins, the skins and the claim's own counters change together or not at all.
// The events (COIN_UPDATE, HINT_UPDATE) are published after the transaction is on disk; the
// coin and hint displays only listen.
//
// Balances and counters saturate: they never go below 0 nor above kMaxCount
// (2,147,483,647, the store's largest integer); a gain beyond it is cut off there.

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace douse {

/// What one reward or purchase changes.
struct Reward {
  /// Coins added (negative takes coins away, down to 0). Set, even to 0, means a coin
  /// change: COIN_UPDATE is published.
  std::optional<int64_t> coins;
  std::optional<int64_t> hints;    ///< as coins, with HINT_UPDATE
  std::vector<std::string> skins;  ///< skin ids that become owned
  /// The claim's own keys (claim counters, claim times, flags), written with PrefManager's
  /// setters: they land in the same transaction.
  std::function<void()> records;

  static Reward ofCoins(int64_t n) {
    Reward r;
    r.coins = n;
    return r;
  }
  static Reward ofHints(int64_t n) {
    Reward r;
    r.hints = n;
    return r;
  }
  static Reward ofSkin(std::string id) {
    Reward r;
    r.skins.push_back(std::move(id));
    return r;
  }
  Reward& withRecords(std::function<void()> fn) {
    records = std::move(fn);
    return *this;
  }
};

class Economy {
 public:
  /// The largest balance or counter.
  static constexpr int32_t kMaxCount = std::numeric_limits<int32_t>::max();

  /// `value + delta` held to 0 ... kMaxCount.
  static int32_t saturatingAdd(int32_t value, int64_t delta);

  /// Applies the whole reward in one transaction, then publishes the events of what changed.
  /// `from` names the source for the log. False, with nothing changed and nothing
  /// published, when the store cannot save (the store logs why).
  static bool grant(const Reward& reward, std::string_view from);
  /// A purchase: `cost` coins for `reward`, in one transaction. False, with nothing changed,
  /// when the balance is below the cost or the store cannot save.
  static bool buy(int32_t cost, const Reward& reward, std::string_view from);
};

}  // namespace douse
