#pragma once
// The base of the engine's services, for headers that declare one: they need neither the
// engine's definition nor what it includes.

namespace eng {

class Engine;

/// A subsystem created on first use by Engine::service<T>() and destroyed with the engine.
class EngineService {
 public:
  virtual ~EngineService() = default;
};

}  // namespace eng
