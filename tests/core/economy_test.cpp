// The economy: a reward or a purchase is stored whole or not at all, before anyone is told,
// and no balance or counter leaves 0 ... kMaxCount.

#include "core/economy.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "platform/base/log.h"
#include "platform/data/paths.h"
#include "platform/data/prefs_store.h"
#include "test_support.h"

namespace douse {
namespace {

namespace fs = std::filesystem;
using eng::PrefsStore;
using Event = MessageManager::Event;

class EconomyTest : public testing_support::EngineTest {
 protected:
  EconomyTest() {
    dir = eng::Paths::dataDir() /
          (std::string("economy-") + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "progress.db";
  }
  ~EconomyTest() override {
    PrefsStore::setShared(nullptr);
    fs::remove_all(dir);
  }
  void useStore() { PrefsStore::setShared(PrefsStore::open(file)); }

  fs::path dir;
  fs::path file;
};

struct Listener {
  std::function<void()> fn;
  void on() { fn(); }
};

TEST(EconomySaturation, BalancesAndCountersStayWithinZeroAndTheMaximum) {
  constexpr int32_t kMax = Economy::kMaxCount;
  static_assert(kMax == 2'147'483'647);
  const struct {
    int32_t value;
    int64_t delta;
    int32_t sum;
  } cases[] = {
      {2'147'483'600, 400, kMax},  // a video reward on a huge balance
      {kMax, 1, kMax},
      {kMax, INT64_MAX, kMax},
      {kMax, -kMax, 0},
      {100, -600, 0},  // never below 0
      {0, INT64_MIN, 0},
      {-5, 10, 5},  // a negative value written by hand
      {std::numeric_limits<int32_t>::min(), INT64_MAX, kMax},
      {1000, -300, 700},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Economy::saturatingAdd(c.value, c.delta), c.sum) << c.value << " + " << c.delta;
}

TEST_F(EconomyTest, AGrantIsStoredWholeBeforeItsEventsArePublished) {
  useStore();
  PrefManager::setCoin(50);
  PrefManager::setHintCount(2);
  // What another process would find on disk at the moment each event is published.
  auto onDisk = PrefsStore::open(file);
  std::vector<std::string> seen;
  auto note = [&](const char* what) {
    seen.push_back(std::string(what) + " coin=" + std::to_string(onDisk->getInt("coin", -1)) +
                   " hints=" + std::to_string(onDisk->getInt("HintCount", -1)) +
                   " mans=" + onDisk->getString("unlockedMans", "-") +
                   " claims=" + std::to_string(onDisk->getInt("DailyRewardClaimCount", -1)));
  };
  Listener coin{[&] { note("COIN_UPDATE"); }}, hint{[&] { note("HINT_UPDATE"); }};
  auto& bus = MessageManager::instance();
  bus.Subscribe(Event::COIN_UPDATE, funsig<>(&coin, &Listener::on));
  bus.Subscribe(Event::HINT_UPDATE, funsig<>(&hint, &Listener::on));

  Reward r = Reward::ofCoins(300);
  r.hints = 1;
  r.skins = {"3", "5"};
  r.records = [] { PrefManager::setDailyRewardClaimCount(4); };
  ASSERT_TRUE(Economy::grant(r, "test"));
  const std::string after = " coin=350 hints=3 mans=0.3.5 claims=4";
  EXPECT_EQ(seen, (std::vector<std::string>{"COIN_UPDATE" + after, "HINT_UPDATE" + after}));

  // A skin alone changes no balance and publishes neither; a coin change of 0 is still one.
  seen.clear();
  ASSERT_TRUE(Economy::grant(Reward::ofSkin("3"), "test"));
  EXPECT_TRUE(seen.empty());
  ASSERT_TRUE(Economy::grant(Reward::ofCoins(0), "test"));
  EXPECT_EQ(seen.size(), 1u);
  bus.Unsubscribe(Event::COIN_UPDATE, funsig<>(&coin, &Listener::on));
  bus.Unsubscribe(Event::HINT_UPDATE, funsig<>(&hint, &Listener::on));
}

TEST_F(EconomyTest, APurchaseShortOfCoinsChangesNothing) {
  useStore();
  int updates = 0;
  Listener counter{[&] { ++updates; }};
  MessageManager::instance().Subscribe(Event::COIN_UPDATE, funsig<>(&counter, &Listener::on));
  PrefManager::setCoin(1999);
  const Reward skin = Reward::ofSkin("1").withRecords([] { PrefManager::setPromoteManUnlocked(); });
  EXPECT_FALSE(Economy::buy(2000, skin, "unlockMan"));
  EXPECT_EQ(PrefManager::getCoin(), 1999);
  EXPECT_EQ(PrefManager::getUnlockedMan(), (std::vector<std::string>{"0"}));
  EXPECT_FALSE(PrefManager::isPromoteManUnlocked());
  EXPECT_EQ(updates, 0);

  PrefManager::setCoin(2500);
  EXPECT_TRUE(Economy::buy(2000, skin, "unlockMan"));
  EXPECT_EQ(PrefManager::getCoin(), 500);
  EXPECT_EQ(PrefManager::getUnlockedMan(), (std::vector<std::string>{"0", "1"}));
  EXPECT_TRUE(PrefManager::isPromoteManUnlocked());
  EXPECT_EQ(updates, 1);
  MessageManager::instance().Unsubscribe(Event::COIN_UPDATE, funsig<>(&counter, &Listener::on));
}

TEST_F(EconomyTest, AStoreThatCannotWriteGrantsNothingAndTellsNobody) {
  useStore();
  PrefManager::setCoin(10);
  int updates = 0;
  Listener counter{[&] { ++updates; }};
  MessageManager::instance().Subscribe(Event::COIN_UPDATE, funsig<>(&counter, &Listener::on));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  eng::LogCapture log;
  Reward r = Reward::ofCoins(400);
  r.records = [] { PrefManager::setVideoWatchedCount(1); };
  EXPECT_FALSE(Economy::grant(r, "shopVideo"));
  EXPECT_FALSE(Economy::buy(5, Reward::ofSkin("2"), "unlockMan"));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(log.contains("shopVideo not stored", eng::LogLevel::Warning)) << log.all();
  EXPECT_EQ(PrefManager::getCoin(), 10);
  EXPECT_EQ(PrefManager::getVideoWatchedCount(), 0);
  EXPECT_EQ(PrefManager::getUnlockedMan(), (std::vector<std::string>{"0"}));
  EXPECT_EQ(updates, 0);
  MessageManager::instance().Unsubscribe(Event::COIN_UPDATE, funsig<>(&counter, &Listener::on));
}

// The kill test. A child process claims and buys at random (daily claims, wheel prizes,
// skin purchases, video rewards, level unlocks) and is killed at a random moment; the parent
// keeps a log of what the child announced before each reward and acknowledged after it.
// After every kill the store must hold exactly the acknowledged rewards, plus possibly the
// whole of the one in flight: never a part of one.

enum class Kind : uint8_t { Daily, Wheel, Purchase, Video, LevelUnlock, Windfall };

struct Op {
  uint32_t seq;
  Kind kind;
  int32_t coins;  // gained (Purchase: the price)
  int32_t hints;
  char skin[4];  // "" for none
};

struct Msg {
  Op op;
  uint8_t phase;  // 0 about to apply, 1 applied, 2 refused (a purchase short of coins)
};

// The keys one reward may touch, as read back from the store.
struct State {
  int64_t coins = 0, hints = 0, claims = 0, lotteryCount = 0, videos = 0;
  bool lotteryUsed = false, promoted = false;
  std::string claimedAt = "-";
  std::string mans = "0";

  bool operator==(const State&) const = default;
  std::string text() const {
    return "coins " + std::to_string(coins) + ", hints " + std::to_string(hints) + ", claims " +
           std::to_string(claims) + " at " + claimedAt + ", wheel " + std::to_string(lotteryCount) +
           (lotteryUsed ? " used" : "") + ", videos " + std::to_string(videos) + ", skins " + mans +
           (promoted ? " promoted" : "");
  }
};

State readState(PrefsStore& s) {
  State st;
  st.coins = s.getInt("coin", 0);
  st.hints = s.getInt("HintCount", 0);
  st.claims = s.getInt("DailyRewardClaimCount", 0);
  st.claimedAt = s.getString("LastDailyRewardClaim", "-");
  st.lotteryCount = s.getInt("LotteryCount", 0);
  st.lotteryUsed = s.getInt("LotteryUsed", 0) == 1;
  st.videos = s.getInt("VideoWatchedCount", 0);
  st.promoted = s.getInt("PromoteManUnlocked", 0) == 1;
  st.mans = s.getString("unlockedMans", "0");
  return st;
}

// The parent's own account of a reward, kept apart from the economy's code.
int64_t held(int64_t v) {
  return std::clamp<int64_t>(v, 0, 2'147'483'647);
}
void addSkin(State& st, const std::string& id) {
  if (id.empty()) return;
  size_t at = 0;
  for (size_t dot; (dot = st.mans.find('.', at)) != std::string::npos; at = dot + 1)
    if (st.mans.compare(at, dot - at, id) == 0) return;
  if (st.mans.compare(at, std::string::npos, id) == 0) return;
  st.mans.append(1, '.').append(id);
}
// False when the reward is refused (a purchase short of coins).
bool expect(State& st, const Op& op) {
  switch (op.kind) {
    case Kind::Daily:
      st.coins = held(st.coins + op.coins);
      st.claims = (st.claims + 1) % 16;
      st.claimedAt = std::to_string(op.seq);
      break;
    case Kind::Wheel:
      st.coins = held(st.coins + op.coins);
      st.hints = held(st.hints + op.hints);
      st.lotteryUsed = true;
      st.lotteryCount = std::min<int64_t>(st.lotteryCount + 1, 2);
      break;
    case Kind::Purchase:
      if (st.coins < op.coins) return false;
      st.coins -= op.coins;
      st.promoted = true;
      break;
    case Kind::Video:
      st.coins = held(st.coins + op.coins);
      st.videos = held(st.videos + 1);
      break;
    case Kind::LevelUnlock:
      break;
    case Kind::Windfall:
      st.coins = held(st.coins + op.coins);
      st.hints = held(st.hints + op.hints);
      break;
  }
  addSkin(st, op.skin);
  return true;
}

Op randomOp(std::mt19937& rng, uint32_t seq) {
  Op op{};
  op.seq = seq;
  const int k = std::uniform_int_distribution<int>(0, 99)(rng);
  op.kind = k < 30   ? Kind::Daily
            : k < 50 ? Kind::Wheel
            : k < 70 ? Kind::Purchase
            : k < 85 ? Kind::Video
            : k < 98 ? Kind::LevelUnlock
                     : Kind::Windfall;
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const bool withSkin = op.kind == Kind::Purchase || op.kind == Kind::LevelUnlock ||
                        (op.kind != Kind::Video && op.kind != Kind::Windfall && pick(0, 3) == 0);
  if (withSkin) std::snprintf(op.skin, sizeof op.skin, "%d", pick(1, 60));
  switch (op.kind) {
    case Kind::Daily:
      op.coins = pick(0, 1) ? pick(1, 10) * 100 : 0;
      break;
    case Kind::Wheel:
      (pick(0, 1) ? op.coins : op.hints) = pick(1, 10) * 100;
      break;
    case Kind::Purchase:
      op.coins = pick(1, 30) * 100;
      break;
    case Kind::Video:
      op.coins = 400;
      break;
    case Kind::LevelUnlock:
      break;
    case Kind::Windfall:  // takes the balances to their ceiling now and then
      op.coins = 1'000'000'000;
      op.hints = 1'000'000'000;
      break;
  }
  return op;
}

// The reward as the game's screens build it.
bool apply(const Op& op) {
  Reward r;
  if (*op.skin) r.skins.push_back(op.skin);
  switch (op.kind) {
    case Kind::Daily:
      r.coins = op.coins;
      r.records = [seq = op.seq] {
        PrefManager::setDailyRewardClaimCount((PrefManager::getDailyRewardClaimCount() + 1) % 16);
        // The claim's time, as a stamp the parent can recognise.
        eng::PrefsStore::shared().setString("LastDailyRewardClaim", std::to_string(seq));
      };
      return Economy::grant(r, "dailyReward");
    case Kind::Wheel:
      if (op.coins) r.coins = op.coins;
      if (op.hints) r.hints = op.hints;
      r.records = [] {
        PrefManager::setLotteryUsed();
        PrefManager::setLotteryCount(std::min(PrefManager::getLotteryCount() + 1, 2));
      };
      return Economy::grant(r, "Lottery");
    case Kind::Purchase:
      r.records = [] { PrefManager::setPromoteManUnlocked(); };
      return Economy::buy(op.coins, r, "unlockMan");
    case Kind::Video:
      r.coins = op.coins;
      r.records = [] {
        PrefManager::setVideoWatchedCount(
            Economy::saturatingAdd(PrefManager::getVideoWatchedCount(), 1));
      };
      return Economy::grant(r, "shopVideo");
    case Kind::LevelUnlock:
      return Economy::grant(r, "levelGoal");
    case Kind::Windfall:
      r.coins = op.coins;
      r.hints = op.hints;
      return Economy::grant(r, "Administrator");
  }
  return false;
}

// Kills per run: DOUSE_ECONOMY_KILLS, else a count that keeps the suite quick.
int killRounds() {
  if (const char* v = std::getenv("DOUSE_ECONOMY_KILLS")) {
    const int n = std::atoi(v);
    if (n > 0) return n;
  }
  return 250;
}

TEST_F(EconomyTest, AKilledPlayerNeverKeepsHalfAReward) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> killAfterUs(0, 8000);

  const int rounds = killRounds();
  State model;  // what the store held after the previous round
  uint32_t seq = 0;
  int acknowledged = 0, inFlight = 0, landedInFlight = 0, halfApplied = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    PrefsStore::setShared(nullptr);  // no connection may cross the fork
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const unsigned childSeed = rng();
    const uint32_t firstSeq = seq;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      PrefsStore::setShared(PrefsStore::open(file));
      std::mt19937 own(childSeed);
      for (uint32_t n = firstSeq;; ++n) {
        Msg m{randomOp(own, n), 0};
        if (write(fds[1], &m, sizeof m) != static_cast<ssize_t>(sizeof m)) _exit(4);
        const bool done = apply(m.op);
        if (!done && m.op.kind != Kind::Purchase) _exit(3);  // the store stopped saving
        m.phase = done ? 1 : 2;
        if (write(fds[1], &m, sizeof m) != static_cast<ssize_t>(sizeof m)) _exit(4);
      }
    }
    close(fds[1]);
    // Every fifth round is killed early, often while the store is still being opened; the
    // others once the first reward is in, so that machines of any speed are killed mid-way.
    Msg m{};
    std::vector<Msg> msgs;
    if (round % 5 != 0) {
      while (read(fds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m)) {
        msgs.push_back(m);
        if (m.phase != 0) break;
      }
    }
    usleep(static_cast<useconds_t>(round % 5 == 0 ? killAfterUs(rng) / 4 : killAfterUs(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    while (read(fds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m)) msgs.push_back(m);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status))
        << "the player stopped by itself, exit " << WEXITSTATUS(status);

    // The log: acknowledged rewards in order, and the one announced but not acknowledged.
    State mustHave = model;
    const Op* pending = nullptr;
    for (const Msg& x : msgs) {
      if (x.phase == 0) {
        pending = &x.op;
        continue;
      }
      ASSERT_NE(pending, nullptr);
      ASSERT_EQ(pending->seq, x.op.seq);
      pending = nullptr;
      ++acknowledged;
      const bool applied = expect(mustHave, x.op);
      ASSERT_EQ(applied, x.phase == 1) << "the child and the log disagree on a purchase";
    }
    if (!msgs.empty()) seq = msgs.back().op.seq + 1;

    eng::LogCapture log;
    auto store = PrefsStore::open(file);
    ASSERT_FALSE(log.contains("progress store", eng::LogLevel::Warning)) << log.all();
    const State found = readState(*store);
    State withPending = mustHave;
    if (pending) {
      ++inFlight;
      expect(withPending, *pending);
    }
    if (found == mustHave) {
      model = found;
    } else if (pending && found == withPending) {
      ++landedInFlight;
      model = found;
    } else {
      ++halfApplied;
      ADD_FAILURE() << "found      " << found.text() << "\nacknowledged " << mustHave.text()
                    << (pending ? "\nor with the one in flight " + withPending.text() : "");
      model = found;
    }
  }
  EXPECT_EQ(halfApplied, 0);
  std::printf(
      "[          ] %d kills, %d rewards acknowledged and checked, %d in flight at the kill "
      "(%d of them landed), %d half-applied; final %s\n",
      rounds, acknowledged, inFlight, landedInFlight, halfApplied, model.text().c_str());
}

}  // namespace
}  // namespace douse
