#pragma once
// What a script (--script FILE) may ask of the game beyond the engine's own state. The
// engine knows no dialogs: the game fills these in on the engine it runs on, and a script
// step that needs one the game left empty fails saying so.

#include <functional>
#include <string>

#include "platform/engine_service.h"

namespace eng {

class ScriptProbes : public EngineService {
 public:
  explicit ScriptProbes(Engine&) {}
  /// The kind of the dialog on top, "" when none shows (for "assert_dialog").
  std::function<std::string()> topDialog;
};

}  // namespace eng
