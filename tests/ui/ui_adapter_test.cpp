// A panel that keeps its anchors on the screen's safe area.

#include "ui/ui_adapter.h"

#include <gtest/gtest.h>

#include "platform/render/screen.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "test_support.h"

namespace douse {
namespace {

// Checks that a UIAdapter turns the screen's safe area into the anchors of its RectTransform, both
// when it is added and after the screen changes. The screen's size and insets are static state, so
// a test sets them before panel() builds the adapted object under a fresh canvas, and
// expectAnchors() compares the fractions. The destructor puts back a 720 by 1280 screen without
// insets, so no test leaves its cut-outs to the next.
class SafeArea : public testing_support::EngineTest {
 protected:
  ~SafeArea() override {
    eng::Screen::setSize(720, 1280);
    eng::Screen::setSafeInsets(0, 0, 0, 0);
  }
  UIAdapter* panel(eng::Vec2 offsetMin = {}, eng::Vec2 offsetMax = {}) {
    eng::GameObject* canvas = eng::GameObject::create("Canvas");
    canvas->addComponent<eng::Canvas>();
    eng::GameObject* o = eng::GameObject::create("Safe", canvas);
    auto& rt = eng::RectTransform::on(o);
    rt.setOffsetMin(offsetMin);
    rt.setOffsetMax(offsetMax);
    return o->addComponent<UIAdapter>();
  }
  static void expectAnchors(const UIAdapter* a, eng::Vec2 min, eng::Vec2 max, const char* what) {
    EXPECT_FLOAT_EQ(a->rectTransform->anchorMin.x, min.x) << what;
    EXPECT_FLOAT_EQ(a->rectTransform->anchorMin.y, min.y) << what;
    EXPECT_FLOAT_EQ(a->rectTransform->anchorMax.x, max.x) << what;
    EXPECT_FLOAT_EQ(a->rectTransform->anchorMax.y, max.y) << what;
  }
};

TEST_F(SafeArea, AnchorsAreTheSafeAreaOverTheScreen) {
  struct Case {
    const char* what;
    int w, h;
    float left, top, right, bottom;
    eng::Vec2 min, max;
  } cases[] = {
      {"no cut-outs", 720, 1280, 0, 0, 0, 0, {0, 0}, {1, 1}},
      {"a 100 px notch at the top", 1080, 2340, 0, 100, 0, 0, {0, 0}, {1, 2240.0f / 2340}},
      {"notch and home bar", 720, 1280, 0, 88, 0, 68, {0, 68.0f / 1280}, {1, 1192.0f / 1280}},
      {"landscape, notch on the left",
       2340,
       1080,
       100,
       0,
       0,
       30,
       {100.0f / 2340, 30.0f / 1080},
       {1, 1}},
  };
  // Insets are in pixels, while anchors are fractions counted from the bottom left: 88 off the top
  // of 1280 gives a maximum y of 1192/1280. No frame runs here, so the anchors must be right as
  // soon as the component is added.
  for (const Case& c : cases) {
    eng::Screen::setSize(c.w, c.h);
    eng::Screen::setSafeInsets(c.left, c.top, c.right, c.bottom);
    expectAnchors(panel(), c.min, c.max, c.what);
  }
}

TEST_F(SafeArea, ARotationReanchorsOnTheNextFrameAndKeepsTheOffsets) {
  eng::Screen::setSize(1080, 2340);
  eng::Screen::setSafeInsets(0, 100, 0, 0);
  UIAdapter* a = panel({12, 8}, {-12, -8});
  frames(1);
  eng::Screen::setSize(2340, 1080);
  eng::Screen::setSafeInsets(100, 0, 0, 0);
  expectAnchors(a, {0, 0}, {1, 2240.0f / 2340}, "not before the frame");
  frames(1);
  expectAnchors(a, {100.0f / 2340, 0}, {1, 1}, "after the frame");
  // The left inset of 100 moves x and leaves a width of 2340 - 100 = 2240.
  EXPECT_EQ(a->safeArea, (eng::Rect{100, 0, 2240, 1080}));
  EXPECT_EQ(a->rectTransform->offsetMin(), (eng::Vec2{12, 8}));
  EXPECT_EQ(a->rectTransform->offsetMax(), (eng::Vec2{-12, -8}));
}

}  // namespace
}  // namespace douse
