// Images: which part of the unit square each fill method shows, and the size of sprites.

#include <gtest/gtest.h>

#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/image_fill.h"
#include "test_support.h"

using namespace eng;

namespace {

// Checks fill geometry by its outcome rather than by its triangle list. The output of
// fillTriangles goes through measure, which reduces it to area, bounds and centroid, and those are
// compared with table rows in unit-square coordinates where y grows upwards. Area shows how much
// is filled, and bounds or centroid show where. The Image tests at the end need live objects, so
// they run on the engine fixture and cover clamping of the fill amount and the size taken from a
// sprite.
struct Shape {
  float area = 0;
  Rect bounds;
  Vec2 centroid;
};

// Takes every three consecutive points as one triangle. Areas are summed as absolute values, so
// winding does not matter, but overlapping triangles count twice and show up as too large an area.
Shape measure(const std::vector<Vec2>& tris) {
  Shape s;
  // An empty fill returns the zero Shape; going on would turn the 1e9 start values into bounds
  // with a negative width.
  if (tris.empty()) return s;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  Vec2 weighted;
  // Adding 2 to i instead of subtracting it from the unsigned size avoids wrap-around for short
  // lists, and one or two leftover points are ignored.
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vec2 a = tris[i], b = tris[i + 1], c = tris[i + 2];
    // Half the cross product of two edges: (0,0), (1,0), (0,1) gives |1 * 1 - 0 * 0| / 2 = 0.5.
    float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    s.area += area;
    // A triangle's centroid is the mean of its corners, so the corner sum times area / 3 is that
    // centroid weighted by area; the total is divided by the whole area at the end.
    weighted += (a + b + c) * (area / 3);
    for (Vec2 p : {a, b, c}) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
      y1 = std::max(y1, p.y);
    }
  }
  s.bounds = {x0, y0, x1 - x0, y1 - y0};
  // Triangles that all have zero area would otherwise cause a division by zero.
  if (s.area > 0) s.centroid = weighted / s.area;
  return s;
}

struct FillCase {
  const char* name;
  FillMethod method;
  // Read according to the method: the kFillOrigin values go with Horizontal and Vertical, the
  // kRadial values with Radial360.
  int origin;
  bool clockwise;
  // May lie outside 0..1; such rows expect the result of the nearest end, so 1.7 fills the whole
  // square and -0.5 nothing.
  float amount;
  float area;
  Rect bounds;  // of the filled part; ignored when area is 0
};

class UiFill : public testing::TestWithParam<FillCase> {};

TEST_P(UiFill, CoversTheExpectedPartOfTheSquare) {
  const FillCase& c = GetParam();
  Shape s = measure(fillTriangles(c.method, c.origin, c.clockwise, c.amount));
  EXPECT_NEAR(s.area, c.area, 1e-4f);
  // An empty fill has no position, so only its area is compared.
  if (c.area > 0) {
    EXPECT_NEAR(s.bounds.x, c.bounds.x, 1e-4f);
    EXPECT_NEAR(s.bounds.y, c.bounds.y, 1e-4f);
    EXPECT_NEAR(s.bounds.width, c.bounds.width, 1e-4f);
    EXPECT_NEAR(s.bounds.height, c.bounds.height, 1e-4f);
  }
}

// RadialEighthFromLeft turns 45 degrees counter-clockwise from the left edge to the bottom-left
// corner, giving the triangle (0.5,0.5), (0,0.5), (0,0). Its bounds equal those of the quarter
// turn from the bottom, so only the area of 0.125 tells the two apart.
const FillCase kCases[] = {
    {"HorizontalEmpty", FillMethod::Horizontal, kFillOriginLeft, true, 0, 0, {}},
    {"HorizontalQuarterFromLeft",
     FillMethod::Horizontal,
     kFillOriginLeft,
     true,
     0.25f,
     0.25f,
     {0, 0, 0.25f, 1}},
    {"HorizontalHalfFromRight",
     FillMethod::Horizontal,
     kFillOriginRight,
     true,
     0.5f,
     0.5f,
     {0.5f, 0, 0.5f, 1}},
    {"HorizontalFull", FillMethod::Horizontal, kFillOriginLeft, true, 1, 1, {0, 0, 1, 1}},
    {"HorizontalBelowRange", FillMethod::Horizontal, kFillOriginLeft, true, -0.5f, 0, {}},
    {"HorizontalAboveRange", FillMethod::Horizontal, kFillOriginLeft, true, 1.7f, 1, {0, 0, 1, 1}},
    {"VerticalQuarterFromBottom",
     FillMethod::Vertical,
     kFillOriginBottom,
     true,
     0.25f,
     0.25f,
     {0, 0, 1, 0.25f}},
    {"VerticalHalfFromTop",
     FillMethod::Vertical,
     kFillOriginTop,
     true,
     0.5f,
     0.5f,
     {0, 0.5f, 1, 0.5f}},
    {"VerticalAboveRange", FillMethod::Vertical, kFillOriginTop, true, 3, 1, {0, 0, 1, 1}},
    {"RadialEmpty", FillMethod::Radial360, kRadialBottom, true, 0, 0, {}},
    // From the bottom clockwise, a quarter turn sweeps to the left edge.
    {"RadialQuarterBottomClockwise",
     FillMethod::Radial360,
     kRadialBottom,
     true,
     0.25f,
     0.25f,
     {0, 0, 0.5f, 0.5f}},
    {"RadialQuarterBottomCounter",
     FillMethod::Radial360,
     kRadialBottom,
     false,
     0.25f,
     0.25f,
     {0.5f, 0, 0.5f, 0.5f}},
    {"RadialQuarterTopClockwise",
     FillMethod::Radial360,
     kRadialTop,
     true,
     0.25f,
     0.25f,
     {0.5f, 0.5f, 0.5f, 0.5f}},
    {"RadialHalfFromRight", FillMethod::Radial360, kRadialRight, true, 0.5f, 0.5f, {0, 0, 1, 0.5f}},
    {"RadialEighthFromLeft",
     FillMethod::Radial360,
     kRadialLeft,
     false,
     0.125f,
     0.125f,
     {0, 0, 0.5f, 0.5f}},
    {"RadialFull", FillMethod::Radial360, kRadialBottom, true, 1, 1, {0, 0, 1, 1}},
    {"RadialBelowRange", FillMethod::Radial360, kRadialTop, true, -1, 0, {}},
    {"RadialAboveRange", FillMethod::Radial360, kRadialTop, true, 2, 1, {0, 0, 1, 1}},
};

INSTANTIATE_TEST_SUITE_P(UiFillMethods, UiFill, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FillCase>& i) {
                           // The name becomes part of the test name, so googletest needs it to be
                           // unique and free of spaces and punctuation.
                           return std::string(i.param.name);
                         });

// Three quadrants already touch all four sides of the square, so bounds could not show which one
// is missing. The centroid can: averaging (0.75,0.75), (0.75,0.25) and (0.25,0.25) gives about
// (0.58, 0.42).
TEST(UiFillShape, RadialThreeQuartersLeavesOutTheLastQuadrant) {
  // From the top clockwise: right, bottom and left quadrants filled, the top-left one not.
  Shape s = measure(fillTriangles(FillMethod::Radial360, kRadialTop, true, 0.75f));
  EXPECT_NEAR(s.area, 0.75f, 1e-4f);
  // The centroid of three quadrants lies away from the missing one.
  EXPECT_GT(s.centroid.x, 0.5f);
  EXPECT_LT(s.centroid.y, 0.5f);
}

class UiImageFill : public testing_support::EngineTest {};

TEST_F(UiImageFill, AmountIsClampedWhenSetAndWhenReadFromAFile) {
  Image* img = GameObject::create("Img")->addComponent<Image>();
  img->setFillAmount(1.5f);
  EXPECT_EQ(img->fillAmount(), 1.0f);
  img->setFillAmount(-2);
  EXPECT_EQ(img->fillAmount(), 0.0f);
  img->setFillAmount(0.3f);
  EXPECT_FLOAT_EQ(img->fillAmount(), 0.3f);

  testing_support::TempAssets assets;
  assets.write("Scenes/F.json", R"({"objects": [{"name": "Bar", "components": {
      "Image": {"type": "Filled", "fillMethod": "Vertical", "fillAmount": 4}}}]})");
  // Stops the test on failure, because the lookup below dereferences what it finds.
  ASSERT_TRUE(SceneManager::loadScene("F"));
  frames(1);
  Image* bar = GameObject::find("Bar")->getComponent<Image>();
  EXPECT_EQ(bar->fillAmount(), 1.0f);
  EXPECT_EQ(bar->fillMethod, FillMethod::Vertical);
}

TEST_F(UiImageFill, NativeSizeFollowsTheSpritesPixelsPerUnit) {
  testing_support::TempAssets assets;
  const char* svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"><rect width="64" height="32"/></svg>)";
  assets.write("a.svg", svg);
  assets.write("b.svg", svg);
  // Only b gets this settings file, so a shows the default scale for the same 64 x 32 picture, and
  // b's size must come out halved.
  assets.write("b.sprite.json", R"({"pixelsPerUnit": 200})");
  GameObject* root = GameObject::create("Canvas");
  root->addComponent<Canvas>();
  Image* a = GameObject::create("A", root)->addComponent<Image>();
  Image* b = GameObject::create("B", root)->addComponent<Image>();
  a->sprite = "a";
  b->sprite = "b";
  a->setNativeSize();
  b->setNativeSize();
  EXPECT_EQ(a->rectTransform().size(), Vec2(64, 32));
  EXPECT_EQ(b->rectTransform().size(), Vec2(32, 16));
  // Under stretched anchors the rect still gets the sprite's size.
  b->rectTransform().stretch();
  // Stretched anchors add the parent's span to sizeDelta, so copying 32 x 16 straight into
  // sizeDelta would give a rect larger than the parent.
  b->setNativeSize();
  EXPECT_EQ(b->rectTransform().size(), Vec2(32, 16));
}

}  // namespace
