// Scroll lists: dragging, staying within the ends, gliding to rest, and drags taking over
// from button presses.

#include <gtest/gtest.h>

#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace eng;
using ui_testing::kCenter;

namespace {

class UiScroll : public ui_testing::UiTest {
 protected:
  // A 400 x 600 viewport at the screen centre over `items` rows of 100.
  ScrollRect* list(int items) {
    GameObject* view = box("View", canvas(), {0, 0}, {400, 600});
    view->addComponent<Image>()->color = Color(0, 0, 0, 0.2f);
    view->addComponent<RectMask>();
    GameObject* content = GameObject::create("Content", view);
    auto& rt = RectTransform::on(content);
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {0, 0};
    content->addComponent<VerticalLayoutGroup>();
    content->addComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < items; ++i) {
      GameObject* row = GameObject::create("Row" + std::to_string(i), content);
      RectTransform::on(row).sizeDelta = {0, 100};
      row->addComponent<Image>();
      row->addComponent<Button>()->addListener([this, i] { clicks.push_back(i); });
    }
    auto* s = view->addComponent<ScrollRect>();
    s->content = &rt;
    frames(1);
    return s;
  }
  // Presses at `from`, moves by `step` per frame for `steps` frames, releases.
  void drag(Vec2 from, Vec2 step, int steps) {
    press(from);
    for (int i = 1; i <= steps; ++i) moveTo(from + step * static_cast<float>(i));
    release(from + step * static_cast<float>(steps));
  }
  float y(ScrollRect* s) { return s->contentPosition().y; }
  std::vector<int> clicks;
};

TEST_F(UiScroll, StaysWithinBothEnds) {
  ScrollRect* s = list(20);  // 2000 tall in 600: 1400 of travel
  s->inertia = false;
  EXPECT_EQ(y(s), 0);
  EXPECT_EQ(s->verticalNormalizedPosition(), 1);
  drag(kCenter, {0, -40}, 5);  // pulling the top down
  EXPECT_EQ(y(s), 0);
  drag(kCenter + Vec2(0, -250), {0, 100}, 5);
  EXPECT_FLOAT_EQ(y(s), 500);
  drag(kCenter + Vec2(0, -280), {0, 200}, 6);  // far past the bottom
  EXPECT_FLOAT_EQ(y(s), 1400);
  EXPECT_FLOAT_EQ(s->verticalNormalizedPosition(), 0);

  struct Case {
    float normalized, expectY;
  } cases[] = {{0.5f, 700}, {1, 0}, {0.25f, 1050}, {-3, 1400}, {4, 0}};
  for (const Case& c : cases) {
    s->setVerticalNormalizedPosition(c.normalized);
    EXPECT_FLOAT_EQ(y(s), c.expectY) << "normalized " << c.normalized;
  }
  s->setContentPosition({0, -100});
  EXPECT_EQ(y(s), 0);
  s->setContentPosition({0, 5000});
  EXPECT_FLOAT_EQ(y(s), 1400);
  s->setContentPosition({0, 333});
  EXPECT_FLOAT_EQ(s->verticalNormalizedPosition(), 1 - 333.0f / 1400);
}

TEST_F(UiScroll, ShortContentStaysAtTheTop) {
  ScrollRect* s = list(3);
  drag(kCenter, {0, 50}, 4);
  frames(30);
  EXPECT_EQ(y(s), 0);
  EXPECT_EQ(s->verticalNormalizedPosition(), 1);
}

TEST_F(UiScroll, ReleasedListGlidesSlowerAndComesToRest) {
  ScrollRect* s = list(40);                    // 3400 of travel
  drag(kCenter + Vec2(0, -250), {0, 25}, 12);  // 1500 px/s upwards
  float released = y(s);
  EXPECT_GT(released, 300);  // dragged 300, and the glide starts in the frame of the release
  EXPECT_GT(s->velocity().y, 800);
  frames(1);
  float firstStep = y(s) - released;
  frames(30);
  float before = y(s);
  frames(1);
  float laterStep = y(s) - before;
  EXPECT_GT(firstStep, 0);
  EXPECT_GT(laterStep, 0);
  EXPECT_LT(laterStep, firstStep);
  seconds(6);
  EXPECT_EQ(s->velocity().y, 0);
  float rest = y(s);
  frames(30);
  EXPECT_EQ(y(s), rest);
  EXPECT_GT(rest, released + 200);
  EXPECT_LE(rest, 3400);

  // Gliding into an end stops there.
  s->setContentPosition({0, 3300});
  drag(kCenter, {0, 20}, 8);
  seconds(2);
  EXPECT_FLOAT_EQ(y(s), 3400);
  EXPECT_EQ(s->velocity().y, 0);
}

TEST_F(UiScroll, DraggingCancelsThePressOfTheRowUnderThePointer) {
  ScrollRect* s = list(20);
  s->inertia = false;
  Vec2 row0 = kCenter + Vec2(0, 250);
  drag(row0, {0, -2}, 2);  // a small slip is still a tap
  EXPECT_EQ(clicks, (std::vector<int>{0}));
  EXPECT_EQ(y(s), 0);
  press(row0 + Vec2(0, -100));
  EXPECT_NE(EventSystem::get().pressedButton(), nullptr);
  moveTo(row0 + Vec2(0, -70));
  EXPECT_EQ(EventSystem::get().pressedButton(), nullptr);
  EXPECT_TRUE(EventSystem::get().isDragging());
  moveTo(row0 + Vec2(0, -100));  // back over the row it pressed
  release(row0 + Vec2(0, -100));
  EXPECT_EQ(clicks, (std::vector<int>{0}));
}

TEST_F(UiScroll, RowsOutsideTheViewportAreNeitherDrawnTargetsNorHit) {
  list(20);
  // Row 7 lies at 0..100 below the viewport's bottom edge: its rect is there, but masked.
  Vec2 belowView = kCenter + Vec2(0, -350);
  moveTo(belowView);
  EXPECT_FALSE(EventSystem::isPointerOverUI());
  tap(belowView);
  EXPECT_TRUE(clicks.empty());
  tap(kCenter + Vec2(0, -250));  // row 5, inside
  EXPECT_EQ(clicks, (std::vector<int>{5}));
}

}  // namespace
