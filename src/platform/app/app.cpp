/*
 * Takes the process from its command line to its exit code. App::main answers help, version,
 * benchmarks and game commands without making an App; otherwise init() prepares paths, log, store,
 * screen, engine, window, script and first scene in that order, and frame() is called until it
 * returns false. On the desktop a loop in main drives the frames, in a web build the browser does.
 * Before frame() returns false it calls finish(), which saves the requested screenshot and may
 * turn exit code 0 into 1.
 */
#include "platform/app/app.h"

#include <SDL.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdio>
#include <ctime>
#include <iostream>

#include "platform/app/bench.h"
#include "platform/app/browser_page.h"
#include "platform/app/script.h"
#include "platform/app/window.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/base/version.h"
#include "platform/data/paths.h"
#include "platform/data/prefs_store.h"
#include "platform/engine.h"
#include "platform/net/http.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace eng {

// Returns 2 for a command line that cannot be used and 1 when init() fails. The whole line is
// parsed first, so an unknown option next to --help still gives 2.
int App::main(int argc, char** argv, const GameConfig& game) {
  Options options;
  try {
    options = parseOptions(argc, argv, game);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", game.binary.c_str(), e.what(),
                 game.binary.c_str());
    return 2;
  }
  if (options.help) {
    std::cout << helpText(game);
    return 0;
  }
  if (options.version) {
    std::cout << game.binary << " " << kVersion << "\n";
    return 0;
  }
#ifndef __EMSCRIPTEN__
  // Benchmarks and commands are developers' tools: a web page has neither.
  if (!options.bench.empty()) {
    const BenchInfo* b = findBench(options.bench);
    if (!b) {
      std::fprintf(stderr, "%s: no benchmark \"%s\" (see --help)\n", game.binary.c_str(),
                   options.bench.c_str());
      return 2;
    }
    Log::setStderrLevel(LogLevel::Warning);
    if (!options.assetsDir.empty()) Paths::setAssetsDir(options.assetsDir);
    std::error_code ec;
    // The process id keeps two runs at the same time out of each other's folder; whatever an
    // earlier process with the same id left there is deleted first.
    auto scratch =
        std::filesystem::temp_directory_path() / ("douse-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(scratch, ec);
    std::filesystem::create_directories(scratch, ec);
    // By default the data folder lies inside the scratch folder, so a benchmark leaves the
    // player's progress alone and its data is deleted at the end.
    if (options.dataDir.empty())
      Paths::setDataDir(scratch / "data");
    else
      Paths::setDataDir(options.dataDir);
    BenchContext ctx{std::cout, scratch, options.benchArgs};
    int rc = runBench(*b, ctx);
    std::filesystem::remove_all(scratch, ec);
    return rc;
  }
  if (const GameCommand* c = findCommand(game, options.command)) {
    // Runs before any window would open; a command makes its own engines as it needs them.
    Log::setStderrLevel(options.logLevelGiven ? options.logLevel : LogLevel::Error);
    if (!options.assetsDir.empty()) Paths::setAssetsDir(options.assetsDir);
    if (!options.dataDir.empty()) Paths::setDataDir(options.dataDir);
    // Stored before the command runs, so that it can ask hasGameFlag() and gameFlagValue().
    setGameFlags(options.gameFlags, options.gameFlagValues);
    return c->run(options.commandArgs);
  }
#endif
#ifdef __EMSCRIPTEN__
  // The browser calls each frame (at its display's rate); the program lives on after main
  // returns.
  auto* page = new App(options, game);
  if (!page->init()) return 1;
  // The first 0 leaves the frame rate to the browser; the second makes this call return instead of
  // simulating an endless loop. That is why the App is on the heap: a local one would be destroyed
  // as main returns.
  emscripten_set_main_loop_arg(
      [](void* app) {
        if (!static_cast<App*>(app)->frame()) emscripten_cancel_main_loop();
      },
      page, 0, 0);
  return 0;
#else
  App app(options, game);
  if (!app.init()) return 1;
  while (app.frame()) {
  }
  return app.exitCode();
#endif
}

App::App(Options options, GameConfig game) : options_(std::move(options)), game_(std::move(game)) {}

// Left to themselves the members would go in reverse order of declaration, the window before the
// engine. The engine has to go first, as its renderer was given the window's. The store and the
// log file outlast all three, so teardown can still use them.
App::~App() {
  script_.reset();
  engine_.reset();
  window_.reset();
  PrefsStore::setShared(nullptr);
  Log::closeFile();
}

// May fail with only part of the set-up done; the destructor copes with that, since resetting an
// empty pointer does nothing.
bool App::init() {
  Log::setStderrLevel(options_.logLevel);
#ifdef __EMSCRIPTEN__
  if (options_.dataDir.empty()) options_.dataDir = browser::dataDir();
  const auto logFile = browser::logFile();
#endif
  // Both folders must be set before dataDir() is read below, because the log and the store are
  // placed by it.
  if (!options_.dataDir.empty()) Paths::setDataDir(options_.dataDir);
  if (!options_.assetsDir.empty()) Paths::setAssetsDir(options_.assetsDir);
  const auto& data = Paths::dataDir();
#ifndef __EMSCRIPTEN__
  const auto logFile = data / "douse.log";
#endif
  if (!Log::openFile(logFile)) Log::warning("cannot write the log file ", logFile.string());
  Log::info(game_.title, " ", kVersion, ", data folder ", data.string(), ", assets ",
            Paths::assetsDir().string());
  auto store = PrefsStore::open(data / "progress.db");
#ifdef __EMSCRIPTEN__
  // Set before the store is moved into its shared place, after which `store` is empty.
  store->onCommitted = browser::persistData;
#endif
  PrefsStore::setShared(std::move(store));

  // Gives the screen a size before the engine and onStart run; fitToWindow() adjusts it further
  // down, once the window's shape is known.
  Screen::setReferenceSize(game_.width, game_.height);
  Screen::setSize(game_.width, game_.height);
  if (options_.hasSafeArea) {
    Screen::setSafeInsets(options_.safeArea[0], options_.safeArea[1], options_.safeArea[2],
                          options_.safeArea[3]);
  }
  // Headless runs never open a sound device; what would play is still counted. Their clock
  // is virtual, so a frame waits for the answers of requests in flight.
  if (options_.headless) {
    Audio::setSilent(true);
    Http::setAwaitAnswers(true);
  }
  setGameFlags(options_.gameFlags, options_.gameFlagValues);
  engine_ = std::make_unique<Engine>();
  // Runs with the engine made and the game flags set, but before there is a window, a script or a
  // scene.
  if (game_.onStart) game_.onStart();
  Renderer& renderer = Renderer::get();
  if (options_.headless) {
    // A headless run draws a window of --window's size (else the reference's), the
    // screen widened to its shape as a real window would be.
    int w = options_.windowWidth > 0 ? options_.windowWidth : game_.width;
    int h = options_.windowHeight > 0 ? options_.windowHeight : game_.height;
    if (!renderer.useHeadless(w, h)) return false;
    Screen::fitToWindow({static_cast<float>(w), static_cast<float>(h)});
  } else {
    // A game without an icon passes an empty string; joining its empty name to the assets folder
    // would pass the folder itself.
    window_ = Window::open(
        game_.title, Screen::size(),
        WindowOptions{
            options_.windowWidth, options_.windowHeight, options_.fullscreen,
            game_.icon.empty() ? std::string() : (Paths::assetsDir() / game_.icon).string()});
    if (!window_) return false;  // Window::open said why
    renderer.useWindow(window_->renderer());
    Screen::fitToWindow(window_->drawableSize());
    window_->onScreenshotKey = [] {
      std::time_t now = std::time(nullptr);
      char stamp[32];
      std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
      std::string error;
      if (!Renderer::get().saveScreenshot(
              Paths::dataDir() / ("screenshot-" + std::string(stamp) + ".png"), error)) {
        Log::error(error);
      }
    };
  }
  ScriptRunner::setScreenshotHandler([](const std::filesystem::path& file, std::string& error) {
    return Renderer::get().saveScreenshot(file, error);
  });
  // The script is attached before the first scene loads. A script that cannot be read ends the run
  // here.
  if (!options_.script.empty()) {
    try {
      script_ = std::make_unique<ScriptRunner>(options_.script);
    } catch (const DataError& e) {
      Log::error("script not loaded: ", e.what());
      return false;
    }
    script_->attach(*engine_);
  }
  std::string first = options_.scene.empty() ? game_.firstScene : options_.scene;
  if (!SceneManager::loadScene(first)) return false;
  engine_->world().endFrame();  // the first scene is in place before the first frame
  // Taken last, so the time spent loading does not count in the first frame's dt.
  last_ = std::chrono::steady_clock::now();
  return true;
}

bool App::frame() {
  // Negative means no limit. With --frames 3 the calls that find framesRun_ at 0, 1 and 2 each run
  // a frame and the fourth ends the run; --frames 0 ends it before any step.
  if (options_.frames >= 0 && framesRun_ >= options_.frames) {
    finish();
    return false;
  }
  // Headless runs keep this fixed step, so 60 frames hand the engine one second however fast they
  // run. With a window it is replaced by the measured time.
  double dt = 1.0 / 60.0;
  if (window_) {
    if (!window_->pollEvents()) {
      finish();
      return false;
    }
    auto now = std::chrono::steady_clock::now();
    dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
  }
  if (window_) Screen::fitToWindow(window_->drawableSize());  // the window may have been resized
#ifdef __EMSCRIPTEN__
  if (window_ && !options_.hasSafeArea) browser::applySafeArea();
#endif
  engine_->step(dt);
  if (window_) {
    window_->present();
#ifdef __EMSCRIPTEN__
    browser::frameShown();
#else
    // Without vsync (the software renderer has none) sleep out the rest of the frame.
    int fps = engine_->targetFrameRate();
    if (fps > 0) {
      // last_ is when this frame began. At 60 fps a frame may take 16666 microseconds; one that
      // took 10 ms leaves 6.666 ms, cut to a sleep of 6 ms.
      auto due = last_ + std::chrono::microseconds(1000000 / fps);
      auto now = std::chrono::steady_clock::now();
      if (now < due)
        SDL_Delay(static_cast<Uint32>(
            std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count()));
    }
#endif
  }
  ++framesRun_;
  if (engine_->quitRequested()) {
    // Copied before finish(), which changes the code only while it is 0.
    exitCode_ = engine_->exitCode();
    finish();
    return false;
  }
  return true;
}

void App::finish() {
  // Makes a second call harmless: the screenshot is saved once.
  if (finished_) return;
  finished_ = true;
  if (!options_.screenshot.empty()) {
    std::string error;
    if (!Renderer::get().saveScreenshot(options_.screenshot, error)) {
      Log::error("screenshot not saved: ", error);
      // A failure already recorded is kept: 3 stays 3, 0 becomes 1.
      if (exitCode_ == 0) exitCode_ = 1;
    }
  }
}

int App::exitCode() const {
  return exitCode_;
}

}  // namespace eng
