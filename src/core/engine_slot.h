#pragma once
// Class-level state that lives in the current engine instead of in a static: every engine
// (each test's, each level the verifier plays) starts with it fresh, and it goes with its
// engine. `Tag` keeps two slots of the same value type apart (the owning class serves).
//
//   eng::Ref<SoundManager>& s = engineSlot<SoundManager, eng::Ref<SoundManager>>();
//   static inline const EngineRef<DialogController> instance;   // instance.get(), instance = this

#include <random>
#include <stdexcept>
#include <string>

#include "platform/app/options.h"
#include "platform/base/object.h"
#include "platform/engine.h"

namespace douse {

namespace detail {
template <class Tag, class T>
struct SlotService : eng::EngineService {
  explicit SlotService(eng::Engine&) {}
  T value{};
};
}  // namespace detail

/// The current engine's value of the slot, value-initialised on first use.
template <class Tag, class T>
T& engineSlot() {
  return eng::Engine::get().service<detail::SlotService<Tag, T>>().value;
}

/// A random source for engineSlot<Tag, RandomSource>(): seeded from the device, or from
/// --seed S when it is given, so that a headless run with it repeats (tools that take the
/// screens rely on that).
struct RandomSource {
  std::mt19937 engine{seed()};
  static unsigned seed() {
    if (eng::hasGameFlag("--seed")) {
      try {
        return static_cast<unsigned>(std::stoul(eng::gameFlagValue("--seed")));
      } catch (const std::exception&) {
      }
    }
    return std::random_device{}();
  }
};

/// A class-level reference to an object of the current engine, with a Ref's reading and
/// assignment. It holds nothing itself: declare it `static inline const`.
template <class T, class Tag = T>
class EngineRef {
 public:
  T* get() const { return ref().get(); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* o) const { return get() == o; }
  operator eng::Ref<T>() const { return ref(); }
  const EngineRef& operator=(T* o) const {
    ref() = o;
    return *this;
  }
  void reset() const { ref().reset(); }

 private:
  static eng::Ref<T>& ref() { return engineSlot<Tag, eng::Ref<T>>(); }
};

}  // namespace douse
