#pragma once
// The program: parses the command line, sets up the data folder, log and progress store,
// opens the window (or runs headless) and drives the frame loop one frame at a time, so
// that a browser build can call frame() once per animation frame.

#include <chrono>
#include <memory>

#include "platform/app/options.h"

namespace eng {

class Engine;
class Window;
class ScriptRunner;

class App {
 public:
  /// The whole program: returns the process exit code.
  static int main(int argc, char** argv, const GameConfig& game);

  App(Options options, GameConfig game);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  /// Prepares the run; false (after logging why) when it cannot start.
  bool init();
  /// Runs one frame; false when the run is over.
  bool frame();
  int exitCode() const;
  Engine& engine() { return *engine_; }

 private:
  void finish();  // end-of-run work (the --screenshot)

  Options options_;
  GameConfig game_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<ScriptRunner> script_;
  long long framesRun_ = 0;
  int exitCode_ = 0;
  bool finished_ = false;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace eng
