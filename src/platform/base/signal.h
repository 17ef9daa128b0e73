#pragma once
// A multicast callback: handlers connect and are called in the order they connected, over
// the list as it stood when the call began (a handler may connect or disconnect others, or
// itself, while it runs). A handler may be tied to an engine object and is then skipped
// (and dropped) once that object is gone.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/object.h"

namespace eng {

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  /// Returns an id for disconnect.
  int connect(Handler fn) { return add(std::move(fn), {}, false); }
  /// The handler runs only while `owner` exists.
  int connect(const Object* owner, Handler fn) {
    return add(std::move(fn), owner ? owner->id() : ObjectId{}, owner != nullptr);
  }
  void disconnect(int id) {
    if (id == 0 || !handlers_) return;
    auto next = std::make_shared<List>();
    for (const Entry& e : *handlers_)
      if (e.id != id) next->push_back(e);
    handlers_ = std::move(next);
  }
  void disconnectAll() { handlers_.reset(); }
  size_t count() const { return handlers_ ? handlers_->size() : 0; }
  bool empty() const { return count() == 0; }

  /// Calls every handler; an exception of one ends the call and reaches the caller.
  void operator()(Args... args) const {
    std::shared_ptr<const List> list = handlers_;
    if (!list) return;
    for (const Entry& e : *list) {
      if (e.owned && !ObjectTable::get(e.owner)) continue;
      e.fn(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Handler fn;
    ObjectId owner;
    bool owned;
  };
  using List = std::vector<Entry>;

  int add(Handler fn, ObjectId owner, bool owned) {
    if (!fn) return 0;
    auto next = std::make_shared<List>();
    if (handlers_) {
      for (const Entry& e : *handlers_)
        if (!e.owned || ObjectTable::get(e.owner)) next->push_back(e);
    }
    next->push_back({++nextId_, std::move(fn), owner, owned});
    handlers_ = std::move(next);
    return nextId_;
  }

  std::shared_ptr<const List> handlers_;  // replaced on every change, never edited
  int nextId_ = 0;
};

/// Disconnects from a signal when it goes out of scope.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  template <class... Args>
  ScopedConnection(Signal<Args...>& s, int id) : undo_([&s, id] { s.disconnect(id); }) {}
  ScopedConnection(ScopedConnection&& o) noexcept : undo_(std::move(o.undo_)) { o.undo_ = nullptr; }
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    reset();
    undo_ = std::move(o.undo_);
    o.undo_ = nullptr;
    return *this;
  }
  ~ScopedConnection() { reset(); }
  void reset() {
    if (undo_) undo_();
    undo_ = nullptr;
  }

 private:
  std::function<void()> undo_;
};

}  // namespace eng
