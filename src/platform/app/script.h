#pragma once
// Scripted input for end-to-end tests and demos (--script FILE): JSON lines of timed steps,
// played one after the other at the start of each frame. A failed assertion or a step that
// times out ends the run with exit code 1 and a message naming the file, line and step;
// the end of the script ends the run with 0. Steps are listed in `douse --help`.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
  void tick();
  bool runStep(Step& s);  // true when the step is done
  void fail(const Step& s, const std::string& why);
  double now() const;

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
};

}  // namespace eng
