#include "platform/app/window.h"

#include <SDL.h>

#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

namespace eng {

std::unique_ptr<Window> Window::open(const std::string& title, Vec2 gameSize) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::error("cannot start the video system: ", SDL_GetError());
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
  std::unique_ptr<Window> win(new Window());
  win->gameSize_ = gameSize;
  win->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!win->window_) {
    Log::error("cannot open the window: ", SDL_GetError());
    return nullptr;
  }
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
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

bool Window::pollEvents() {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  Vec2 win{static_cast<float>(ww), static_cast<float>(wh)};
  auto toScreen = [&](int x, int y) {
    return windowToScreen({static_cast<float>(x), static_cast<float>(y)}, gameSize_, win);
  };
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      // Touch arrives as synthesised mouse events: the primary pointer.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) Input::injectPointerDown(toScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) Input::injectPointerUp(toScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION: Input::injectPointerMove(toScreen(e.motion.x, e.motion.y)); break;
      case SDL_KEYDOWN:
        if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                              e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)) {
          Input::injectBack();
        }
        break;
      default: break;
    }
  }
  return open;
}

void Window::present() { SDL_RenderPresent(renderer_); }

}  // namespace eng
