#pragma once
// The game window on SDL2: a resizable, HiDPI-aware window that shows the portrait game
// screen letterboxed, and turns mouse, touch and keys into engine input.

#include <functional>
#include <memory>
#include <string>

#include "platform/base/math.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

struct WindowOptions {
  int width = 0;  // 0: fit the portrait screen into 90% of the display height
  int height = 0;
  bool fullscreen = false;
  std::string icon;  // a square picture file for the title bar and task switcher; "": none
};

class Window {
 public:
  /// What a player is told when no display can show the window.
  static const char* const kNoDisplay;
  /// Opens a window for a game screen of `gameSize` pixels. Null (with one error line) when
  /// no display is available or the window cannot be made.
  static std::unique_ptr<Window> open(const std::string& title, Vec2 gameSize,
                                      const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Handles pending window events; false once the window was closed.
  bool pollEvents();
  /// F11 switches between the window and the whole display.
  void toggleFullscreen();
  bool fullscreen() const;
  /// Called when F12 is pressed.
  std::function<void()> onScreenshotKey;
  /// Shows the frame drawn into the renderer.
  void present();

  SDL_Window* sdlWindow() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  /// Size of the drawable area in pixels.
  Vec2 drawableSize() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  Vec2 gameSize_;
};

}  // namespace eng
