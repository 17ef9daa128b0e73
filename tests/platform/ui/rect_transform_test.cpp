// Rects laid out against their parents, and the Transform of UI objects staying their pose:
// moves, scales and rotations (from code or tweens) show and are not undone by layout.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui_layout.h"
#include "ui_fixture.h"

using namespace eng;
using ui_testing::kCenter;

namespace {

// Sets anchors, pivots, sizes and positions, then checks the resulting world rects and Transform
// values, often without running a frame in between. A rect's size is the parent's span between the
// anchors plus sizeDelta, and its pivot sits at anchoredPosition from the matching point between
// the anchors. Later tests move the same objects through the Transform, a scene file or tweens,
// and run frames to show that layout keeps those changes. Expected values are compared field by
// field, so a failure names the wrong one.
void expectRect(const Rect& r, Rect want) {
  EXPECT_FLOAT_EQ(r.x, want.x);
  EXPECT_FLOAT_EQ(r.y, want.y);
  EXPECT_FLOAT_EQ(r.width, want.width);
  EXPECT_FLOAT_EQ(r.height, want.height);
}

struct AnchorCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect worldRect;  // in a 400 x 200 parent whose bottom-left corner is at (100, 300)
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the one from the fixture.
class UiAnchors : public ui_testing::UiTest, public testing::WithParamInterface<AnchorCase> {};

TEST_P(UiAnchors, PlaceTheRectAgainstTheParent) {
  const AnchorCase& c = GetParam();
  GameObject* root = canvas();
  GameObject* parent = GameObject::create("Parent", root);
  auto& prt = RectTransform::on(parent);
  // With anchors and pivot all at the bottom-left, anchoredPosition is simply the parent's corner
  // on the screen, here (100, 300).
  prt.anchorMin = prt.anchorMax = {0, 0};
  prt.pivot = {0, 0};
  prt.sizeDelta = {400, 200};
  prt.setAnchoredPosition({100, 300});
  GameObject* o = GameObject::create("Child", parent);
  auto& rt = RectTransform::on(o);
  rt.anchorMin = c.anchorMin;
  rt.anchorMax = c.anchorMax;
  rt.pivot = c.pivot;
  rt.sizeDelta = c.sizeDelta;
  rt.setAnchoredPosition(c.anchoredPosition);
  // No frame has run since the fields were written, so the rect has to be worked out from their
  // current values when asked for.
  expectRect(rt.worldRect(), c.worldRect);
  // The world position is the pivot's place on the screen.
  Vec2 pivotAt{c.worldRect.x + c.pivot.x * c.worldRect.width,
               c.worldRect.y + c.pivot.y * c.worldRect.height};
  // For CentreAnchored the pivot is at 280 + 0.5 * 60 = 310 and 360 + 0.5 * 40 = 380.
  EXPECT_FLOAT_EQ(o->transform().position().x, pivotAt.x);
  EXPECT_FLOAT_EQ(o->transform().position().y, pivotAt.y);
}

// StretchedWithInsets: the size is 400 - 20 = 380 by 200 - 40 = 160, and centring it on the
// parent's middle (300, 400) puts the corner at (110, 320). HalfWidthColumn: the anchors span the
// right 200, less 10 is 190, and the left pivot starts at 100 + 200 + 10 = 310.
const AnchorCase kAnchorCases[] = {
    {"CentreAnchored",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {10, -20},
     {60, 40},
     {280, 360, 60, 40}},
    {"TopLeftCorner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 30}, {105, 465, 50, 30}},
    {"BottomRightPivot", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {80, 20}, {420, 300, 80, 20}},
    {"StretchedWithInsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 320, 380, 160}},
    {"StretchedAcrossTheTop", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 50}, {100, 440, 400, 50}},
    {"HalfWidthColumn", {0.5f, 0}, {1, 1}, {0, 0}, {10, 0}, {-10, 0}, {310, 300, 190, 200}},
};

INSTANTIATE_TEST_SUITE_P(UiLayout, UiAnchors, testing::ValuesIn(kAnchorCases),
                         [](const testing::TestParamInfo<AnchorCase>& i) {
                           return std::string(i.param.name);
                         });

class UiRectTransform : public ui_testing::UiTest {};

TEST_F(UiRectTransform, RootCanvasCoversTheScreenAndStretchedChildrenFollowTheirParent) {
  GameObject* root = canvas();
  expectRect(RectTransform::on(root).worldRect(), {0, 0, 720, 1280});
  GameObject* panel = box("Panel", root, {0, 0}, {300, 300});
  GameObject* fill = GameObject::create("Fill", panel);
  // Insets all four sides by 10. The panel spans 210..510 by 490..790, so the child starts at
  // (220, 500) and is 280 on a side.
  RectTransform::on(fill).stretch(10);
  expectRect(RectTransform::on(fill).worldRect(), {220, 500, 280, 280});
  // Growing the parent keeps the child's insets; the child keeps its anchoredPosition.
  RectTransform::on(panel).sizeDelta = {500, 100};
  expectRect(RectTransform::on(fill).worldRect(), {120, 600, 480, 80});
  EXPECT_EQ(RectTransform::on(fill).anchoredPosition(), Vec2(0, 0));
}

// The anchors span the full width along the bottom edge. The left edge is 0 + 20 and the right 720
// - 40 = 680, so the width is 660; vertically both offsets count from 0, giving 30..130. Setting
// the second offset must leave the first edge where it was.
TEST_F(UiRectTransform, OffsetsAreTheEdgesRelativeToTheAnchors) {
  GameObject* root = canvas();
  GameObject* o = GameObject::create("O", root);
  auto& rt = RectTransform::on(o);
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 0};
  rt.pivot = {0.5f, 0};
  rt.setOffsetMin({20, 30});
  rt.setOffsetMax({-40, 130});
  expectRect(rt.worldRect(), {20, 30, 660, 100});
  EXPECT_EQ(rt.offsetMin(), Vec2(20, 30));
  EXPECT_EQ(rt.offsetMax(), Vec2(-40, 130));
}

TEST_F(UiRectTransform, AnchoredPositionAndLocalPositionAreOneValue) {
  GameObject* root = canvas();
  GameObject* o = box("O", root, {0, 0}, {100, 100});
  auto& rt = RectTransform::on(o);
  rt.setAnchoredPosition({50, 20});
  EXPECT_EQ(o->transform().position().xy(), kCenter + Vec2(50, 20));
  // The anchors and the canvas's own position are both at the centre here, so local position and
  // anchoredPosition have equal numbers; with other anchors they can differ.
  o->transform().setLocalPosition({-30, 40, 0});
  EXPECT_EQ(rt.anchoredPosition(), Vec2(-30, 40));
  frames(2);  // a frame's layout keeps the move
  EXPECT_EQ(o->transform().position().xy(), kCenter + Vec2(-30, 40));
  // After a move through the Transform, a new anchor keeps that offset from the anchors.
  rt.anchorMin = rt.anchorMax = {0, 0};
  // Layout has to run before the Transform is read, since the anchors were changed as plain
  // fields. The new anchor point is the screen's corner (0, 0), so the kept offset is also the
  // world position.
  frames(1);
  EXPECT_EQ(o->transform().position().xy(), Vec2(-30, 40));
}

// Both objects ask for (7, 7). Only Placed also has a position, and that one replaces its
// anchoredPosition; Anchored has none, so its (7, 7) holds.
TEST_F(UiRectTransform, ANonZeroPositionAtWakeWinsOverAnchoredPosition) {
  assets.write("Scenes/P.json",
               R"({"objects": [{"name": "Canvas", "components": {"Canvas": {}}, "children": [
      {"name": "Placed", "position": [100, 50], "components": {"RectTransform": {"anchoredPosition": [7, 7]}}},
      {"name": "Anchored", "components": {"RectTransform": {"anchoredPosition": [7, 7]}}}]}]})");
  ASSERT_TRUE(SceneManager::loadScene("P"));
  frames(1);
  EXPECT_EQ(RectTransform::on(GameObject::find("Canvas/Placed")).anchoredPosition(), Vec2(100, 50));
  EXPECT_EQ(GameObject::find("Canvas/Anchored")->transform().position().xy(), kCenter + Vec2(7, 7));
}

TEST_F(UiRectTransform, MoveScaleAndRotateTweensShowAndLayoutDoesNotUndoThem) {
  GameObject* root = canvas();
  GameObject* panel = box("Panel", root, {0, 0}, {200, 100});
  GameObject* list = box("List", root, {0, 300}, {100, 100});
  tween::moveLocal(list, {0, 500, 0}, 0.25f);
  tween::scale(panel, 1.2f, 0.25f);
  tween::rotate(panel, 30, 0.25f);
  // Few enough frames that the 0.25 second tweens are still under way; the 20 further on carry
  // them past their end.
  frames(5);
  float midY = list->transform().localPosition().y;
  EXPECT_GT(midY, 300);
  EXPECT_LT(midY, 500);
  // Checked in mid-flight as well as at the end, since layout runs during these frames and could
  // pull the object back to its start.
  EXPECT_FLOAT_EQ(RectTransform::on(list).anchoredPosition().y, midY);
  frames(20);
  EXPECT_FLOAT_EQ(RectTransform::on(list).anchoredPosition().y, 500);
  EXPECT_FLOAT_EQ(list->transform().position().y, kCenter.y + 500);

  // The panel's rect is scaled and turned about its pivot in world space.
  Vec2 c[4];
  RectTransform::on(panel).worldCorners(c);
  Vec2 along = c[1] - c[0];
  // The first two corners span the panel's width, so the length is 200 * 1.2 = 240 and the
  // direction gives the rotation.
  EXPECT_NEAR(along.length(), 240, 1e-3f);
  EXPECT_NEAR(std::atan2(along.y, along.x) * kRadToDeg, 30, 1e-3f);
  EXPECT_NEAR(RectTransform::on(panel).worldCenter().x, kCenter.x, 1e-3f);
  // A point inside the turned rect but outside the upright one hits, and the reverse.
  Vec2 tip = kCenter + Vec2(std::cos(30 * kDegToRad), std::sin(30 * kDegToRad)) * 115;
  // Along the panel's own axis the point lies 115 from the centre, inside the scaled half width of
  // 120 but beyond the unscaled 100, so the scale must be counted too.
  EXPECT_TRUE(RectTransform::on(panel).containsWorldPoint(tip));
  // Turned back by 30 degrees, the offset (115, -55) becomes about (72, -105), well past the
  // scaled half height of 60, although an unturned 240 x 120 rect would contain it.
  EXPECT_FALSE(RectTransform::on(panel).containsWorldPoint(kCenter + Vec2(115, -55)));
}

// The layout pass places an object again only when something it reads changed: a field
// written directly, the Transform moved, the parent's rect, the screen's size; a pass with
// nothing changed places nothing, and each object is placed once per pass.
TEST_F(UiRectTransform, ALayoutPassPlacesOnlyWhatChanged) {
  GameObject* root = canvas();
  GameObject* panel = box("Panel", root, {0, 0}, {300, 300});
  GameObject* child = box("Child", panel, {0, 0}, {100, 50});
  GameObject* other = box("Other", panel, {50, 50}, {20, 20});
  RectTransform& prt = RectTransform::on(panel);
  RectTransform& crt = RectTransform::on(child);
  RectTransform& ort = RectTransform::on(other);
  layoutTree(root);
  auto counts = [&] {
    return std::vector<int>{prt.placements(), crt.placements(), ort.placements()};
  };
  std::vector<int> before = counts();
  layoutTree(root);
  layoutTree(root);
  EXPECT_EQ(counts(), before) << "nothing changed, nothing placed";

  struct Case {
    const char* change;
    std::function<void()> apply;
    std::vector<int> placed;  // panel, child, other: placed again (1) or not (0)
    Rect childRect;
  };
  const Case cases[] = {
      {"the child's size",
       [&] {
         crt.sizeDelta = {120, 60};
       },
       {0, 1, 0},
       {300, 610, 120, 60}},
      {"the child's pivot",
       [&] {
         crt.pivot = {0, 0};
       },
       {0, 1, 0},
       {360, 640, 120, 60}},
      {"the child's Transform",
       [&] {
         child->transform().setLocalPosition({10, 0, 0});
       },
       {0, 1, 0},
       {370, 640, 120, 60}},
      {"the panel's anchors",
       [&] {
         prt.anchorMin = {0.5f, 0.25f};
       },
       {1, 1, 1},
       {370, 480, 120, 60}},
      // The panel moves with the screen's centre; its rect, which the child reads, stays.
      {"the screen's width", [&] { Screen::setSize(800, 1280); }, {1, 0, 0}, {410, 480, 120, 60}},
      {"the screen's height", [&] { Screen::setSize(800, 1600); }, {1, 1, 1}, {410, 600, 120, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    before = counts();
    c.apply();
    layoutTree(root);
    std::vector<int> placed = counts();
    for (size_t i = 0; i < placed.size(); ++i) placed[i] -= before[i];
    EXPECT_EQ(placed, c.placed);
    expectRect(crt.worldRect(), c.childRect);
    EXPECT_EQ(counts(), before = counts()) << "reading the rect places nothing more";
  }
  Screen::setSize(720, 1280);
}

}  // namespace
