// Pointer events: what is under the pointer, which button gets the press, and when a
// click happens.

#include <gtest/gtest.h>

#include "platform/input/screen_locator.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace eng;
using testing_support::Probe;
using ui_testing::kCenter;

namespace {

// Moves, presses and releases a pointer over canvases built in each test, then checks which button
// reacted. Listeners made by note() append their text to the shared log, so one vector comparison
// covers which listeners ran, how often and in what order. overUiAt() has to move the pointer
// first, because the query takes no position and answers for where the pointer is now. Positions
// are offsets from kCenter, and a box reaches half its size to each side of its own position.
class UiEvents : public ui_testing::UiTest {
 protected:
  bool overUiAt(Vec2 p) {
    moveTo(p);
    return EventSystem::isPointerOverUI();
  }
  std::vector<std::string> log;
  std::function<void()> note(std::string s) {
    return [this, s] { log.push_back(s); };
  }
};

TEST_F(UiEvents, PointerOverUiOnlyWhereAGraphicCatchesRays) {
  GameObject* root = canvas();
  Button* play = button("Play", root, {0, 0}, {200, 100});
  // The label spans 60 to 100 above the centre while the button ends at 50, so the probe at 90 can
  // hit only the text.
  auto* label = box("Label", play->gameObject(), {0, 80}, {100, 40})->addComponent<Text>();
  label->text = "Play";
  image("Deco", root, {0, 300}, {200, 100})->raycastTarget = false;
  GameObject* passive = box("Passive", root, {0, -300}, {200, 100});
  // The flag sits on the parent, which has no graphic of its own; the image below it must inherit
  // the block.
  passive->addComponent<CanvasGroup>()->blocksRaycasts = false;
  image("Inside", passive, {0, 0}, {200, 100});
  image("Hidden", root, {250, 0}, {100, 100})->gameObject()->setActive(false);

  struct Case {
    const char* what;
    Vec2 at;
    bool over;
  } cases[] = {
      {"the button", kCenter + Vec2(90, 40), true},
      {"the button's label, outside the button", kCenter + Vec2(0, 90), true},
      {"just past the button's edge", kCenter + Vec2(101, 0), false},
      {"a graphic without raycastTarget", kCenter + Vec2(0, 300), false},
      {"a group without blocksRaycasts", kCenter + Vec2(0, -300), false},
      {"an inactive graphic", kCenter + Vec2(250, 0), false},
  };
  for (const Case& c : cases) EXPECT_EQ(overUiAt(c.at), c.over) << c.what;
}

TEST_F(UiEvents, ListenersRunInOrderAndCanBeRemoved) {
  Button* b = button("B", canvas(), {0, 0}, {200, 100});
  b->addListener(note("first"));
  int second = b->addListener(note("second"));
  b->addListener([] { throw std::runtime_error("broken listener"); });
  // Captured by reference because the fifth listener's id is known only once it has been added,
  // after this lambda exists.
  int removedByFourth = 0;
  b->addListener([&] {
    log.push_back("fourth");
    // Removes a listener that is still waiting its turn in the same click. On the second tap the
    // id is already gone and the call changes nothing.
    b->removeListener(removedByFourth);
  });
  removedByFourth = b->addListener(note("fifth"));
  b->addListener(note("sixth"));
  EXPECT_TRUE(b->removeListener(second));
  // An id works once; removing it again reports false.
  EXPECT_FALSE(b->removeListener(second));
  LogCapture logs;
  tap(kCenter);
  // A throwing listener is logged and the rest still run; one removed meanwhile does not.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "fourth", "sixth"}));
  EXPECT_TRUE(logs.contains("broken listener", LogLevel::Error));
  log.clear();
  tap(kCenter);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "fourth", "sixth"}));
}

TEST_F(UiEvents, AClickIsAPressAndAReleaseOverTheSameButton) {
  GameObject* root = canvas();
  Button* a = button("A", root, {-150, 0}, {200, 100});
  Button* b = button("B", root, {150, 0}, {200, 100});
  a->addListener(note("a"));
  b->addListener(note("b"));
  // A covers -250 to -50 and B covers 50 to 250 across, both only 50 up and down, so a point 400
  // above the centre misses both.
  Vec2 onA = kCenter + Vec2(-150, 0), onB = kCenter + Vec2(150, 0), off = kCenter + Vec2(0, 400);

  press(onA);
  EXPECT_EQ(EventSystem::get().pressedButton(), a);
  EXPECT_TRUE(a->isPressed());
  // Neither button clicks: A lost the release, and B never had the press.
  release(onB);
  press(off);
  release(onA);
  EXPECT_TRUE(log.empty());

  // Leaving and coming back before the release still clicks.
  press(onA);
  // The press still belongs to A while the pointer is away, but isPressed() also needs the pointer
  // over the button, so it turns false here and true again on return.
  moveTo(off);
  EXPECT_FALSE(a->isPressed());
  moveTo(onA);
  EXPECT_TRUE(a->isPressed());
  release(onA);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  EXPECT_FALSE(a->isPressed());
}

TEST_F(UiEvents, NonInteractableButtonsBlockTheWorldButDoNotClick) {
  GameObject* root = canvas();
  Button* own = button("Own", root, {-150, 0}, {200, 100});
  own->interactable = false;
  GameObject* locked = box("Locked", root, {150, 0}, {200, 100});
  // The second way to disable a button: the group on an ancestor switches off the buttons below
  // it, whose own flag stays true.
  locked->addComponent<CanvasGroup>()->interactable = false;
  Button* inGroup = button("InGroup", locked, {0, 0}, {200, 100});
  own->addListener(note("own"));
  inGroup->addListener(note("group"));
  tap(kCenter + Vec2(-150, 0));
  tap(kCenter + Vec2(150, 0));
  // A click from code obeys interactable too, so it must not get past the flag that stopped the
  // taps.
  own->click();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(overUiAt(kCenter + Vec2(-150, 0)));
  EXPECT_EQ(own->gameObject()->getComponent<Image>()->stateTint(), own->disabledTint);
  own->interactable = true;
  tap(kCenter + Vec2(-150, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"own"}));
}

TEST_F(UiEvents, TheTopmostButtonTakesThePress) {
  // Overlay canvases by sorting order, whatever their creation order; overlay over camera
  // canvases; and in one canvas the later sibling, which draws on top.
  GameObject* high = canvas("High", 5);
  GameObject* low = canvas("Low", 0);
  // Its sorting order of 100 is the highest of the three, yet it must stay behind both overlay
  // canvases.
  GameObject* behind = canvas("Behind", 100, RenderMode::ScreenSpaceCamera);
  button("H", high, {0, 0}, {100, 100})->addListener(note("high"));
  button("L", low, {0, 0}, {300, 300})->addListener(note("low"));
  button("C", behind, {0, 0}, {600, 600})->addListener(note("camera"));
  button("L2", low, {100, 0}, {100, 100})->addListener(note("low later sibling"));
  // All but the later sibling overlap at the centre, and the canvas with order 5 wins although it
  // was created first.
  tap(kCenter);
  // At 100 to the right, H has ended at 50, while L and L2 both reach 150; L2 wins as the later
  // sibling.
  tap(kCenter + Vec2(100, 0));
  tap(kCenter + Vec2(-100, 0));
  // At 250 up, L has ended at 150, so the press falls through to the camera canvas, which reaches
  // 300.
  tap(kCenter + Vec2(0, 250));
  EXPECT_EQ(log, (std::vector<std::string>{"high", "low later sibling", "low", "camera"}));
}

TEST_F(UiEvents, HitsFollowRotationAndScaleOfTheTransform) {
  GameObject* root = canvas();
  GameObject* holder = box("Holder", root, {0, 0}, {10, 10});
  holder->transform().setLocalScale({2, 2, 1});
  Button* b = button("Wide", holder, {0, 0}, {100, 20});
  b->addListener(note("hit"));
  b->gameObject()->transform().setLocalRotation(90);  // now 40 wide and 200 tall on screen
  // Inside only because of the turn: the upright rect would reach just 20 up. The next tap, 90 to
  // the right, is the reverse, inside the upright rect but outside the turned one.
  tap(kCenter + Vec2(0, 90));
  tap(kCenter + Vec2(90, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"hit"}));
}

TEST_F(UiEvents, PressFeedbackSquashesAndTintsWithoutTouchingTheTransform) {
  Button* b = button("B", canvas(), {0, 0}, {200, 100});
  Image* img = b->gameObject()->getComponent<Image>();
  press(kCenter);
  EXPECT_EQ(img->stateTint(), b->pressedTint);
  frames(6);  // 0.1 s, past the 70 ms squash
  EXPECT_FLOAT_EQ(b->visualScale(), 0.92f);
  // The squash lives in visualScale() alone, so a scale set on the Transform is not overwritten by
  // a press.
  EXPECT_EQ(b->gameObject()->transform().localScale(), Vec3(1, 1, 1));
  release(kCenter);
  frames(6);
  EXPECT_FLOAT_EQ(b->visualScale(), 1);
  EXPECT_EQ(img->stateTint(), Color::white());
  // A tap quicker than the squash still shows it fully.
  tap(kCenter);
  float least = 1;
  for (int i = 0; i < 6; ++i) {
    frames(1);
    // Keeps the smallest scale over the frames, since the squash springs back and a single reading
    // could miss its lowest point.
    least = std::min(least, b->visualScale());
  }
  EXPECT_FLOAT_EQ(least, 0.92f);
}

TEST_F(UiEvents, ScriptsFindAButtonByItsRectCentre) {
  GameObject* root = canvas();
  GameObject* panel = box("Panel", root, {100, -200}, {400, 400});
  panel->transform().setLocalScale({0.5f, 0.5f, 1});
  Button* b = button("Play", panel, {100, 100}, {80, 40});
  auto& rt = RectTransform::on(b->gameObject());
  rt.pivot = {0, 0};  // the centre is not the pivot
  // The pivot was written directly and no frame runs before the lookup, so the rect is laid out
  // again here.
  rt.resolve();
  std::optional<Vec2> at = locateOnScreen(b->gameObject());
  ASSERT_TRUE(at.has_value());
  // With the pivot in the corner at (100, 100), the 80 x 40 rect has its centre at (140, 120) in
  // the panel. Halved by the panel's scale that is (70, 60), and the panel's own offset makes it
  // (170, -140) from the screen centre.
  EXPECT_EQ(*at, kCenter + Vec2(100, -200) + Vec2(100 + 40, 100 + 20) * 0.5f);
  b->addListener(note("clicked"));
  tap(*at);
  EXPECT_EQ(log, (std::vector<std::string>{"clicked"}));
}

TEST_F(UiEvents, SceneFileCallsRunAfterTheCodeListeners) {
  // The two onClick entries use both accepted forms: an object with target, method and argument,
  // and a short array of target and method.
  assets.write("Scenes/Menu.json", R"({"objects": [
      {"name": "Receiver", "components": {"Probe": {}}},
      {"name": "Canvas", "components": {"Canvas": {}}, "children": [
        {"name": "Play", "components": {"RectTransform": {"sizeDelta": [200, 100]}, "Image": {},
          "Button": {"onClick": [{"target": "Receiver", "method": "setNumber", "arg": 7},
                                 ["Receiver", "ping"]]}}}]}]})");
  ASSERT_TRUE(SceneManager::loadScene("Menu"));
  frames(1);
  // The probe log is shared, so entries made while the scene loaded are dropped before the tap.
  Probe::log().clear();
  Button* b = GameObject::find("Canvas/Play")->getComponent<Button>();
  b->addListener([&] {
    // Records the number at the moment the code listener runs: 0 here and 7 after the tap shows
    // that the scene file's call came later.
    log.push_back(std::to_string(GameObject::find("Receiver")->getComponent<Probe>()->number));
  });
  tap(kCenter);
  EXPECT_EQ(log, (std::vector<std::string>{"0"}));
  EXPECT_EQ(GameObject::find("Receiver")->getComponent<Probe>()->number, 7);
  EXPECT_EQ(testing_support::only(Probe::log(), "ping"),
            (std::vector<std::string>{"ping Receiver"}));
}

TEST_F(UiEvents, ACallToAMethodNoComponentHasFailsTheLoadAtItsPlace) {
  assets.write("Scenes/Menu.json", R"({"objects": [
      {"name": "Receiver", "components": {"Probe": {}}},
      {"name": "Canvas", "components": {"Canvas": {}}, "children": [
        {"name": "Play", "components": {"RectTransform": {}, "Image": {},
          "Button": {"onClick": [["Receiver", "ping"],
                                 {"target": "Receiver", "method": "pingg"}]}}}]}]})");
  try {
    SceneBuilder::buildScene("Menu");
    FAIL() << "a misspelt method loaded";
  } catch (const DataError& e) {
    // The error points at the entry with the misspelt method, on the sixth line of the JSON text,
    // not at the start of the button or the file.
    EXPECT_EQ(e.line(), 6) << e.what();
    EXPECT_NE(e.message().find("no component of \"Receiver\" has a method \"pingg\""),
              std::string::npos)
        << e.what();
    EXPECT_NE(e.message().find("setNumber"), std::string::npos) << "names the methods it has";
  }
  // buildScene() throws for this file, while loadScene() turns the same failure into false.
  EXPECT_FALSE(SceneManager::loadScene("Menu")) << "the running scene stays";
}

}  // namespace
