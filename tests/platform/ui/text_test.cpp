// The Text component: wrapping to its rect, overflow, best fit, where the block sits in the
// rect, and colour tweens on texts and images.

#include <SDL_image.h>

#include <gtest/gtest.h>
#include <functional>

#include "platform/tween/tweens.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace eng;

namespace {

class UiText : public ui_testing::UiTest {
 protected:
  Text* text(Vec2 size, const char* s, float fontSize = 32) {
    auto* t = box("T", canvas(), {0, 0}, size)->addComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    return t;
  }
};

TEST_F(UiText, WrapsToTheRectWidthUnlessItMayOverflow) {
  Text* t = text({220, 400}, "Touchez pour commencer la partie");
  const TextLayout& wrapped = t->layout(1);
  EXPECT_GE(wrapped.lines.size(), 2u);
  for (const TextLine& l : wrapped.lines) EXPECT_LE(l.width, 220);
  t->horizontalOverflow = HorizontalOverflow::Overflow;
  EXPECT_EQ(t->layout(1).lines.size(), 1u);
  EXPECT_GT(t->layout(1).width, 220);
  // At twice the pixel scale the same text has the same lines, at twice the size.
  t->horizontalOverflow = HorizontalOverflow::Wrap;
  size_t lines = t->layout(1).lines.size();
  EXPECT_EQ(t->layout(2).lines.size(), lines);
  EXPECT_EQ(t->layout(2).pixelSize, 64);
}

TEST_F(UiText, TruncatesLinesBelowTheRectOrLetsThemOverflow) {
  Text* t = text({600, 100}, "one\ntwo\nthree\nfour");
  EXPECT_EQ(t->layout(1).lines.size(), 2u);  // two 44-pixel lines fit in 100
  EXPECT_TRUE(t->layout(1).truncated);
  t->verticalOverflow = VerticalOverflow::Overflow;
  EXPECT_EQ(t->layout(1).lines.size(), 4u);
}

TEST_F(UiText, BestFitShrinksTheFontUntilTheTextFits) {
  Text* t = text({300, 100}, "Nažmite, čtoby načať the next level", 60);
  t->bestFit = true;
  t->minFontSize = 12;
  float size = t->shownFontSize(1);
  EXPECT_LT(size, 60);
  EXPECT_GE(size, 12);
  const TextLayout& l = t->layout(1);
  EXPECT_LE(l.height, 100);
  EXPECT_FALSE(l.truncated);
  EXPECT_FALSE(l.brokeWords);
  // One size up would not have fitted.
  t->bestFit = false;
  t->fontSize = size + 2;
  t->verticalOverflow = VerticalOverflow::Overflow;
  EXPECT_GT(t->layout(1).height, 100);
  // A short text keeps its size.
  t->bestFit = true;
  t->fontSize = 30;
  t->text = "Go";
  EXPECT_EQ(t->shownFontSize(1), 30);
}

TEST_F(UiText, AlignmentPlacesTheBlockInTheRect) {
  ASSERT_TRUE(Renderer::get().useHeadless(720, 1280));
  GameObject* bg = box("Bg", canvas(), {0, 0}, {600, 600});
  bg->addComponent<Image>();
  auto* t = box("T", bg, {0, 0}, {600, 600})->addComponent<Text>();
  t->text = "Hi";
  t->fontSize = 60;
  t->color = Color::black();
  struct Case {
    TextAnchor anchor;
    int column, row;  // of the 3 x 3 grid of the rect that has the ink, row 0 at the top
  } cases[] = {{TextAnchor::UpperLeft, 0, 0},
               {TextAnchor::MiddleCenter, 1, 1},
               {TextAnchor::LowerRight, 2, 2},
               {TextAnchor::UpperRight, 2, 0},
               {TextAnchor::LowerCenter, 1, 2}};
  for (const Case& c : cases) {
    t->alignment = c.anchor;
    std::string error;
    std::filesystem::path file = assets.dir() / "align.png";
    ASSERT_TRUE(Renderer::get().saveScreenshot(file, error)) << error;
    SurfacePtr raw(IMG_Load(file.string().c_str()));
    SurfacePtr img(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    int ink[3][3] = {};
    for (int y = 340; y < 940; ++y)  // the rect, in target rows from the top
      for (int x = 60; x < 660; ++x) {
        uint8_t red = static_cast<uint8_t*>(img->pixels)[y * img->pitch + x * 4];
        if (red < 100) ++ink[(y - 340) / 200][(x - 60) / 200];
      }
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        if (row == c.row && col == c.column)
          EXPECT_GT(ink[row][col], 200) << static_cast<int>(c.anchor);
        else
          EXPECT_EQ(ink[row][col], 0) << static_cast<int>(c.anchor) << " at " << row << "," << col;
      }
  }
}

TEST_F(UiText, FadeAndColourTweensReachTextsAndImages) {
  Text* t = text({200, 100}, "Fade");
  Image* img = image("Img", t->gameObject(), {0, 0}, {10, 10});
  tween::fade(t, 0, 0.2f);
  tween::color(img, Color(1, 0, 0, 1), 0.2f);
  seconds(0.5);
  EXPECT_FLOAT_EQ(t->color.a, 0);
  EXPECT_EQ(img->color, Color(1, 0, 0, 1));
  // A button's pressed tint is kept apart from the tweened colour.
  img->setStateTint(Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(img->drawColor(0.5f), Color(0.5f, 0, 0, 0.5f));
}

}  // namespace

// Layout groups and fitters ask every layout pass: an unchanged text answers without laying
// itself out again, and each thing the size depends on still changes the answer.
TEST_F(UiText, PreferredSizeIsLaidOutAgainOnlyWhenWhatItReadsChanged) {
  Text* t = text({220, 400}, "Touchez pour commencer la partie");
  Vec2 first = t->preferredSize();
  int layouts = t->preferredLayouts();
  EXPECT_EQ(t->preferredSize(), first);
  EXPECT_EQ(t->preferredLayouts(), layouts);

  struct Change {
    const char* what;
    std::function<void(Text*)> apply;
  };
  const Change changes[] = {
      {"line spacing", [](Text* x) { x->lineSpacing = 2; }},
      {"text", [](Text* x) { x->text = "Touchez ici pour commencer"; }},
      {"font size", [](Text* x) { x->fontSize = 20; }},
      {"rect width",
       [](Text* x) {
         x->rectTransform().setSize({120, 400});
       }},
      {"overflow", [](Text* x) { x->horizontalOverflow = HorizontalOverflow::Overflow; }},
  };
  Vec2 before = first;
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply(t);
    Vec2 now = t->preferredSize();
    EXPECT_EQ(t->preferredLayouts(), ++layouts);
    EXPECT_NE(now, before);
    before = now;
    // The same settings on a text that never answered before give the same size.
    Text* fresh = text(t->rectTransform().size(), t->text.c_str(), t->fontSize);
    fresh->lineSpacing = t->lineSpacing;
    fresh->horizontalOverflow = t->horizontalOverflow;
    EXPECT_EQ(fresh->preferredSize(), now);
  }
}
