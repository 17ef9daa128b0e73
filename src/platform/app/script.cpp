/*
 * Plays a script of input, wait and assertion steps against a running engine. The constructor
 * turns each script line into a checked step, and attaching hooks the runner into the start and
 * end of the frame and into the log. The start-of-frame hook runs steps until one has to wait,
 * keeping its place in a few counters that survive between frames. The end-of-frame hook then
 * judges the errors collected by the log sink and asks the engine to quit with 0 or 1. Attaching
 * has to come before any step runs, since the clock and the quit request go through the engine
 * pointer.
 */
#include "platform/app/script.h"

#include <cmath>
#include <fstream>
#include <set>

#include "platform/app/script_probes.h"
#include "platform/base/log.h"
#include "platform/data/prefs_store.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/input/screen_locator.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"

namespace eng {
namespace {

// A function-local static exists from its first use, so the handler can be set before any runner
// is built. All runners share it.
ScriptRunner::ScreenshotFn& screenshotHandler() {
  static ScriptRunner::ScreenshotFn fn;
  return fn;
}

// The size is checked before the elements are read, so [10] or [1, 2, 3] is rejected with a
// message about the point.
Vec2 readPoint(const JsonNode& n) {
  if (!n.isArray() || n.size() != 2) n.fail("expected a point [x, y], found " + n.describe());
  return {n[0].asFloat(), n[1].asFloat()};
}

// A new kind needs an entry here, its key checks in checkStep and a branch in runStep. With only
// the entry it would load unchecked and fail mid-run as an unknown step.
const std::set<std::string> kKinds = {
    "tap",           "drag",         "back",        "wait",        "wait_scene",
    "wait_object",   "assert_scene", "assert_pref", "assert_text", "assert_absent",
    "assert_dialog", "assert_log",   "screenshot",  "log"};

std::optional<LogLevel> levelNamed(const std::string& name) {
  if (name == "debug") return LogLevel::Debug;
  if (name == "info") return LogLevel::Info;
  if (name == "warning") return LogLevel::Warning;
  if (name == "error") return LogLevel::Error;
  return std::nullopt;
}

// Checks the keys of a step so that a typo fails when the script is read, not mid-run.
void checkStep(const JsonNode& root, const std::string& kind) {
  auto need = [&](const char* key) { root.at(key); };
  if (kind == "tap") {
    // Comparing the two presence flags rejects both keys together as well as neither, since either
    // case makes them equal. The wait and assert_text checks work the same way.
    if (root.has("at") == root.has("object")) root.fail("a tap needs either \"at\" or \"object\"");
    if (root.has("at"))
      readPoint(root.at("at"));
    else
      root.at("object").asString();
  } else if (kind == "drag") {
    readPoint(root.at("from"));
    readPoint(root.at("to"));
    // An absent key yields 0.3 and passes, so the inner lookup happens only when the key exists.
    if (root.getFloat("seconds", 0.3f) < 0) root.at("seconds").fail("seconds must not be negative");
  } else if (kind == "wait") {
    if (root.has("seconds") == root.has("frames"))
      root.fail("a wait needs either \"seconds\" or \"frames\"");
    if (root.has("seconds"))
      root.at("seconds").asFloat();
    else
      root.at("frames").asInt();
  } else if (kind == "wait_scene" || kind == "assert_scene") {
    need("scene");
    root.at("scene").asString();
  } else if (kind == "wait_object") {
    root.at("object").asString();
  } else if (kind == "assert_pref") {
    root.at("key").asString();
    const JsonNode& eq = root.at("equals");
    // The type of this value later decides whether the pref is read as a string or as an integer,
    // so no other type may get through.
    if (!eq.isString() && !eq.isInteger()) eq.fail("\"equals\" must be a whole number or a text");
  } else if (kind == "assert_text") {
    root.at("object").asString();
    if (root.has("equals") == root.has("contains"))
      root.fail("an assert_text needs either \"equals\" or \"contains\"");
    (root.has("equals") ? root.at("equals") : root.at("contains")).asString();
  } else if (kind == "assert_absent") {
    root.at("object").asString();
  } else if (kind == "assert_dialog") {
    root.at("kind").asString();
  } else if (kind == "assert_log") {
    root.at("contains").asString();
    if (const JsonNode* l = root.find("level"); l && !levelNamed(l->asString()))
      l->fail("\"level\" must be info, warning or error");
  } else if (kind == "screenshot") {
    root.at("file").asString();
  } else if (kind == "log") {
    root.at("text").asString();
    if (const JsonNode* o = root.find("object")) o->asString();
  }
  // These optional keys are read here just for their type, so that a wrong one is reported at load
  // and not when a timeout or a logged error first needs it.
  if (const JsonNode* t = root.find("timeout")) t->asFloat();
  if (const JsonNode* a = root.find("allow_errors")) a->asBool();
}

}  // namespace

void ScriptRunner::setScreenshotHandler(ScreenshotFn fn) {
  screenshotHandler() = std::move(fn);
}

ScriptRunner::ScriptRunner(const std::filesystem::path& file) : file_(file.string()) {
  std::string text = readTextFile(file);
  int lineNo = 0;
  size_t pos = 0;
  // The bound includes the text's size so that a last line without a newline is still read. For
  // "a\n" (size 2) the passes start at 0 and 2, the second sees an empty line, and pos becomes 3,
  // which ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? text.size() + 1 : end + 1;
    // Counted before blank and comment lines are skipped, so the numbers in messages match the
    // file.
    ++lineNo;
    // Drops the carriage return left by Windows line endings.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    try {
      JsonDocument doc = JsonDocument::parse(line, file_);
      const JsonNode& root = doc.root();
      std::string kind = root.at("do").asString();
      if (!kKinds.count(kind)) root.at("do").fail("unknown step \"" + kind + "\"");
      checkStep(root, kind);
      // The document moves into the step last, because root refers into it and must not be used
      // afterwards.
      steps_.push_back(Step{lineNo, kind, line, std::move(doc)});
    } catch (const DataError& e) {
      // The parser was given a single line and cannot know its place in the file, so the error is
      // thrown again with the real line number.
      throw DataError(file_, lineNo, e.column(), e.message());
    }
  }
}

// The hooks and the sink hold a pointer to this runner, so they must go before it does. An id of 0
// means it was never registered. Once attached, the engine has to outlive the runner.
ScriptRunner::~ScriptRunner() {
  if (sink_) Log::removeSink(sink_);
  if (engine_ && hook_) engine_->removeHook(hook_);
  if (engine_ && endHook_) engine_->removeHook(endHook_);
}

void ScriptRunner::attach(Engine& engine) {
  engine_ = &engine;
  hook_ = engine.addHook(Engine::Phase::BeginFrame, [this] { tick(); });
  endHook_ = engine.addHook(Engine::Phase::EndFrame, [this] { endFrame(); });
  sink_ = Log::addSink([this](LogLevel level, std::string_view line) {
    std::lock_guard<std::mutex> lock(logMutex_);
    log_.push_back({level, std::string(line)});
    if (level == LogLevel::Error && !failed_) newErrors_.emplace_back(line);
  });
  stepStart_ = now();
}

// Searches everything kept since attaching, because log_ is not emptied between steps: a line from
// long before the assertion also counts.
bool ScriptRunner::logHolds(const std::string& text, LogLevel atLeast) {
  std::lock_guard<std::mutex> lock(logMutex_);
  for (const LogLine& l : log_)
    if (l.level >= atLeast && l.text.find(text) != std::string::npos) return true;
  return false;
}

double ScriptRunner::now() const {
  return engine_->time().unscaledTime;
}

// Returns normally, so callers carry on after it. Moving current_ past the end is what tells tick
// to stop, and failed_ keeps endFrame from taking that position for a successful finish.
void ScriptRunner::fail(const Step& s, const std::string& why) {
  {
    std::lock_guard<std::mutex> lock(logMutex_);
    failed_ = true;  // the failure's own line is no further error
    newErrors_.clear();
  }
  // Logged outside the lock, because the sink takes the same non-recursive mutex and would
  // deadlock on this line if called under it.
  Log::error("script ", file_, ":", s.line, ": step ", s.text, " failed: ", why);
  current_ = steps_.size();
  engine_->requestQuit(1);
}

void ScriptRunner::endFrame() {
  std::vector<std::string> errors;
  {
    std::lock_guard<std::mutex> lock(logMutex_);
    if (failed_) return;
    // Swapping empties the shared list, so each error is judged at one frame end only, and those a
    // step allows are dropped for good.
    errors.swap(newErrors_);
  }
  if (!errors.empty() && !steps_.empty()) {
    // Steps only move at the start of a frame: the step that last ran is the one in progress,
    // or the one before a step not begun yet.
    size_t k = std::min(current_, steps_.size() - 1);
    // With current_ at 3 and that step not begun, the error goes to step 2. After the last of 3
    // steps, current_ is also 3 and the result is 2 again.
    if (!stepBegun_ && current_ > 0) k = current_ - 1;
    const Step& s = steps_[k];
    if (!s.doc.root().getBool("allow_errors", false)) {
      fail(s, "an error was logged: " + errors.front() +
                  (errors.size() > 1 ? " (and " + std::to_string(errors.size() - 1) + " more)"
                                     : std::string()));
      return;
    }
  }
  // Comes after the error check so that an error from the last step still fails the run. A quit
  // already requested elsewhere keeps its own exit code. An empty script ends here with 0 on its
  // first frame.
  if (finished() && !engine_->quitRequested()) {
    Log::info("script ", file_, ": all ", steps_.size(), " steps done");
    engine_->requestQuit(0);
  }
}

void ScriptRunner::tick() {
  if (engine_->quitRequested()) return;
  // Instant steps run back to back; a step that waits ends this frame's work.
  while (current_ < steps_.size()) {
    Step& s = steps_[current_];
    if (!stepBegun_) {
      stepBegun_ = true;
      stepStart_ = now();
      stepFrames_ = 0;
    }
    bool done = runStep(s);
    // A step that succeeds has not advanced current_ yet, so only fail can have brought it to the
    // end. Going on would advance past it.
    if (current_ >= steps_.size()) return;  // failed
    // Raised after the step runs, so a step sees 0 on its first frame.
    ++stepFrames_;
    if (!done) return;
    ++current_;
    phase_ = 0;
    stepBegun_ = false;
    // Input of the next step goes to the next frame, so that each press is seen alone.
    if (s.kind == "tap" || s.kind == "drag" || s.kind == "back") return;
  }
  // The run ends at the end of this frame, once the errors it logged are looked at.
}

bool ScriptRunner::runStep(Step& s) {
  const JsonNode& r = s.doc.root();
  double elapsed = now() - stepStart_;
  // Measured from the step's first frame. The default differs by kind, and a script's "timeout"
  // replaces it.
  auto timedOut = [&](float def) { return elapsed > r.getFloat("timeout", def); };

  // Takes at least two frames: the press waits until the target has a screen position, and the
  // release follows on the next frame at the stored point, even if the object has moved meanwhile.
  if (s.kind == "tap") {
    if (phase_ == 0) {
      if (r.has("at")) {
        tapPoint_ = readPoint(r.at("at"));
      } else {
        const std::string& path = r.at("object").asString();
        GameObject* o = GameObject::find(path);
        std::optional<Vec2> p = o ? locateOnScreen(o) : std::nullopt;
        if (!p) {
          if (timedOut(10))
            fail(s, o ? "no screen position for \"" + path + "\""
                      : "no active object \"" + path + "\"");
          return false;
        }
        tapPoint_ = *p;
      }
      Input::injectPointerDown(tapPoint_);
      phase_ = 1;
      return false;
    }
    Input::injectPointerUp(tapPoint_);
    return true;
  }
  if (s.kind == "drag") {
    Vec2 from = readPoint(r.at("from")), to = readPoint(r.at("to"));
    float seconds = r.getFloat("seconds", 0.3f);
    if (phase_ == 0) {
      Input::injectPointerDown(from);
      phase_ = 1;
      return false;
    }
    // The press frame is time zero. With 0.3 seconds, 0.15 elapsed gives t = 0.5, the midpoint. A
    // duration of 0 skips the division and releases on the frame after the press.
    float t = seconds > 0 ? static_cast<float>(elapsed / seconds) : 1.0f;
    if (t < 1) {
      Input::injectPointerMove(Vec2::lerp(from, to, t));
      return false;
    }
    Input::injectPointerMove(to);
    Input::injectPointerUp(to);
    return true;
  }
  if (s.kind == "back") {
    Input::injectBack();
    return true;
  }
  if (s.kind == "wait") {
    phase_ = 1;
    // With "frames": 2 the counter reads 0, 1, then 2, so the step ends two frames after it began.
    // Zero or a negative count ends at once.
    if (r.has("frames"))
      return stepFrames_ >= static_cast<unsigned long long>(std::max(0, r.at("frames").asInt()));
    // The small margin absorbs rounding in summed frame times: ten steps of 0.1 add up to slightly
    // under 1.0 and would otherwise cost an extra frame.
    return elapsed + 1e-9 >= r.at("seconds").asFloat();
  }
  if (s.kind == "wait_scene") {
    phase_ = 1;
    const std::string& scene = r.at("scene").asString();
    // A matching name is not enough while a scene is still pending, so the step keeps waiting. The
    // assert_scene step compares the name alone, once.
    if (SceneManager::activeSceneName() == scene && !engine_->world().hasPendingScene())
      return true;
    if (timedOut(30))
      fail(s, "scene \"" + scene + "\" not loaded (the scene is \"" +
                  SceneManager::activeSceneName() + "\")");
    return false;
  }
  if (s.kind == "wait_object") {
    phase_ = 1;
    const std::string& path = r.at("object").asString();
    if (GameObject::find(path)) return true;
    if (timedOut(10)) fail(s, "no active object \"" + path + "\"");
    return false;
  }
  if (s.kind == "assert_scene") {
    const std::string& scene = r.at("scene").asString();
    if (SceneManager::activeSceneName() != scene) {
      fail(s, "the scene is \"" + SceneManager::activeSceneName() + "\"");
    }
    return true;
  }
  if (s.kind == "assert_pref") {
    const std::string& key = r.at("key").asString();
    const JsonNode& eq = r.at("equals");
    PrefsStore& store = PrefsStore::shared();
    if (!store.hasKey(key)) {
      fail(s, "\"" + key + "\" is not set");
    } else if (eq.isString()) {
      // The fallbacks here and below are values a script would hardly expect. With "" or 0 a
      // fallback could pass for a match.
      std::string v = store.getString(key, "\x01");
      if (v != eq.asString()) fail(s, "\"" + key + "\" is \"" + v + "\"");
    } else {
      int32_t v = store.getInt(key, INT32_MIN);
      if (v != eq.asInt()) fail(s, "\"" + key + "\" is " + std::to_string(v));
    }
    return true;
  }
  if (s.kind == "assert_text") {
    const std::string& path = r.at("object").asString();
    GameObject* o = GameObject::find(path);
    // Null covers both a missing object and one without a Text component, and both give the same
    // message.
    Text* t = o ? o->getComponent<Text>() : nullptr;
    if (!t) {
      fail(s, "no active text at \"" + path + "\"");
    } else if (const JsonNode* eq = r.find("equals")) {
      if (t->text != eq->asString()) fail(s, "the text is \"" + t->text + "\"");
    } else if (t->text.find(r.at("contains").asString()) == std::string::npos) {
      fail(s, "the text is \"" + t->text + "\"");
    }
    return true;
  }
  if (s.kind == "assert_absent") {
    const std::string& path = r.at("object").asString();
    if (GameObject::find(path)) fail(s, "\"" + path + "\" is there");
    return true;
  }
  if (s.kind == "assert_dialog") {
    // The probe reports "" when no dialog shows, so "none" in a script is translated to that
    // before comparing.
    const std::string& kind = r.at("kind").asString();
    ScriptProbes* probes = engine_->findService<ScriptProbes>();
    if (!probes || !probes->topDialog) {
      fail(s, "the game tells no dialog kinds");
    } else if (std::string top = probes->topDialog(); top != (kind == "none" ? "" : kind)) {
      fail(s,
           top.empty() ? std::string("no dialog shows") : "the dialog on top is \"" + top + "\"");
    }
    return true;
  }
  if (s.kind == "assert_log") {
    const std::string& text = r.at("contains").asString();
    LogLevel level = levelNamed(r.getString("level", "info")).value_or(LogLevel::Info);
    if (!logHolds(text, level)) fail(s, "no line of the log holds \"" + text + "\"");
    return true;
  }
  if (s.kind == "screenshot") {
    // Stays as the message when no handler is set, or when the handler fails without giving its
    // own reason.
    std::string error = "screenshots need the renderer";
    auto& fn = screenshotHandler();
    if (!fn || !fn(r.at("file").asString(), error)) fail(s, error);
    return true;
  }
  if (s.kind == "log") {
    if (!r.has("object")) {
      Log::info("script: ", r.at("text").asString());
      return true;
    }
    // Waits for a screen position as a tap does, then logs it rounded to whole numbers: 359.6
    // becomes 360, where a plain cast would give 359.
    const std::string& path = r.at("object").asString();
    GameObject* o = GameObject::find(path);
    std::optional<Vec2> p = o ? locateOnScreen(o) : std::nullopt;
    if (!p) {
      if (timedOut(10))
        fail(s,
             o ? "no screen position for \"" + path + "\"" : "no active object \"" + path + "\"");
      return false;
    }
    Log::info("script: ", r.at("text").asString(), " at ", static_cast<int>(std::lround(p->x)), ",",
              static_cast<int>(std::lround(p->y)));
    return true;
  }
  fail(s, "unknown step");
  return true;
}

}  // namespace eng
