// The window's keys and mouse, on SDL's offscreen driver (asked for by name, so no display
// is needed): a click is a tap, a drag moves the pointer, Escape is the back key, F12 asks
// for a screenshot and F11 switches full screen and back.

#include <SDL.h>
#include <gtest/gtest.h>
#ifdef DOUSE_SANITIZE
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <string>

#include "platform/app/window.h"
#include "platform/input/input.h"
#include "test_support.h"

namespace {

#ifdef DOUSE_SANITIZE
struct LeakCheckOff {
  LeakCheckOff() { __lsan_disable(); }
  ~LeakCheckOff() { __lsan_enable(); }
};
#else
struct LeakCheckOff {};
#endif

class WindowKeys : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    const char* before = std::getenv("SDL_VIDEODRIVER");
    saved_ = before ? before : "";
    hadDriver_ = before != nullptr;
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    {
      // The system's graphics libraries that SDL loads for the window keep set-up
      // allocations of their own, unfreed when SDL unloads them, where LeakSanitizer can no
      // longer name them: only what is allocated while the window opens is let go.
      [[maybe_unused]] LeakCheckOff off;
      window = eng::Window::open("Douse", {720, 1280}, eng::WindowOptions{360, 640, false, ""});
    }
    if (!window) GTEST_SKIP() << "SDL's offscreen video driver is not available here";
  }
  void TearDown() override {
    window.reset();
    if (hadDriver_)
      ::setenv("SDL_VIDEODRIVER", saved_.c_str(), 1);
    else
      ::unsetenv("SDL_VIDEODRIVER");
  }
  static void key(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.windowID = 0;
    SDL_PushEvent(&e);
  }
  static void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  // Delivers the pushed events and runs the frame that applies them.
  void deliver() {
    ASSERT_TRUE(window->pollEvents());
    frames(1);
  }

  std::unique_ptr<eng::Window> window;

 private:
  std::string saved_;
  bool hadDriver_ = false;
};

TEST_F(WindowKeys, ClicksDragsAndKeysReachTheGame) {
  // The 360x640 window shows the 720x1280 screen at half size, y up.
  mouse(SDL_MOUSEBUTTONDOWN, 90, 480);
  deliver();
  EXPECT_TRUE(eng::Input::pointerDown());
  EXPECT_NEAR(eng::Input::pointerPosition().x, 180, 2);
  EXPECT_NEAR(eng::Input::pointerPosition().y, 320, 2);
  mouse(SDL_MOUSEMOTION, 270, 160);
  deliver();
  EXPECT_TRUE(eng::Input::pointerHeld());
  EXPECT_NEAR(eng::Input::pointerPosition().x, 540, 2);
  EXPECT_NEAR(eng::Input::pointerPosition().y, 960, 2);
  mouse(SDL_MOUSEBUTTONUP, 270, 160);
  deliver();
  EXPECT_TRUE(eng::Input::pointerUp());

  key(SDL_SCANCODE_ESCAPE);
  deliver();
  EXPECT_TRUE(eng::Input::backDown());

  int screenshots = 0;
  window->onScreenshotKey = [&] { ++screenshots; };
  key(SDL_SCANCODE_F12);
  deliver();
  EXPECT_EQ(screenshots, 1);
  EXPECT_FALSE(eng::Input::backDown());

  ASSERT_FALSE(window->fullscreen());
  key(SDL_SCANCODE_F11);
  deliver();
  EXPECT_TRUE(window->fullscreen());
  key(SDL_SCANCODE_F11);
  deliver();
  EXPECT_FALSE(window->fullscreen());
}

}  // namespace
