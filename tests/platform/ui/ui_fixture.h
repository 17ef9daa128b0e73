#pragma once
// A running engine with a scratch assets folder (holding the game's font mapping) and
// helpers that build small UI trees in code and drive the pointer.

#include <filesystem>
#include <ostream>

#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/text/font_library.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "test_support.h"

namespace eng {
// Readable values in failure messages.
inline void PrintTo(const Vec2& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{x " << r.x << ", y " << r.y << ", w " << r.width << ", h " << r.height << "}";
}
}  // namespace eng

namespace ui_testing {

class UiTest : public testing_support::EngineTest {
 protected:
  UiTest() {
    std::filesystem::create_directories(assets.dir() / "fonts");
    std::filesystem::copy_file(std::filesystem::path(DOUSE_SOURCE_ASSETS) / "fonts" / "fonts.json",
                               assets.dir() / "fonts" / "fonts.json");
    eng::FontLibrary::get().reset();
  }

  eng::GameObject* canvas(const char* name = "Canvas", int sortingOrder = 0,
                          eng::RenderMode mode = eng::RenderMode::ScreenSpaceOverlay) {
    eng::GameObject* o = eng::GameObject::create(name);
    auto* c = o->addComponent<eng::Canvas>();
    c->sortingOrder = sortingOrder;
    c->renderMode = mode;
    return o;
  }

  /// A child anchored at its parent's centre, its pivot at `center` from there.
  eng::GameObject* box(const char* name, eng::GameObject* parent, eng::Vec2 center,
                       eng::Vec2 size) {
    eng::GameObject* o = eng::GameObject::create(name, parent);
    auto& rt = eng::RectTransform::on(o);
    rt.sizeDelta = size;
    rt.setAnchoredPosition(center);
    return o;
  }

  eng::Image* image(const char* name, eng::GameObject* parent, eng::Vec2 center, eng::Vec2 size,
                    eng::Color color = eng::Color::white()) {
    auto* img = box(name, parent, center, size)->addComponent<eng::Image>();
    img->color = color;
    return img;
  }

  eng::Button* button(const char* name, eng::GameObject* parent, eng::Vec2 center, eng::Vec2 size) {
    eng::Image* img = image(name, parent, center, size);
    return img->gameObject()->addComponent<eng::Button>();
  }

  // Pointer events take effect in the frame after they are injected.
  void press(eng::Vec2 p) {
    eng::Input::injectPointerDown(p);
    frames(1);
  }
  void moveTo(eng::Vec2 p) {
    eng::Input::injectPointerMove(p);
    frames(1);
  }
  void release(eng::Vec2 p) {
    eng::Input::injectPointerUp(p);
    frames(1);
  }
  void tap(eng::Vec2 p) {
    press(p);
    release(p);
  }

  testing_support::TempAssets assets;
};

/// The centre of the screen, where a canvas puts a child at anchoredPosition 0.
inline constexpr eng::Vec2 kCenter{360, 640};

}  // namespace ui_testing
