#pragma once
// The game's event bus: one slot per event, each holding an ordered list of listeners of a
// single kind. Components in different scenes and dialogs talk through it instead of
// holding references to each other. An engine service: every engine (each test's, each
// level the verifier plays) starts with an empty bus. Main thread only.
//
//   auto& bus = MessageManager::instance();
//   bus.Subscribe(MessageManager::Event::STARS_UPDATE, funsig<int>(this, &Levels::onStars));
//   bus.Publish(MessageManager::Event::STARS_UPDATE, sectionIndex);

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/base/object.h"
#include "platform/engine.h"

namespace douse {

namespace detail {

// What the bus needs of every listener, whatever its argument and result types.
class ListenerBase {
 public:
  virtual ~ListenerBase() = default;
  /// False for a listener made from a null function, receiver or handler.
  explicit operator bool() const { return set_; }
  /// False once a receiver that is an engine object has been destroyed: components that
  /// forget to unsubscribe are then skipped instead of called through a dangling pointer.
  bool alive() const;
  virtual bool equals(const ListenerBase& other) const = 0;

 protected:
  ListenerBase() = default;
  ListenerBase(const ListenerBase&) = default;
  ListenerBase& operator=(const ListenerBase&) = default;

  template <class T>
  void track(const T* receiver) {
    if constexpr (std::is_base_of_v<eng::Object, T>) {
      tracked_ = true;
      object_ = static_cast<const eng::Object*>(receiver)->id();
    }
  }
  bool sameReceiver(const ListenerBase& o) const {
    return receiver_ == o.receiver_ && tracked_ == o.tracked_ && object_ == o.object_;
  }

  const void* receiver_ = nullptr;  // null for a plain function
  eng::ObjectId object_;            // the receiver's id when it is an engine object
  bool tracked_ = false;
  bool set_ = false;
};

template <class R, class... A>
class Listener : public ListenerBase {
  static_assert(sizeof...(A) <= 5, "listeners take at most five arguments");

 public:
  Listener() = default;
  Listener(R (*fn)(A...)) {
    if (!fn) return;
    handler_ = std::make_shared<const FunctionHandler>(fn);
    set_ = true;
  }
  // C may be a base of T, so that `this` can be bound to an inherited handler.
  template <class T, class C>
  requires std::is_base_of_v<C, T> Listener(T* receiver, R (C::*method)(A...)) {
    bind<C>(receiver, method);
  }
  template <class T, class C>
  requires std::is_base_of_v<C, T> Listener(const T* receiver, R (C::*method)(A...) const) {
    bind<const C>(receiver, method);
  }

  /// Calls the handler; a destroyed engine-object receiver is not called (result R()).
  R operator()(A... args) const {
    if (!set_ || !alive()) return R();
    return handler_->call(receiver_, std::forward<A>(args)...);
  }

  /// Same receiver and same handler; two null listeners are equal.
  bool operator==(const Listener& o) const {
    if (set_ != o.set_) return false;
    return !set_ || (sameReceiver(o) && handler_->same(*o.handler_));
  }
  bool equals(const ListenerBase& other) const override {
    const auto* o = dynamic_cast<const Listener*>(&other);
    return o && *this == *o;
  }

 private:
  struct Handler {
    virtual ~Handler() = default;
    virtual R call(const void* receiver, A... args) const = 0;
    virtual bool same(const Handler& o) const = 0;
  };
  struct FunctionHandler final : Handler {
    explicit FunctionHandler(R (*f)(A...)) : fn(f) {}
    R call(const void*, A... args) const override { return fn(std::forward<A>(args)...); }
    bool same(const Handler& o) const override {
      const auto* p = dynamic_cast<const FunctionHandler*>(&o);
      return p && p->fn == fn;
    }
    R (*fn)(A...);
  };
  template <class C, class M>
  struct MemberHandler final : Handler {
    explicit MemberHandler(M m) : method(m) {}
    R call(const void* receiver, A... args) const override {
      C* self = static_cast<C*>(const_cast<void*>(receiver));
      return (self->*method)(std::forward<A>(args)...);
    }
    bool same(const Handler& o) const override {
      const auto* p = dynamic_cast<const MemberHandler*>(&o);
      return p && p->method == method;
    }
    M method;
  };

  template <class C, class T, class M>
  void bind(T* receiver, M method) {
    if (!receiver || !method) return;
    C* self = receiver;
    receiver_ = static_cast<const void*>(self);
    track(static_cast<const T*>(receiver));
    handler_ = std::make_shared<const MemberHandler<C, M>>(method);
    set_ = true;
  }

  std::shared_ptr<const Handler> handler_;
};

}  // namespace detail

/// A listener without a result taking the arguments A (zero to five).
template <class... A>
class funsig final : public detail::Listener<void, A...> {
 public:
  using detail::Listener<void, A...>::Listener;
};

/// A listener with a result of type R taking the arguments A (zero to five).
template <class R, class... A>
class funsigret final : public detail::Listener<R, A...> {
  static_assert(!std::is_void_v<R>, "a listener without a result is a funsig");

 public:
  using detail::Listener<R, A...>::Listener;
};

template <class... A>
funsig(void (*)(A...)) -> funsig<A...>;
template <class T, class C, class... A>
funsig(T*, void (C::*)(A...)) -> funsig<A...>;
template <class T, class C, class... A>
funsig(const T*, void (C::*)(A...) const) -> funsig<A...>;
template <class R, class... A>
funsigret(R (*)(A...)) -> funsigret<R, A...>;
template <class T, class C, class R, class... A>
funsigret(T*, R (C::*)(A...)) -> funsigret<R, A...>;
template <class T, class C, class R, class... A>
funsigret(const T*, R (C::*)(A...) const) -> funsigret<R, A...>;

class MessageManager : public eng::EngineService {
 public:
  enum class Event : int {
    STARS_UPDATE,  // int: section index
    COIN_UPDATE,
    HINT_UPDATE,
    MAN_CHANGE,
    NEW_LEVEL_PASSED,
    MAN_PROMOTE_COIN_UNLOCK,
    ADS_COINS_TRIPPLE_LOTTERY,  // 6 to 13: rewards of a rewarded video
    ADS_DAILY_REWARD,
    ADS_CHARACTOR_ITEM_VIDEO,
    ADS_LOTTERY,
    ADS_HINT,
    ADS_ADD_COINS,
    ADS_COLLECT_STARS,
    ADS_UNLOCK_SECTION,
    EMPTY,  // never published: "no reward pending"
  };
  static constexpr int EventLength = 15;

  /// A listener or publish whose kind does not match the slot's listeners.
  class TypeError : public std::logic_error {
   public:
    using std::logic_error::logic_error;
  };

  /// The bus of the current engine, made on first use.
  static MessageManager& instance();
  /// A separate, empty bus; the game uses instance().
  MessageManager() = default;
  explicit MessageManager(eng::Engine&) {}
  MessageManager(const MessageManager&) = delete;
  MessageManager& operator=(const MessageManager&) = delete;

  // Subscribe appends (the same listener twice is called twice); Unsubscribe removes every
  // equal entry. A null listener is ignored; an event outside the enumeration throws
  // std::out_of_range; a kind other than the slot's throws TypeError and changes nothing.
  template <class... A>
  void Subscribe(Event signal, const funsig<A...>& listener) {
    if (listener) subscribe(signal, typeid(funsig<A...>), std::make_shared<funsig<A...>>(listener));
  }
  template <class R, class... A>
  void Subscribe(Event signal, const funsigret<R, A...>& listener) {
    if (listener)
      subscribe(signal, typeid(funsigret<R, A...>), std::make_shared<funsigret<R, A...>>(listener));
  }
  template <class... A>
  void Unsubscribe(Event signal, const funsig<A...>& listener) {
    if (listener) unsubscribe(signal, typeid(funsig<A...>), listener);
  }
  template <class R, class... A>
  void Unsubscribe(Event signal, const funsigret<R, A...>& listener) {
    if (listener) unsubscribe(signal, typeid(funsigret<R, A...>), listener);
  }

  /// Calls the slot's listeners in order over the list as it stood when the publish began.
  /// The argument types select the kind (name them, e.g. Publish<const Foo&>, when the
  /// listeners take references). A listener's exception ends the publish and reaches the
  /// caller. An empty slot does nothing.
  template <class... A>
  void Publish(Event signal, A... args) {
    using L = funsig<A...>;
    auto list = snapshot(signal, typeid(L));
    if (!list) return;
    for (const Entry& e : *list) {
      const L& l = static_cast<const L&>(*e.listener);
      if (l.alive()) l(args...);
    }
  }
  /// As Publish for listeners with a result; returns the last called listener's result, or
  /// R() when none was called.
  template <class R, class... A>
  R PublishRet(Event signal, A... args) {
    using L = funsigret<R, A...>;
    R result{};
    auto list = snapshot(signal, typeid(L));
    if (!list) return result;
    for (const Entry& e : *list) {
      const L& l = static_cast<const L&>(*e.listener);
      if (l.alive()) result = l(args...);
    }
    return result;
  }

  /// Empties every slot.
  void Dispose();

 private:
  struct Entry {
    const std::type_info* kind;
    std::shared_ptr<const detail::ListenerBase> listener;
  };
  using List = std::vector<Entry>;

  void subscribe(Event signal, const std::type_info& kind,
                 std::shared_ptr<const detail::ListenerBase> listener);
  void unsubscribe(Event signal, const std::type_info& kind, const detail::ListenerBase& probe);
  /// The slot's list for a publish of `kind`; null when the slot is empty.
  std::shared_ptr<const List> snapshot(Event signal, const std::type_info& kind) const;
  static int index(Event signal);

  // Replaced as a whole on every change, never edited, so a running publish keeps its list.
  std::shared_ptr<const List> slots_[EventLength];
};

}  // namespace douse
