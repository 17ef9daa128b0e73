#pragma once
// Base of every component. The lifecycle hooks are public so that the engine can tell at
// compile time which of them a type overrides (only those are called each frame); game
// code never calls them itself.

#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/base/object.h"
#include "platform/scene/component_type.h"
#include "platform/time/routine.h"
#include "platform/time/scheduler.h"

namespace eng {

class GameObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  const ComponentType& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  /// Enabled, on an object active in the hierarchy, and not being destroyed.
  bool isActiveAndEnabled() const;
  /// Work owned by a component runs while it is active and enabled.
  bool runsOwnedWork() const override { return isActiveAndEnabled(); }

  /// This component as a T (a base or interface of its type), or null; no dynamic_cast
  /// after the first lookup of a T on a type.
  template <class T>
  T* as();

  /// Marks this component for destruction at the end of the frame.
  static void destroy(Component* c);

  // Lifecycle hooks, called by the engine (see game_object.h for the order).
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 protected:
  // Delayed work owned by this component follows the owner rule (time/owner_rule.h): it
  // waits while the component is disabled or its object inactive, unless started with
  // WhileInactive::Run, and is dropped when the component is destroyed. A lambda that
  // captures `this` is therefore safe.

  /// Calls `fn` after `seconds` of scaled (or real) time.
  CallHandle invoke(float seconds, std::function<void()> fn, TimeMode mode = TimeMode::Scaled,
                    WhileInactive whileInactive = WhileInactive::Pause);
  /// Runs a routine owned by this component; it runs at once up to its first wait.
  RoutineHandle startRoutine(Routine routine, WhileInactive whileInactive = WhileInactive::Pause);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

 private:
  friend class GameObject;
  friend class World;
  friend class ComponentType;

  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledNow_ = false;  // onEnable delivered and no onDisable since
  int updateSlot_ = -1;
  int lateUpdateSlot_ = -1;
  int fixedUpdateSlot_ = -1;
};

template <class T>
ComponentType& ComponentType::of() {
  static ComponentType t = [] {
    ComponentType c;
    c.cppName_ = readableTypeName(typeid(T));
    c.callbacks_ = (overrides<T, decltype(&T::update)>() ? kUpdate : 0u) |
                   (overrides<T, decltype(&T::lateUpdate)>() ? kLateUpdate : 0u) |
                   (overrides<T, decltype(&T::fixedUpdate)>() ? kFixedUpdate : 0u);
    return c;
  }();
  return t;
}

template <class T>
T* ComponentType::castTo(Component* c) const {
  const size_t key = static_cast<size_t>(detail::castKey<T>());
  if (key < casts_.size()) {
    const std::ptrdiff_t at = casts_[key];
    if (at == kCastNone) return nullptr;
    if (at != kCastUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + at);
  }
  // Every component of one type record has the same C++ type, so where its T sits is the
  // same for all of them.
  T* t = dynamic_cast<T*>(c);
  if (casts_.size() <= key) casts_.resize(key + 1, kCastUnknown);
  casts_[key] = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kCastNone;
  return t;
}

template <class T>
T* Component::as() {
  if constexpr (std::is_same_v<T, Component>) {
    return this;
  } else {
    return type_ ? type_->castTo<T>(this) : dynamic_cast<T*>(this);
  }
}

template <class T, class M>
constexpr bool ComponentType::overrides() {
  return !std::is_same_v<M, void (Component::*)()>;
}

}  // namespace eng
