#include <SDL.h>
#include <emscripten.h>

#include "platform/app/browser_page.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/time/time.h"

namespace eng::browser {
namespace {

EM_JS(void, pageSync, (), { Module.douseData.sync(); });
EM_JS(double, pageInset, (int side), { return Module.dousePage.inset(side); });
EM_JS(double, pageCssWidth, (), { return Module.dousePage.cssWidth(); });
EM_JS(void, pageFrameShown, (), { Module.dousePage.frameShown(); });

struct Pause {
  bool hidden = false;
  bool stopped = false;  // the time scale was set to 0 here
  float scale = 1;
};

Pause& pause() {
  static Pause p;
  return p;
}

}  // namespace

std::filesystem::path dataDir() {
  return "/data";
}

std::filesystem::path logFile() {
  return "/tmp/douse.log";
}

void persistData() {
  pageSync();
}

void applySafeArea() {
  double css = pageCssWidth();
  if (css <= 0) return;
  // CSS pixels to game-screen pixels: the screen spans the canvas's width.
  float k = static_cast<float>(Screen::width() / css);
  Screen::setSafeInsets(static_cast<float>(pageInset(0)) * k, static_cast<float>(pageInset(1)) * k,
                        static_cast<float>(pageInset(2)) * k, static_cast<float>(pageInset(3)) * k);
}

void frameShown() {
  pageFrameShown();
}

bool hidden() {
  return pause().hidden;
}

}  // namespace eng::browser

// Called by the page's script.
extern "C" {

/// The tab was hidden (1) or shown again (0). The sound is held by the page's script.
EMSCRIPTEN_KEEPALIVE void douse_page_hidden(int hidden) {
  using namespace eng;
  auto& p = browser::pause();
  if (p.hidden == (hidden != 0)) return;
  p.hidden = hidden != 0;
  if (p.hidden) {
    p.scale = Time::timeScale();
    p.stopped = p.scale != 0;
    if (p.stopped) Time::setTimeScale(0);
    Log::info("page hidden: paused");
  } else {
    // Left alone if the game changed it meanwhile.
    if (p.stopped && Time::timeScale() == 0) Time::setTimeScale(p.scale);
    p.stopped = false;
    Log::info("page shown: resumed");
  }
}

/// The browser's back gesture or button.
EMSCRIPTEN_KEEPALIVE void douse_page_back() {
  eng::Input::injectBack();
}
}
