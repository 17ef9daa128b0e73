#include "game/verifier.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "ads/ads_manager.h"
#include "core/session.h"
#include "game/game.h"
#include "hints/dialog_hint_guide.h"
#include "hints/hint_helper.h"
#include "level/game_controller.h"
#include "level/level_manager.h"
#include "level/level_root.h"
#include "level/man.h"
#include "level/time_limit.h"
#include "mechanisms/click_dismiss.h"
#include "platform/app/options.h"
#include "platform/app/script.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/data/paths.h"
#include "platform/data/prefs_store.h"
#include "platform/data/resources.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/input/screen_locator.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/find.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "ui/dialog_controller.h"

namespace douse {

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Game seconds allowed past the fuse and the result dialog's 1 s delay.
constexpr double kEndMargin = 5;
// Frames allowed beyond the game-time limit: the replay's pauses and a script's own waits.
constexpr long kExtraFrames = 60 * 60;
// The first seconds a first-time player reads the level in: nothing may change by itself
// from when the level has settled as it appears.
constexpr double kSettledSeconds = 0.5;
constexpr double kReadingSeconds = 2;
// How long he may be off the playfield while the level goes on (its end takes a moment).
constexpr double kOffPlayfieldSeconds = 3;

const char* resultName(LevelPlay::Result r) {
  switch (r) {
    case LevelPlay::Result::Won:
      return "won";
    case LevelPlay::Result::Lost:
      return "lost";
    case LevelPlay::Result::NoEnd:
      return "unfinished";
    case LevelPlay::Result::Broken:
      return "broken";
  }
  return "?";
}

std::string fixed(double v, int digits) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(digits) << v;
  return s.str();
}

std::string pixels(eng::Vec2 p) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(0) << "(" << p.x << ", " << p.y << ") px";
  return s.str();
}

/// An empty folder, removed with its contents: in memory where the system has such a folder
/// (a fresh progress store syncs to disk at each write, most of a play's time on a disk),
/// else under the system's temporary folder.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "douse-verify-XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir_ = tmpl;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

/// A fresh progress store in `dir`, as at a first start of the game (the session is fresh
/// with each play's engine); the data folder the caller had comes back at the end.
class FreshStart {
 public:
  explicit FreshStart(const std::filesystem::path& dir) : previousData_(eng::Paths::dataDir()) {
    eng::Paths::setDataDir(dir);
    eng::PrefsStore::setShared(eng::PrefsStore::open(dir / "progress.db"));
  }
  ~FreshStart() {
    eng::PrefsStore::setShared(nullptr);
    eng::Paths::setDataDir(previousData_);
  }

 private:
  std::filesystem::path previousData_;
};

/// Counts the error lines logged while it lives.
class ErrorCount {
 public:
  explicit ErrorCount(LevelPlay& p) : play_(p) {
    sink_ = eng::Log::addSink([this](eng::LogLevel level, std::string_view line) {
      if (level != eng::LogLevel::Error) return;
      if (play_.errorsLogged++ == 0) play_.firstError = std::string(line);
      last_ = std::string(line);
    });
  }
  ~ErrorCount() { eng::Log::removeSink(sink_); }
  const std::string& last() const { return last_; }

 private:
  LevelPlay& play_;
  std::string last_;
  int sink_ = 0;
};

/// The catalogue and the session belong to an engine: outside a play, a short-lived one.
template <class F>
auto withEngine(F f) {
  std::optional<eng::Engine> own;
  if (!eng::Engine::exists()) own.emplace();
  return f();
}

/// The section whose hint folder holds the level's hint: as the replay names it.
std::string hintSection(const LevelVerifier::Level& level) {
  return withEngine([&] {
    int section = LevelManager::sectionIndex(), index = LevelManager::levelIndex();
    LevelManager::sectionIndex() = level.section;
    LevelManager::levelIndex() = level.level;
    std::string s = HintHelper::sectionOf(level.scene);
    LevelManager::sectionIndex() = section;
    LevelManager::levelIndex() = index;
    return s;
  });
}

/// Taps the part the replay waits for at its screen point, as a player following the hand
/// would; what kept it from being taken, or "".
std::string tapAwaited(HintHelper& h, ClickDismiss* tap) {
  eng::GameObject* target = h.awaited();
  int k = h.nextStep();
  std::string step = "step " + std::to_string(k + 1) + " of " + std::to_string(h.stepCount()) +
                     " (" + target->path() + ")";
  if (!tap) return step + ": the scene has no ClickDismiss to take the tap";
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return step + ": the scene has no main camera";
  eng::Vec3 at = target->transform().position();
  eng::Vec2 screen = cam->worldToScreenPoint(at);
  eng::Vec2 size = eng::Screen::size();
  if (screen.x < 0 || screen.y < 0 || screen.x > size.x || screen.y > size.y)
    return step + ": the part is off the screen, at " + pixels(screen);
  eng::GameObject* hit = ClickDismiss::clickableAt(at.xy());
  if (hit != target) {
    return step + ": the part cannot be hit where it is, at " + pixels(screen) + ": " +
           (hit ? "the tap lands on " + hit->path() : std::string("nothing tappable there"));
  }
  if (eng::Graphic* ui = eng::EventSystem::get().raycast(screen))
    return step + ": the tap at " + pixels(screen) + " lands on the UI (" +
           ui->gameObject()->path() + ")";
  tap->tapAt(screen);
  if (h.nextStep() == k) return step + ": the tap at " + pixels(screen) + " was not taken";
  return "";
}

/// Presses and releases the pointer on a UI control, as a finger would; what kept the press
/// from reaching it, or "".
std::string press(eng::Engine& engine, eng::GameObject* control, const std::string& what) {
  std::optional<eng::Vec2> at = eng::locateOnScreen(control);
  if (!at) return what + " is not on the screen";
  eng::Graphic* hit = eng::EventSystem::get().raycast(*at);
  bool onIt = false;
  for (eng::GameObject* o = hit ? hit->gameObject() : nullptr; o && !onIt; o = o->parent())
    onIt = o == control;
  if (!onIt) {
    return what + " cannot be pressed at " + pixels(*at) + ": " +
           (hit ? "the press lands on " + hit->gameObject()->path()
                : std::string("no control is there"));
  }
  eng::Input::injectPointerDown(*at);
  engine.step(kFrame);
  eng::Input::injectPointerUp(*at);
  engine.step(kFrame);
  return "";
}

/// Asks for the level's hint as a player does, half a second into the level: the HUD's hint
/// button, then (once the offer has opened) the offer's button; then waits for the level to
/// start again with the replay. What went wrong, or "".
std::string askForHint(eng::Engine& engine) {
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) engine.step(kFrame);
  };
  run(30);
  eng::Ref<LevelRoot> level = LevelRoot::current();
  LevelHud* hud = level ? level->hud.get() : nullptr;
  eng::GameObject* button = hud ? hud->hintButton.get() : nullptr;
  if (!button || !button->activeInHierarchy()) return "the level's HUD shows no hint button";
  std::string why = press(engine, button, "the HUD's hint button");
  if (!why.empty()) return why;
  DialogHintGuide* offer = nullptr;
  for (int i = 0; i < 120 && !offer; ++i) {
    if (DialogController* dc = DialogController::instance.get())
      offer = dynamic_cast<DialogHintGuide*>(dc->current.get());
    if (!offer) engine.step(kFrame);
  }
  if (!offer) return "the HUD's hint button did not open the hint offer (hintGuide)";
  run(60);  // it has opened
  eng::GameObject* show = offer->gameObject()->findChild("Panel/Show");
  if (!show) return "the hint offer has no button Panel/Show";
  why = press(engine, show, "the hint offer's button");
  if (!why.empty()) return why;
  for (int i = 0; i < 600; ++i) {
    LevelRoot* now = LevelRoot::current();
    if (!level && now && now->controller) return "";
    engine.step(kFrame);
  }
  return "the hint offer's button did not start the level again";
}

/// Drags the bow as the held drag step shows, over half a second; false once released.
bool dragAwaited(const HintBean& drag, int& frame) {
  constexpr int kFrames = 30;
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return false;
  eng::Vec2 from = cam->worldToScreenPoint({drag.from.x, drag.from.y, 0});
  eng::Vec2 to = cam->worldToScreenPoint({drag.to.x, drag.to.y, 0});
  if (frame == 0) {
    eng::Input::injectPointerDown(from);
  } else if (frame < kFrames) {
    eng::Input::injectPointerMove(eng::Vec2::lerp(from, to, static_cast<float>(frame) / kFrames));
  } else {
    eng::Input::injectPointerMove(to);
    eng::Input::injectPointerUp(to);
    frame = 0;
    return false;
  }
  ++frame;
  return true;
}

bool hasDrag(const HintBeanList& list) {
  for (const HintBean& b : list.hints)
    if (b.drag) return true;
  return false;
}

/// A hint with drags as a script played LevelVerifier::kLateSeconds late: each step at its distance
/// from the one before, a drag taking half a second. The levels' camera shows 7.2 x 12.8 units
/// round the origin on the 720 x 1280 game pixels of a script.
std::string lateScript(const HintBeanList& list) {
  auto px = [](eng::Vec2 w) {
    return "[" + fixed(360 + 100 * w.x, 0) + ", " + fixed(640 + 100 * w.y, 0) + "]";
  };
  std::ostringstream out;
  double before = -LevelVerifier::kLateSeconds;
  for (const HintBean& b : list.hints) {
    out << "{\"do\": \"wait\", \"seconds\": " << fixed(b.time - before, 3) << "}\n";
    before = b.time;
    if (b.drag) {
      out << "{\"do\": \"drag\", \"from\": " << px(b.from) << ", \"to\": " << px(b.to)
          << ", \"seconds\": 0.5}\n";
    } else {
      out << "{\"do\": \"tap\", \"object\": \"" << b.path << "\"}\n";
    }
  }
  out << "{\"do\": \"wait\", \"seconds\": 10}\n";
  return out.str();
}

}  // namespace

// Plays ---------------------------------------------------------------------------------

LevelPlay LevelVerifier::play(const Level& level, Mode mode, const std::string& script,
                              bool* noController, float* threeStar,
                              const std::vector<PlannedTap>& taps) {
  LevelPlay p;
  ScratchFolder dir;
  if (dir.path().empty()) {
    p.result = LevelPlay::Result::Broken;
    p.problems.push_back("no temporary folder for a fresh progress store");
    return p;
  }
  FreshStart fresh(dir.path());
  ErrorCount errors(p);
  eng::Audio::setSilent(true);
  eng::Engine engine;
  LevelManager::sectionIndex() = level.section;
  LevelManager::levelIndex() = level.level;
  // A level with a hint is asked for it from its HUD, once it is on the screen; the first
  // level, which offers none, replays its hint file straight away.
  const bool askHud = mode == Mode::Hint && GameController::offersHint();
  HintHelper::reloadFromHintClick() = mode == Mode::Hint && !askHud;
  startGame();
  std::unique_ptr<eng::ScriptRunner> runner;
  if (mode == Mode::Script) {
    try {
      runner = std::make_unique<eng::ScriptRunner>(script);
    } catch (const eng::DataError& e) {
      p.result = LevelPlay::Result::Broken;
      p.problems.push_back(std::string("the solution script is not read: ") + e.what());
      return p;
    }
    runner->attach(engine);
  }
  if (!eng::SceneManager::loadScene(level.scene)) {
    p.result = LevelPlay::Result::Broken;
    p.problems.push_back("the scene does not build: " + errors.last());
    return p;
  }
  engine.world().endFrame();
  if (askHud && LevelRoot::current() && LevelRoot::current()->controller) {
    if (std::string why = askForHint(engine); !why.empty()) {
      p.result = LevelPlay::Result::Broken;
      p.problems.push_back(why);
      return p;
    }
    p.hintFromHud = true;
  }
  eng::Ref<GameController> controller = eng::findObjectOfType<GameController>(true);
  if (!controller) {
    *noController = true;
    return p;
  }
  TimeLimit* limit = eng::findObjectOfType<TimeLimit>(true);
  if (!limit) {
    p.result = LevelPlay::Result::Broken;
    p.problems.push_back("the scene has no TimeLimit");
    return p;
  }
  *threeStar = limit->Time3;
  const double gameLimit = limit->total() + 0.5 + 1 + kEndMargin;
  const long maxFrames = static_cast<long>(gameLimit * 60) + kExtraFrames;
  eng::Ref<HintHelper> helper = eng::findObjectOfType<HintHelper>(true);
  eng::Ref<ClickDismiss> tap = eng::findObjectOfType<ClickDismiss>(true);
  if (mode == Mode::Hint && !helper) p.problems.push_back("the scene has no HintHelper");
  if (timeFrames) p.frameMs.reserve(static_cast<size_t>(gameLimit * 60));
  std::optional<TapPlayer> player;
  if (mode == Mode::Taps) player.emplace(taps);
  StillWatch still;
  bool stillStarted = mode != Mode::Idle, stillChecked = stillStarted;
  double offSince = -1;

  long frame = 0;
  int dragFrame = 0;  // frames into a drag the replay holds the game for
  for (; frame < maxFrames; ++frame) {
    if (player) player->update(tap.get(), p.problems);
    if (timeFrames) {
      auto a = std::chrono::steady_clock::now();
      engine.step(kFrame);
      auto b = std::chrono::steady_clock::now();
      p.frameMs.push_back(std::chrono::duration<double, std::milli>(b - a).count());
    } else {
      engine.step(kFrame);
    }
    if (runner && engine.quitRequested() && engine.exitCode() != 0) {
      p.result = LevelPlay::Result::Broken;
      p.problems.push_back(errors.last());
      break;
    }
    if (DialogController* dc = DialogController::instance.get()) {
      if (dc->IsDialogShowing(DialogType::win) || dc->IsDialogShowing(DialogType::collectStar)) {
        p.result = LevelPlay::Result::Won;
        p.stars = GameController::starCount();
        break;
      }
      if (dc->IsDialogShowing(DialogType::lose)) {
        p.result = LevelPlay::Result::Lost;
        Man* man = eng::findObjectOfType<Man>(true);
        // Lost with the bomb, or by leaving the playfield for good (the fuse is put out).
        if (!man || (!man->exploded() && Session::get().lossReason != LossReason::FellOut))
          p.problems.push_back("the lose dialog opened but the bomb did not go off");
        break;
      }
    }
    if (!controller && mode == Mode::Taps) {
      p.result = LevelPlay::Result::Lost;  // a dead end its fail detector restarted
      break;
    }
    if (!controller) {
      p.result = LevelPlay::Result::Broken;
      p.problems.push_back("the level left its scene (" + eng::SceneManager::activeSceneName() +
                           " now) before it ended: restarted by its try-again prompt?");
      break;
    }
    const double now = eng::Time::timeSinceLevelLoad();
    if (!stillStarted && now >= kSettledSeconds) {
      still.start();
      stillStarted = true;
    }
    if (!stillChecked && now >= kReadingSeconds) {
      p.stillChanges = still.changes();
      stillChecked = true;
    }
    if (!manOffPlayfield()) {
      offSince = -1;
    } else if (offSince < 0) {
      offSince = now;
    } else if (p.offPlayfieldAt < 0 && now - offSince >= kOffPlayfieldSeconds) {
      p.offPlayfieldAt = offSince;
    }
    if (now > gameLimit) break;
    if (mode == Mode::Hint && helper && helper->holdingForTap() && helper->awaitedDrag()) {
      const int k = helper->nextStep();
      if (!dragAwaited(*helper->awaitedDrag(), dragFrame)) {
        // Released: the release comes into play in the next frame, so look then.
        engine.step(kFrame);
        ++frame;
        if (helper->nextStep() == k) {
          p.result = LevelPlay::Result::Broken;
          p.problems.push_back("step " + std::to_string(k + 1) + " of " +
                               std::to_string(helper->stepCount()) +
                               ": the drag the hand shows does not fire the bow");
          break;
        }
      }
    } else if (mode == Mode::Hint && helper && helper->holdingForTap()) {
      std::string why = helper->awaited() ? tapAwaited(*helper, tap.get())
                                          : "step " + std::to_string(helper->nextStep() + 1) +
                                                ": the part the hand waits for is gone";
      if (!why.empty()) {
        p.result = LevelPlay::Result::Broken;
        p.problems.push_back(why);
        break;
      }
    }
  }
  if (p.result == LevelPlay::Result::NoEnd) {
    Man* man = eng::findObjectOfType<Man>(true);
    std::string state = man && man->saved()      ? "the man was saved but no result dialog opened"
                        : man && man->exploded() ? "the bomb went off but no result dialog opened"
                        : frame >= maxFrames
                            ? "the game stood still for " + std::to_string(maxFrames) + " frames"
                            : "no result within " + fixed(gameLimit, 1) + " game seconds";
    p.problems.push_back(state);
  }
  if (GameController* c = controller.get()) p.seconds = c->timeUsed();
  if (player) p.tapsMade = player->log();
  if (HintHelper* h = helper.get(); h && mode == Mode::Hint) {
    for (const std::string& why : h->problems()) p.problems.push_back(why);
    // A shipped step names its part both ways, so that a reordered scene shows here.
    const std::vector<HintBean>& steps = h->replayFile().hints;
    for (size_t n = 0; n < steps.size(); ++n) {
      if (steps[n].path.empty()) {
        p.problems.push_back(
            HintHelper::hintResource(HintHelper::sectionOf(level.scene), level.scene) +
            ".json: step " + std::to_string(n + 1) + " has no path next to its index");
      }
    }
    if (p.result != LevelPlay::Result::Won && p.result != LevelPlay::Result::Broken &&
        h->nextStep() < static_cast<int>(h->stepCount())) {
      p.problems.push_back("the replay never held the game for step " +
                           std::to_string(h->nextStep() + 1) + " of " +
                           std::to_string(h->stepCount()));
    }
  }
  return p;
}

LevelCheck LevelVerifier::verify(const Level& level) {
  LevelCheck c;
  c.scene = level.scene;
  if (!eng::SceneManager::sceneExists(level.scene)) {
    c.failures.push_back("there is no scene Scenes/" + level.scene);
    return c;
  }
  bool noController = false;
  float threeStar = 0;
  c.idle = play(level, Mode::Idle, "", &noController, &threeStar);
  if (noController) {
    c.skipped = true;
    c.skipReason = "the scene has no GameController (a placeholder level)";
    return c;
  }
  c.played = true;
  c.threeStarSeconds = threeStar;
  switch (c.idle.result) {
    case LevelPlay::Result::Lost:
      break;
    case LevelPlay::Result::Won:
      c.failures.push_back("idle: won with no input");
      break;
    default:
      c.failures.push_back("idle: did not end with the lose dialog");
  }
  for (const std::string& why : c.idle.problems) c.failures.push_back("idle: " + why);

  std::string hint = HintHelper::hintResource(hintSection(level), level.scene);
  std::optional<std::filesystem::path> script = eng::Resources::resolve(hint + ".script.jsonl");
  c.solution = play(level, script ? Mode::Script : Mode::Hint, script ? script->string() : "",
                    &noController, &threeStar);
  const LevelPlay& s = c.solution;
  if (s.result == LevelPlay::Result::Won && s.stars < 3) {
    c.failures.push_back("solution: won with " + std::to_string(s.stars) + " stars after " +
                         fixed(s.seconds, 1) + " s; 3 stars need " + fixed(threeStar, 1) +
                         " s at most");
  } else if (s.result == LevelPlay::Result::Lost) {
    c.failures.push_back("solution: lost");
  } else if (s.result != LevelPlay::Result::Won) {
    c.failures.push_back(std::string("solution: ") + resultName(s.result));
  }
  for (const std::string& why : s.problems) c.failures.push_back("solution: " + why);

  playLate(level, hint, c);
  for (const std::string& why : c.idle.stillChanges)
    c.failures.push_back("readable: " + why + " by itself in the first " +
                         fixed(kReadingSeconds, 0) + " s");
  playRandom(level, c);
  if (!c.withinRandomLimit()) {
    c.notes.push_back("random: " + std::to_string(c.randomWins) + " of " +
                      std::to_string(c.randomRuns) + " random runs won, over the limit of " +
                      fixed(100 * c.randomLimit, 0) + " %; the first, " + c.firstRandomWin);
  }
  for (const LevelPlay* q : {&c.idle, &c.solution, &c.late}) {
    if (q->offPlayfieldAt >= 0) ++c.offPlayfieldRuns;
  }
  if (c.offPlayfieldRuns > 0) {
    c.failures.push_back("playfield: in " + std::to_string(c.offPlayfieldRuns) +
                         " plays he stayed off the playfield for " +
                         fixed(kOffPlayfieldSeconds, 0) + " s while the level went on");
  }
  return c;
}

void LevelVerifier::playLate(const Level& level, const std::string& hint, LevelCheck& c) {
  bool noController = false;
  float threeStar = 0;
  std::optional<std::filesystem::path> script = eng::Resources::resolve(hint + ".script.jsonl");
  if (script) {
    // Every action of the script later by the same amount: a wait before the first.
    ScratchFolder dir;
    std::ifstream in(*script);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::path late = dir.path() / "late.jsonl";
    std::ofstream(late) << "{\"do\": \"wait\", \"seconds\": " << kLateSeconds << "}\n"
                        << text.str();
    c.late = play(level, Mode::Script, late.string(), &noController, &threeStar);
  } else if (std::optional<std::string> text = eng::Resources::readText(hint);
             text && hasDrag(HintBeanList::parse(*text, hint + ".json"))) {
    // A bow level: its steps as a script, each later by the same amount.
    ScratchFolder dir;
    std::filesystem::path late = dir.path() / "late.jsonl";
    std::ofstream(late) << lateScript(HintBeanList::parse(*text, hint + ".json"));
    c.late = play(level, Mode::Script, late.string(), &noController, &threeStar);
  } else {
    if (!text) return;  // the solution has said so
    std::vector<PlannedTap> taps;
    for (const HintBean& b : HintBeanList::parse(*text, hint + ".json").hints) {
      if (b.path.empty()) return;  // the solution has said so
      PlannedTap t;
      t.time = b.time + kLateSeconds;
      t.path = b.path;
      taps.push_back(t);
    }
    c.late = play(level, Mode::Taps, "", &noController, &threeStar, taps);
  }
  if (c.late.result != LevelPlay::Result::Won) {
    std::string why = "late: with each tap " + fixed(kLateSeconds, 1) + " s late it " +
                      (c.late.result == LevelPlay::Result::Lost ? std::string("lost")
                                                                : resultName(c.late.result));
    for (const std::string& p : c.late.problems) why += "; " + p;
    c.notes.push_back(why);
  }
}

void LevelVerifier::playRandom(const Level& level, LevelCheck& c) {
  // From a world's third level on a wrong tap must lose; its last two are the hardest. A
  // scene outside the catalogue has no place in a world, so no limit.
  const bool exempt = !level.catalogued || level.level < 2;
  c.randomLimit = exempt ? 1.0 : level.level >= 8 ? 0.05 : 0.10;
  for (int run = 0; run < runs; ++run) {
    std::vector<PlannedTap> taps = randomTaps(level.scene, seed, run, kRandomHorizon);
    bool noController = false;
    float threeStar = 0;
    LevelPlay p = play(level, Mode::Taps, "", &noController, &threeStar, taps);
    ++c.randomRuns;
    if (p.offPlayfieldAt >= 0) ++c.offPlayfieldRuns;
    if (p.result == LevelPlay::Result::Won) {
      if (c.randomWins++ == 0) {
        std::ostringstream w;
        w << "run " << run << ":";
        for (size_t i = 0; i < p.tapsMade.size(); ++i) w << (i ? ", " : " ") << p.tapsMade[i];
        c.firstRandomWin = w.str();
      }
    } else if (p.result == LevelPlay::Result::Broken) {
      c.failures.push_back("random: run " + std::to_string(run) + " broke: " +
                           (p.problems.empty() ? std::string("?") : p.problems.front()));
    }
  }
}

bool LevelCheck::solved() const {
  // By the hint with 3 stars, and with each of its taps late as a human's come.
  return solution.result == LevelPlay::Result::Won && solution.stars == 3 &&
         late.result == LevelPlay::Result::Won;
}

std::string LevelCheck::line() const {
  std::ostringstream s;
  s << std::left << std::setw(12) << scene;
  if (skipped) {
    s << " skipped: " << skipReason;
    return s.str();
  }
  if (played) {
    s << " idle=" << resultName(idle.result) << " solution=" << resultName(solution.result)
      << " stars=" << solution.stars << " seconds=" << fixed(solution.seconds, 2)
      << (solution.hintFromHud ? " hint=hud" : "") << " late=" << resultName(late.result);
    if (randomRuns > 0) {
      s << " random=" << randomWins << "/" << randomRuns << " ("
        << fixed(100.0 * randomWins / randomRuns, 0) << " %, "
        << (randomLimit >= 1 ? std::string("exempt")
                             : "limit " + fixed(100 * randomLimit, 0) + " %")
        << ")";
    }
    s << " offscreen=" << offPlayfieldRuns;
  }
  if (!failures.empty()) {
    s << " FAILED:";
    for (size_t i = 0; i < failures.size(); ++i) s << (i ? "; " : " ") << failures[i];
  }
  if (!notes.empty()) {
    s << " NOTES:";
    for (size_t i = 0; i < notes.size(); ++i) s << (i ? "; " : " ") << notes[i];
  }
  int errors = idle.errorsLogged + solution.errorsLogged;
  const std::string& first = idle.errorsLogged ? idle.firstError : solution.firstError;
  bool told = false;  // the first error is one of the failures above
  for (const std::string& f : failures)
    if (!first.empty() && f.find(first) != std::string::npos) told = true;
  if (errors > 0 && !told) {
    s << " (" << errors << " error" << (errors == 1 ? "" : "s") << " logged, first: " << first
      << ")";
  }
  return s.str();
}

// The command ---------------------------------------------------------------------------

std::vector<LevelVerifier::Level> LevelVerifier::levels(const std::vector<std::string>& names) {
  std::vector<std::string> sectionNames;
  std::vector<Level> all = withEngine([&] {
    std::vector<Level> out;
    const auto& sections = LevelManager::levelData();
    for (size_t s = 0; s < sections.size(); ++s) {
      sectionNames.push_back(sections[s].name);
      for (size_t l = 0; l < sections[s].sceneName.size(); ++l) {
        int si = static_cast<int>(s), li = static_cast<int>(l);
        out.push_back({LevelManager::sceneNameOf(si, li), si, li, true});
      }
    }
    return out;
  });
  if (names.empty()) return all;
  std::vector<Level> picked;
  for (const std::string& n : names) {
    // A section's name stands for its levels.
    auto section = std::find(sectionNames.begin(), sectionNames.end(), n);
    if (section != sectionNames.end()) {
      for (const Level& a : all)
        if (a.section == section - sectionNames.begin()) picked.push_back(a);
      continue;
    }
    Level lv{n, 0, 0};
    for (const Level& a : all)
      if (a.scene == n) lv = a;
    picked.push_back(lv);
  }
  return picked;
}

int LevelVerifier::run(const std::vector<Level>& levels, std::ostream& out,
                       std::vector<LevelCheck>* checks) {
  int verified = 0, solved = 0, lostIdle = 0, withinLimit = 0, failed = 0, skipped = 0,
      byHudHint = 0;
  for (const Level& level : levels) {
    LevelCheck c = verify(level);
    out << c.line() << "\n" << std::flush;
    if (c.skipped) {
      ++skipped;
    } else {
      ++verified;
      if (c.solved()) {
        ++solved;
        if (c.solution.hintFromHud) ++byHudHint;
      }
      if (c.idle.result == LevelPlay::Result::Lost) ++lostIdle;
      if (c.withinRandomLimit()) ++withinLimit;
      if (!c.passed()) ++failed;
    }
    if (checks) checks->push_back(std::move(c));
  }
  if (skipped > 0)
    out << "skipped " << skipped << " level" << (skipped == 1 ? "" : "s")
        << " without a GameController\n";
  out << "solved by the hint asked for from the HUD: " << byHudHint << " of " << verified << "\n";
  out << "verified " << verified << " levels: " << solved << " solved, " << lostIdle
      << " lost when idle, " << withinLimit << " within the random-tap limit, " << failed
      << " failed\n";
  return failed == 0 && solved == verified && lostIdle == verified ? 0 : 1;
}

int verifyLevelsCommand(const std::vector<std::string>& names) {
  LevelVerifier v;
  for (const char* flag : {"--seed", "--runs"}) {
    std::string text = eng::gameFlagValue(flag);
    if (text.empty()) continue;
    char* end = nullptr;
    long long n = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end || n < 0 || (flag[2] == 'r' && n > 100000)) {
      std::cerr << "douse: " << flag << " needs a whole number of 0 or more, not \"" << text
                << "\"\n";
      return 2;
    }
    if (flag[2] == 's')
      v.seed = static_cast<uint64_t>(n);
    else
      v.runs = static_cast<int>(n);
  }
  // Nothing of the player's data folder is read or written.
  ScratchFolder scratch;
  if (!scratch.path().empty()) eng::Paths::setDataDir(scratch.path());
  return v.run(LevelVerifier::levels(names), std::cout);
}

}  // namespace douse
