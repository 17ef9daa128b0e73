#pragma once
// Scripted input for end-to-end tests and demos (--script FILE): JSON lines of timed steps,
// played one after the other at the start of each frame. A failed assertion, a step that
// times out or an error-level log line ends the run with exit code 1 and a message naming
// the file, line and step; the end of the script ends the run with 0. Steps are listed in
// `douse --help`.
//
// An error line counts against the step that last ran when it was logged: the step in
// progress or, between steps, the one that just ended (so an error a tap causes counts
// against the tap). A step with "allow_errors": true lets them pass.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/math.h"
#include "platform/data/json.h"

namespace eng {

class Engine;

class ScriptRunner {
 public:
  /// Saves what the window would show now; false with `error` set when it cannot.
  using ScreenshotFn = std::function<bool(const std::filesystem::path& file, std::string& error)>;
  static void setScreenshotHandler(ScreenshotFn fn);

  /// Reads and checks the whole script; throws DataError naming the line of a bad step.
  explicit ScriptRunner(const std::filesystem::path& file);
  ~ScriptRunner();

  /// Starts playing on `engine` (a begin-frame hook).
  void attach(Engine& engine);
  bool finished() const { return current_ >= steps_.size(); }
  size_t stepCount() const { return steps_.size(); }

 private:
  struct Step {
    int line = 0;
    std::string kind;
    std::string text;  // the line as written, for messages
    JsonDocument doc;
  };
  struct LogLine {
    LogLevel level;
    std::string text;
  };
  void tick();
  void endFrame();
  bool runStep(Step& s);  // true when the step is done
  void fail(const Step& s, const std::string& why);
  double now() const;
  bool logHolds(const std::string& text, LogLevel atLeast);

  std::string file_;
  std::vector<Step> steps_;
  size_t current_ = 0;
  int phase_ = 0;
  bool stepBegun_ = false;
  double stepStart_ = 0;
  unsigned long long stepFrames_ = 0;
  Vec2 tapPoint_;
  Engine* engine_ = nullptr;
  int hook_ = 0;
  int endHook_ = 0;
  int sink_ = 0;
  bool failed_ = false;
  bool doneLogged_ = false;
  // Lines logged since attach (any thread may log); errors wait for the end of the frame.
  std::mutex logMutex_;
  std::vector<LogLine> log_;
  std::vector<std::string> newErrors_;
};

}  // namespace eng
