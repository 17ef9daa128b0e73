/*
 * Pins down how a bus with one listener list per event behaves: who is called, in what order, with
 * which argument kinds, and what a publish hands back. Listeners are funsig values, which return
 * nothing, or funsigret values, which return a result; both wrap a receiver with a member
 * function, or a free function. Handlers mostly report by appending to one shared list, which
 * tests compare after a publish and clear between phases. The fixture tests own a bus directly and
 * create no engine, while the last test goes through the bus of the current engine.
 */
#include "core/message_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/object.h"
#include "platform/engine.h"

namespace douse {
namespace {

using Event = MessageManager::Event;

// The numbers are fixed at compile time: EMPTY is the last event at 14, so the length is 14 + 1 =
// 15. An event inserted ahead of a checked one shifts its number and stops the build here.
static_assert(MessageManager::EventLength == 15);
static_assert(static_cast<int>(Event::STARS_UPDATE) == 0);
static_assert(static_cast<int>(Event::NEW_LEVEL_PASSED) == 4);
static_assert(static_cast<int>(Event::ADS_COINS_TRIPPLE_LOTTERY) == 6);
static_assert(static_cast<int>(Event::ADS_UNLOCK_SECTION) == 13);
static_assert(static_cast<int>(Event::EMPTY) == 14);
// std::out_of_range is a logic_error as well, so the tests below name the exact exception to tell
// a wrong kind from a wrong event.
static_assert(std::is_base_of_v<std::logic_error, MessageManager::TypeError>);

// Kept at namespace scope so that free functions and structs local to a test can write to it too.
// It outlives each test, so every user has to clear it first.
std::vector<std::string> calls;

// The name shows in the call list which receiver ran. answer() returns the name's length, so
// receivers can give different results: "a" gives 1 and "longer" gives 6.
struct Receiver {
  std::string name;
  void onEvent() { calls.push_back(name); }
  void onOther() { calls.push_back(name + "/other"); }
  void onInt(int v) { calls.push_back(name + ":" + std::to_string(v)); }
  int answer() const { return static_cast<int>(name.size()); }
};
// Adds nothing of its own, so &DerivedReceiver::onEvent is really a pointer to a member of
// Receiver. The equality table relies on that.
struct DerivedReceiver : Receiver {};

// The argument types are deduced from the handler alone. decltype doesn't evaluate its operand, so
// the null receiver is never used.
static_assert(std::is_same_v<decltype(funsig(static_cast<Receiver*>(nullptr), &Receiver::onInt)),
                             funsig<int>>);
// For funsigret the first template argument is the result type. The handler here is const, which
// deduction has to accept as well.
static_assert(
    std::is_same_v<decltype(funsigret(static_cast<Receiver*>(nullptr), &Receiver::answer)),
                   funsigret<int>>);

void freeHandler() {
  calls.push_back("free");
}
void otherFreeHandler() {
  calls.push_back("free2");
}

class MessageManagerTest : public testing::Test {
 protected:
  // Each test gets a new fixture and with it an empty bus, but the call list is global and would
  // still hold the previous test's entries.
  void SetUp() override { calls.clear(); }
  MessageManager bus;
  Receiver a{"a"}, b{"b"}, c{"c"};
};

TEST_F(MessageManagerTest, EmptySlotPublishesNothingAndPublishRetGivesAValueInitialisedResult) {
  bus.Publish(Event::COIN_UPDATE);
  bus.Publish(Event::COIN_UPDATE, 1, 2.5);  // no listener, so no kind to disagree with
  // With no listener there is no result to pass on, so the caller gets a value-initialised one: 0,
  // false or an empty string.
  EXPECT_EQ(bus.PublishRet<int>(Event::COIN_UPDATE), 0);
  EXPECT_EQ(bus.PublishRet<bool>(Event::COIN_UPDATE, 3), false);
  EXPECT_EQ(bus.PublishRet<std::string>(Event::COIN_UPDATE), "");
  EXPECT_TRUE(calls.empty());
}

TEST_F(MessageManagerTest, ListenersRunInOrderTwiceWhenSubscribedTwiceAndOneUnsubscribeRemovesAll) {
  bus.Subscribe(Event::COIN_UPDATE, funsig<>(&a, &Receiver::onEvent));
  bus.Subscribe(Event::COIN_UPDATE, funsig<>(&b, &Receiver::onEvent));
  bus.Subscribe(Event::COIN_UPDATE, funsig<>(&a, &Receiver::onEvent));
  bus.Publish(Event::COIN_UPDATE);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));

  // Neither another receiver's nor another handler's listener matches.
  bus.Unsubscribe(Event::COIN_UPDATE, funsig<>(&c, &Receiver::onEvent));
  bus.Unsubscribe(Event::COIN_UPDATE, funsig<>(&a, &Receiver::onOther));
  // Right listener, wrong event: the removal must stay within the slot it names.
  bus.Unsubscribe(Event::HINT_UPDATE, funsig<>(&a, &Receiver::onEvent));
  calls.clear();
  bus.Publish(Event::COIN_UPDATE);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));

  // Removal compares listeners by value, so an object built here finds both of a's entries, the
  // first and the third, and leaves only b.
  bus.Unsubscribe(Event::COIN_UPDATE, funsig<>(&a, &Receiver::onEvent));  // made afresh
  calls.clear();
  bus.Publish(Event::COIN_UPDATE);
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(MessageManagerTest, ListenersAreEqualWithTheSameReceiverAndTheSameHandler) {
  DerivedReceiver d;
  // The comparisons run while the table is being built; the loop below only reports them by row
  // name. In the inherited row both sides end up as the same Receiver address with the same
  // Receiver member, although one starts from a derived pointer.
  const struct {
    const char* name;
    bool equal;
    bool actual;
  } cases[] = {
      {"made afresh", true, funsig<>(&a, &Receiver::onEvent) == funsig<>(&a, &Receiver::onEvent)},
      {"other receiver", false,
       funsig<>(&a, &Receiver::onEvent) == funsig<>(&b, &Receiver::onEvent)},
      {"other handler", false,
       funsig<>(&a, &Receiver::onEvent) == funsig<>(&a, &Receiver::onOther)},
      {"same function", true, funsig<>(&freeHandler) == funsig<>(&freeHandler)},
      {"other function", false, funsig<>(&freeHandler) == funsig<>(&otherFreeHandler)},
      {"function vs member", false, funsig<>(&freeHandler) == funsig<>(&a, &Receiver::onEvent)},
      {"inherited handler via base pointer", true,
       funsig<>(&d, &DerivedReceiver::onEvent) ==
           funsig<>(static_cast<Receiver*>(&d), &Receiver::onEvent)},
      {"null vs null", true, funsig<>() == funsig<>(static_cast<void (*)()>(nullptr))},
      {"null vs set", false, funsig<>() == funsig<>(&freeHandler)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.equal) << c.name;
}

TEST_F(MessageManagerTest, ListenerUnsubscribingItselfMidPublishDoesNotStopTheOthers) {
  // Sits between two others on purpose. If a publish walked the live list by index, removing entry
  // 1 would move b from 2 to 1, and the step to 2 would miss it.
  struct SelfRemover {
    MessageManager* bus;
    void onEvent() {
      calls.push_back("self");
      bus->Unsubscribe(Event::MAN_CHANGE, funsig<>(this, &SelfRemover::onEvent));
    }
  } self{&bus};
  bus.Subscribe(Event::MAN_CHANGE, funsig<>(&a, &Receiver::onEvent));
  bus.Subscribe(Event::MAN_CHANGE, funsig<>(&self, &SelfRemover::onEvent));
  bus.Subscribe(Event::MAN_CHANGE, funsig<>(&b, &Receiver::onEvent));

  bus.Publish(Event::MAN_CHANGE);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "self", "b"}));
  calls.clear();
  // The removal does take effect from the next publish on.
  bus.Publish(Event::MAN_CHANGE);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(MessageManagerTest, PublishFromAListenerReachesTheListenersSubscribedAtThatMoment) {
  struct Chain {
    MessageManager* bus;
    Receiver* late;
    int depth = 0;
    void onEvent() {
      calls.push_back("chain" + std::to_string(depth));
      // The old value of depth is tested: 0 on the first call, which goes on, and 1 in the nested
      // call, which returns. Without this guard the handler would publish to itself without end.
      if (depth++ > 0) return;
      bus->Subscribe(Event::NEW_LEVEL_PASSED, funsig<>(late, &Receiver::onEvent));
      bus->Publish(Event::NEW_LEVEL_PASSED);
    }
  } chain{&bus, &c};
  bus.Subscribe(Event::NEW_LEVEL_PASSED, funsig<>(&chain, &Chain::onEvent));
  bus.Subscribe(Event::NEW_LEVEL_PASSED, funsig<>(&a, &Receiver::onEvent));

  // The outer publish starts with chain and a. chain0 adds c and publishes again, which runs
  // chain1, a and c; then the outer one resumes with its remaining a.
  bus.Publish(Event::NEW_LEVEL_PASSED);
  // The inner publish sees c; the outer one keeps the list it started with.
  EXPECT_EQ(calls, (std::vector<std::string>{"chain0", "chain1", "a", "c", "a"}));
}

TEST_F(MessageManagerTest, StarsUpdateCarriesAnIntAndKindMismatchesAreTypeErrors) {
  bus.Subscribe(Event::STARS_UPDATE, funsig<int>(&a, &Receiver::onInt));
  bus.Publish(Event::STARS_UPDATE, 4);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:4"}));

  calls.clear();
  EXPECT_THROW(bus.Publish(Event::STARS_UPDATE), MessageManager::TypeError);
  // Types must match exactly: a long is not converted to the int that the listener takes.
  EXPECT_THROW(bus.Publish(Event::STARS_UPDATE, 4L), MessageManager::TypeError);
  // Whether a result is wanted is part of the kind too, so a matching argument doesn't help here.
  EXPECT_THROW(bus.PublishRet<int>(Event::STARS_UPDATE, 4), MessageManager::TypeError);
  EXPECT_THROW(bus.Subscribe(Event::STARS_UPDATE, funsig<>(&b, &Receiver::onEvent)),
               MessageManager::TypeError);
  EXPECT_THROW(bus.Subscribe(Event::STARS_UPDATE, funsigret<int>(&b, &Receiver::answer)),
               MessageManager::TypeError);
  // The check comes before any call, so no listener ran on the way to these errors.
  EXPECT_TRUE(calls.empty());

  bus.Publish(Event::STARS_UPDATE, 5);  // the failed subscribes left the slot as it was
  EXPECT_EQ(calls, (std::vector<std::string>{"a:5"}));

  // Once empty, a slot takes any kind again.
  bus.Unsubscribe(Event::STARS_UPDATE, funsig<int>(&a, &Receiver::onInt));
  bus.Subscribe(Event::STARS_UPDATE, funsig<>(&b, &Receiver::onEvent));
  calls.clear();
  bus.Publish(Event::STARS_UPDATE);
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(MessageManagerTest, EventsOutsideTheEnumerationAreOutOfRange) {
  // One below the first event, the first number past the last one, and one far outside.
  for (int n : {-1, MessageManager::EventLength, 99}) {
    SCOPED_TRACE(n);
    const auto e = static_cast<Event>(n);
    EXPECT_THROW(bus.Subscribe(e, funsig<>(&a, &Receiver::onEvent)), std::out_of_range);
    // Unsubscribe and Publish quietly do nothing on a valid empty slot, but a bad event number is
    // still an error for them.
    EXPECT_THROW(bus.Unsubscribe(e, funsig<>(&a, &Receiver::onEvent)), std::out_of_range);
    EXPECT_THROW(bus.Publish(e), std::out_of_range);
    EXPECT_THROW(bus.PublishRet<int>(e, 1), std::out_of_range);
  }
}

TEST_F(MessageManagerTest, NullListenersAreIgnored) {
  // Two ways to be null: no function at all, and a real handler with a null receiver.
  bus.Subscribe(Event::HINT_UPDATE, funsig<>());
  bus.Subscribe(Event::HINT_UPDATE, funsig<>(static_cast<Receiver*>(nullptr), &Receiver::onEvent));
  bus.Unsubscribe(Event::HINT_UPDATE, funsig<>());
  // Nothing was added, so the slot is still empty and takes a returning listener.
  bus.Subscribe(Event::HINT_UPDATE, funsigret<int>(&b, &Receiver::answer));
  // The result is the length of "b". Had either null listener been stored, the slot would hold the
  // non-returning kind and the subscribe above would have thrown.
  EXPECT_EQ(bus.PublishRet<int>(Event::HINT_UPDATE), 1);
}

TEST_F(MessageManagerTest, ListenerExceptionReachesThePublisherAndLaterListenersAreSkipped) {
  struct Thrower {
    void onEvent() { throw std::runtime_error("boom"); }
  } thrower;
  bus.Subscribe(Event::ADS_HINT, funsig<>(&a, &Receiver::onEvent));
  bus.Subscribe(Event::ADS_HINT, funsig<>(&thrower, &Thrower::onEvent));
  bus.Subscribe(Event::ADS_HINT, funsig<>(&b, &Receiver::onEvent));
  EXPECT_THROW(bus.Publish(Event::ADS_HINT), std::runtime_error);
  // a ran before the throw and its effect stays; b comes after the thrower and is never reached.
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

int twice(int v) {
  return 2 * v;
}

TEST_F(MessageManagerTest, PublishRetReturnsTheLastListenersResultForEveryArity) {
  Receiver longer{"longer"};
  bus.Subscribe(Event::ADS_LOTTERY, funsigret<int>(&longer, &Receiver::answer));
  bus.Subscribe(Event::ADS_LOTTERY, funsigret<int>(&a, &Receiver::answer));
  // Both listeners run, giving 6 and then 1, and the last result wins.
  EXPECT_EQ(bus.PublishRet<int>(Event::ADS_LOTTERY), 1);

  bus.Subscribe(Event::ADS_ADD_COINS, funsigret<int, int>(&twice));
  EXPECT_EQ(bus.PublishRet<int>(Event::ADS_ADD_COINS, 21), 42);

  struct Five {
    std::string seen;
    // Five different types show that each argument arrives in its own place. std::to_string(1.5)
    // gives "1.500000", so the first three characters are kept.
    void take(int i, double d, std::string s, char ch, bool f) {
      seen = std::to_string(i) + "," + std::to_string(d).substr(0, 3) + "," + s + "," + ch +
             (f ? ",t" : ",f");
    }
    std::string join(int i, double, std::string s, char, bool) const {
      return s + std::to_string(i);
    }
  } five;
  using Args5 = funsig<int, double, std::string, char, bool>;
  bus.Subscribe(Event::ADS_COLLECT_STARS, Args5(&five, &Five::take));
  // The text is passed as std::string to match the listener's type; a bare literal has another
  // type.
  bus.Publish(Event::ADS_COLLECT_STARS, 7, 1.5, std::string("x"), 'q', true);
  EXPECT_EQ(five.seen, "7,1.5,x,q,t");

  using Ret5 = funsigret<std::string, int, double, std::string, char, bool>;
  bus.Subscribe(Event::ADS_UNLOCK_SECTION, Ret5(&five, &Five::join));
  EXPECT_EQ(
      bus.PublishRet<std::string>(Event::ADS_UNLOCK_SECTION, 3, 0.0, std::string("s"), 'c', false),
      "s3");
}

// An engine object as receiver. The bus has to notice when it is destroyed, which the plain
// receivers never put to the test.
struct Component : eng::Object {
  void onEvent() { calls.push_back("component"); }
  int answer() { return 7; }
};

TEST_F(MessageManagerTest, DestroyedEngineObjectsAreSkippedSilently) {
  auto comp = std::make_unique<Component>();
  bus.Subscribe(Event::MAN_PROMOTE_COIN_UNLOCK, funsig<>(comp.get(), &Component::onEvent));
  bus.Subscribe(Event::MAN_PROMOTE_COIN_UNLOCK, funsig<>(&a, &Receiver::onEvent));
  // Uses an event of its own, since a slot holds one kind and the other event already has
  // non-returning listeners.
  bus.Subscribe(Event::ADS_DAILY_REWARD, funsigret<int>(comp.get(), &Component::answer));
  bus.Publish(Event::MAN_PROMOTE_COIN_UNLOCK);
  EXPECT_EQ(bus.PublishRet<int>(Event::ADS_DAILY_REWARD), 7);
  EXPECT_EQ(calls, (std::vector<std::string>{"component", "a"}));

  comp.reset();  // forgot to unsubscribe
  // Another object may well take the freed memory; it must not be taken for the old one.
  auto next = std::make_unique<Component>();
  calls.clear();
  bus.Publish(Event::MAN_PROMOTE_COIN_UNLOCK);
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
  // Its only listener is dead, so the result is value-initialised as for an empty slot. A 7 would
  // mean the new object had been called in place of the old one.
  EXPECT_EQ(bus.PublishRet<int>(Event::ADS_DAILY_REWARD), 0);
}

TEST(MessageManagerInstanceTest, EachEngineHasOneBusOfItsOwnAndDisposeEmptiesEverySlot) {
  // This test has no fixture to clear the list for it.
  calls.clear();
  Receiver r{"r"};
  {
    eng::Engine engine;
    MessageManager& bus = MessageManager::instance();
    EXPECT_EQ(&bus, &MessageManager::instance());
    bus.Subscribe(Event::COIN_UPDATE, funsig<>(&r, &Receiver::onEvent));
    {
      eng::Engine inner;  // a test's or the verifier's engine inside another
      // instance() now finds the inner engine's bus, while r is still subscribed on the outer one.
      MessageManager::instance().Publish(Event::COIN_UPDATE);
      EXPECT_TRUE(calls.empty()) << "a new engine starts with an empty bus";
    }
    // The reference still means the outer engine's bus, whose listener survived the inner engine.
    bus.Publish(Event::COIN_UPDATE);
    EXPECT_EQ(calls, (std::vector<std::string>{"r"}));
    bus.Subscribe(Event::STARS_UPDATE, funsig<int>(&r, &Receiver::onInt));
    bus.Dispose();
    bus.Publish(Event::COIN_UPDATE);
    bus.Publish(Event::STARS_UPDATE);  // no int listener is left to disagree
    // The one entry dates from before Dispose; neither publish after it added another.
    EXPECT_EQ(calls.size(), 1u);
  }
  eng::Engine next;
  MessageManager::instance().Publish(Event::COIN_UPDATE);
  EXPECT_EQ(calls.size(), 1u) << "the next engine's bus is empty";
}

}  // namespace
}  // namespace douse
