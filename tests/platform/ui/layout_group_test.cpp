// Layout groups placing children, and a fitted content growing with its items.

#include <gtest/gtest.h>

#include "platform/ui/layout_group.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace eng;

namespace {

// Builds small UI trees, runs a frame so that layout happens, and compares the children's world
// rects with positions worked out by hand. Rects are given by their bottom-left corner with y
// growing upwards, so stacking from the top means decreasing y. Changes to a group's settings or
// children are followed by another frame before rects are read again. The later tests add a
// ContentSizeFitter, which turns a preferred height into the actual height of the rect.
class UiLayoutGroup : public ui_testing::UiTest {
 protected:
  // A 400 x 600 group whose top-left corner is at (100, 900) on the screen.
  GameObject* group() {
    GameObject* g = box("Group", canvas(), {0, 0}, {400, 600});
    // The 720 x 1280 canvas has its centre at (360, 640). Moving the box by (-60, -40) centres it
    // on (300, 600), so it spans x 100..500 and y 300..900.
    RectTransform::on(g).setAnchoredPosition({-60, -40});
    return g;
  }
  GameObject* item(GameObject* parent, Vec2 size) {
    GameObject* o = GameObject::create("Item", parent);
    RectTransform::on(o).sizeDelta = size;
    return o;
  }
  Rect at(GameObject* o) { return RectTransform::on(o).worldRect(); }
};

// Padding reads left, right, top, bottom. The inner width is 400 - 10 - 20 = 370. The first
// child's bottom is 900 - 30 - 40 = 830, the next 830 - 5 - 60 = 765, and the last 765 - 5 - 10 =
// 750.
TEST_F(UiLayoutGroup, VerticalStacksChildrenFromTheTopInsideThePadding) {
  GameObject* g = group();
  auto* v = g->addComponent<VerticalLayoutGroup>();
  v->padding = {10, 20, 30, 0};
  v->spacing = 5;
  GameObject* a = item(g, {50, 40});
  GameObject* b = item(g, {50, 60});
  // Tall enough that counting it would push the next child far below the expected place.
  GameObject* hidden = item(g, {50, 1000});
  hidden->setActive(false);
  GameObject* c = item(g, {50, 10});
  frames(1);
  EXPECT_EQ(at(a), (Rect{110, 830, 370, 40}));  // stretched to the inner width
  EXPECT_EQ(at(b), (Rect{110, 765, 370, 60}));
  EXPECT_EQ(at(c), (Rect{110, 750, 370, 10}));  // the inactive child takes no room
  // Three active children leave two gaps. The width uses 370 because the group has already written
  // that width to the children.
  EXPECT_EQ(v->preferredSize(), Vec2(30 + 370, 30 + 40 + 60 + 10 + 2 * 5));

  // Without expanding, children keep their width (the group wrote it while it expanded)
  // and follow the alignment.
  v->expandChildWidth = false;
  // The right edge is 500 - 20 = 480, so x is 430. The block rests on the bottom at 300 with its
  // order kept: c at 300, b at 315, a at 380.
  v->childAlignment = TextAnchor::LowerRight;
  for (GameObject* o : {a, b, c}) RectTransform::on(o).sizeDelta.x = 50;
  frames(1);
  EXPECT_EQ(at(c), (Rect{430, 300, 50, 10}));
  EXPECT_EQ(at(a), (Rect{430, 380, 50, 40}));
}

TEST_F(UiLayoutGroup, GridFillsRowsOfFixedColumnsFromTheTopLeft) {
  GameObject* g = group();
  auto* grid = g->addComponent<GridLayoutGroup>();
  grid->cellSize = {100, 80};
  grid->spacing = {10, 20};
  grid->padding = {5, 5, 5, 5};
  grid->columns = 3;
  std::vector<GameObject*> cells;
  // The 1 x 1 size must be replaced by cellSize.
  for (int i = 0; i < 5; ++i) cells.push_back(item(g, {1, 1}));
  frames(1);
  EXPECT_EQ(at(cells[0]), (Rect{105, 815, 100, 80}));
  EXPECT_EQ(at(cells[2]), (Rect{325, 815, 100, 80}));
  EXPECT_EQ(at(cells[3]), (Rect{105, 715, 100, 80}));  // second row
  EXPECT_EQ(at(cells[4]), (Rect{215, 715, 100, 80}));
  EXPECT_EQ(grid->preferredSize(), Vec2(10 + 3 * 100 + 2 * 10, 10 + 2 * 80 + 20));

  // Centred, the block of columns sits in the middle; no column count fits as many as fit.
  grid->childAlignment = TextAnchor::UpperCenter;
  frames(1);
  EXPECT_EQ(at(cells[0]).x, 100 + 5 + (390 - 320) / 2.0f);
  grid->columns = 0;
  // One spacing is added to the inner width because the last column has no gap after it; 400 / 110
  // rounds down to 3.
  EXPECT_EQ(grid->columnCount(), 3);  // (390 + 10) / 110
}

TEST_F(UiLayoutGroup, FittedContentGrowsDownwardWithItsItems) {
  GameObject* root = canvas();
  GameObject* content = GameObject::create("Content", root);
  auto& rt = RectTransform::on(content);
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  // With the pivot on the top edge, added height extends downwards: three items need 3 * 100 + 2 *
  // 10 = 320, four need 430, and the top stays at 1280.
  rt.pivot = {0.5f, 1};
  rt.sizeDelta = {0, 0};
  auto* v = content->addComponent<VerticalLayoutGroup>();
  v->spacing = 10;
  content->addComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  for (int i = 0; i < 3; ++i) item(content, {0, 100});
  frames(1);
  EXPECT_EQ(rt.worldRect(), (Rect{0, 1280 - 320, 720, 320}));
  item(content, {0, 100});
  frames(1);
  EXPECT_EQ(rt.worldRect(), (Rect{0, 1280 - 430, 720, 430}));
}

TEST_F(UiLayoutGroup, ATextItemAsksForTheHeightOfItsWrappedLines) {
  GameObject* g = group();
  g->addComponent<VerticalLayoutGroup>();
  GameObject* label = item(g, {0, 10});
  auto* t = label->addComponent<Text>();
  t->fontSize = 30;
  t->text = "one two three four five six seven eight nine ten eleven twelve";
  label->addComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  frames(1);
  float h = RectTransform::on(label).size().y;
  int lines = static_cast<int>(t->layout(1).lines.size());
  // Makes sure the text really wrapped, so the height check below covers more than a single line.
  EXPECT_GE(lines, 2);
  EXPECT_FLOAT_EQ(h, static_cast<float>(t->layout(1).height));
}

}  // namespace
