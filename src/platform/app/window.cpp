#include "platform/app/window.h"

#include <SDL.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/base/log.h"
#include "platform/data/paths.h"
#include "platform/input/input.h"
#include "platform/render/image_loader.h"
#include "platform/render/screen.h"

namespace eng {

namespace {

#ifndef __EMSCRIPTEN__
// Whether OpenGL is drawn on the CPU (Mesa's llvmpipe or softpipe), judged from a
// throw-away GL context.
bool glIsSoftware() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  // Without an OpenGL window there is nothing to judge, so the driver choice is left to SDL.
  if (!probe) return false;
  bool software = false;
  if (SDL_GLContext ctx = SDL_GL_CreateContext(probe)) {
    using GetString = const unsigned char* (*)(unsigned int);
    // The lookup needs a current context, which SDL_GL_CreateContext has just provided.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int kGlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (name) {
      std::string n(name);
      software = n.find("llvmpipe") != std::string::npos ||
                 n.find("softpipe") != std::string::npos || n.find("Software") != std::string::npos;
      Log::info("OpenGL renderer: ", n);
    }
    SDL_GL_DeleteContext(ctx);
  }
  SDL_DestroyWindow(probe);
  return software;
}

// What the OpenGL answer depends on: the display and the installed libraries (installing
// or updating a driver rewrites the loader's cache).
std::string glFingerprint(const char* videoDriver) {
  std::string f = videoDriver ? videoDriver : "?";
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(var);
    f += std::string(" ") + var + "=" + (v ? v : "");
  }
  struct stat st {};
  if (stat("/etc/ld.so.cache", &st) == 0) f += " libs=" + std::to_string(st.st_mtime);
  return f;
}

// The probe loads the whole OpenGL stack (with Mesa, LLVM: tens of milliseconds and tens
// of megabytes), so its answer is kept in the data folder for the next start.
bool glIsSoftwareRemembered(const char* videoDriver) {
  std::filesystem::path file = Paths::dataDir() / "opengl-probe.txt";
  std::string fingerprint = glFingerprint(videoDriver);
  std::string line;
  if (std::ifstream in(file); in && std::getline(in, line)) {
    if (line == fingerprint + " software") return true;
    if (line == fingerprint + " hardware") return false;
  }
  bool software = glIsSoftware();
  std::ofstream(file) << fingerprint << (software ? " software" : " hardware") << "\n";
  return software;
}

#endif

bool hasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Drivers that draw nowhere a player could see. SDL falls back to them when no display
// answers; they are only taken when asked for by name (SDL_VIDEODRIVER).
bool invisibleDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

// The icon at the size window managers ask for most; a missing file is only a warning.
void setIcon(SDL_Window* window, const std::string& file) {
  constexpr float kIconPixels = 128;
  Vec2 natural = imageNaturalSize(file);
  SurfacePtr icon = natural.x > 0 ? loadImage(file, kIconPixels / natural.x) : nullptr;
  if (!icon) {
    Log::warning("the window has no icon: ", file, " cannot be read");
    return;
  }
  SDL_SetWindowIcon(window, icon.get());
}

}  // namespace

const char* const Window::kNoDisplay = "no display: set DISPLAY, or use --headless";

std::unique_ptr<Window> Window::open(const std::string& title, Vec2 gameSize,
                                     const WindowOptions& options) {
#ifdef __EMSCRIPTEN__
  // The page's canvas is the display; its style sizes it (the viewport) and SDL sizes its
  // pixels at the device's ratio and follows resizes and rotations.
  bool chosen = true;
#else
  // Without a display named in the environment SDL would try Wayland's default socket
  // (printing to stderr) and then settle on an invisible driver; say so at once instead.
  bool chosen = hasEnv("SDL_VIDEODRIVER");
#endif
  if (!chosen && !hasEnv("DISPLAY") && !hasEnv("WAYLAND_DISPLAY")) {
    Log::error(kNoDisplay);
    return nullptr;
  }
  if (!chosen) {
    // Only the displays the environment names, in SDL's own order of preference.
    std::string drivers = hasEnv("DISPLAY") ? "x11" : "";
    if (hasEnv("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::error("cannot start the video system (", SDL_GetError(), "); ", kNoDisplay);
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!chosen && invisibleDriver(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    Log::error("no display answered (SDL fell back to \"", driver, "\"); ", kNoDisplay);
    return nullptr;
  }
  // Fit the portrait screen into 90% of the display height.
  int h = static_cast<int>(gameSize.y), w = static_cast<int>(gameSize.x);
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0) {
    float scale = std::min(1.0f, 0.9f * static_cast<float>(mode.h) / gameSize.y);
    w = static_cast<int>(gameSize.x * scale);
    h = static_cast<int>(gameSize.y * scale);
  }
  if (options.width > 0 && options.height > 0) {
    w = options.width;
    h = options.height;
  }
  // GL drawn by the CPU (llvmpipe, as under Xvfb or on machines without a GPU driver)
  // costs about twice the CPU per frame of SDL's own software renderer for our scenes
  // (measured: 4.4 against 2.2 ms); an SDL_RENDER_DRIVER setting still decides.
#ifndef __EMSCRIPTEN__
  if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER) && glIsSoftwareRemembered(driver)) {
    Log::info("OpenGL runs on the CPU here: using the software renderer");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
#endif
  std::unique_ptr<Window> win(new Window());
  win->gameSize_ = gameSize;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  win->window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!win->window_) {
    Log::error("cannot open the window: ", SDL_GetError());
    return nullptr;
  }
  if (!options.icon.empty()) setIcon(win->window_, options.icon);
  win->renderer_ = SDL_CreateRenderer(win->window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!win->renderer_) win->renderer_ = SDL_CreateRenderer(win->window_, -1, 0);
  if (!win->renderer_) {
    Log::error("cannot create a renderer: ", SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(win->renderer_, &info) == 0) Log::info("renderer: ", info.name);
  return win;
}

Window::~Window() {
  // The renderer goes before the window it draws to; either may be null when open() gave up
  // halfway.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 Window::drawableSize() const {
  int w = 0, h = 0;
  // Output pixels, which on a high-DPI display can outnumber the window units that mouse events
  // use; pollEvents() therefore converts with the window size instead.
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

bool Window::pollEvents() {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  Vec2 win{static_cast<float>(ww), static_cast<float>(wh)};
  auto toScreen = [&](int x, int y) {
    return windowToScreen({static_cast<float>(x), static_cast<float>(y)}, Screen::size(), win);
  };
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      // Touch arrives as synthesised mouse events: the primary pointer.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
          Input::injectPointerDown(toScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
          Input::injectPointerUp(toScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        Input::injectPointerMove(toScreen(e.motion.x, e.motion.y));
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
            e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
          Input::injectBack();
        } else if (e.key.keysym.scancode == SDL_SCANCODE_F12 && onScreenshotKey) {
          onScreenshotKey();
        } else if (e.key.keysym.scancode == SDL_SCANCODE_F11) {
          toggleFullscreen();
        }
        break;
      default:
        break;
    }
  }
  return open;
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::toggleFullscreen() {
  if (SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::warning("cannot switch full screen: ", SDL_GetError());
}

void Window::present() {
  // With a vsync renderer this call can wait for the display, which paces the frame loop.
  SDL_RenderPresent(renderer_);
}

}  // namespace eng
