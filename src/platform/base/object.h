#pragma once
// Identity of engine objects. Every scene object and component has an ObjectId: a slot
// index plus a generation. Ref<T> stores only the id, so once the object is destroyed
// every Ref to it reads as null and nothing dangles.

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace eng {

struct ObjectId {
  uint32_t index = 0;       // slot in the object table; 0 is never used
  uint32_t generation = 0;  // bumped when the slot is freed
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr bool isNull() const { return index == 0; }
  constexpr uint64_t packed() const { return (uint64_t(generation) << 32) | index; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  /// Set once destruction has been requested; the object still works until the frame ends.
  bool isDestroying() const { return destroying_; }
  /// Whether delayed calls, routines and tweens owned by this object run now: while false
  /// they wait (see time/owner_rule.h). Components: enabled and active; scene objects:
  /// active in the hierarchy.
  virtual bool runsOwnedWork() const { return true; }

 protected:
  friend class World;
  friend class GameObject;
  bool destroying_ = false;

 private:
  ObjectId id_;
};

/// The table that maps ids to live objects. Main thread only.
class ObjectTable {
 public:
  static Object* get(ObjectId id);
  static ObjectId add(Object* o);
  static void remove(ObjectId id);
  static size_t liveCount();
};

/// A weak, generation-checked handle. Reads as null once its object is destroyed.
template <class T>
class Ref {
 public:
  constexpr Ref() = default;
  constexpr Ref(std::nullptr_t) {}
  Ref(const T* o) : id_(o ? static_cast<const Object*>(o)->id() : ObjectId{}) {}
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& o) : id_(o.id()) {}

  T* get() const { return static_cast<T*>(ObjectTable::get(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* o) const { return get() == o; }
  ObjectId id() const { return id_; }
  /// True if this handle ever pointed at something (even if that is gone now).
  bool wasSet() const { return !id_.isNull(); }
  void reset() { id_ = {}; }

 private:
  ObjectId id_;
};

}  // namespace eng

template <class T>
struct std::hash<eng::Ref<T>> {
  size_t operator()(const eng::Ref<T>& r) const { return std::hash<uint64_t>()(r.id().packed()); }
};
