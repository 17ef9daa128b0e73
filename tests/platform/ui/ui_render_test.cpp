// Drawing UI headless into a PNG and reading pixels back: a panel, a filled bar, a button,
// texts in every language of the game, canvases among world sprites, and clipping.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace eng;

namespace {

// Draws small UIs headless at 720 x 1280 and compares the result with values worked out by hand
// from the layout. A test loads a scene written into the scratch assets or builds objects in code,
// runs frames, then takes a shot. The shot goes through a PNG and is read with y counted up from
// the bottom, as the layout counts it. It owns its pixels, so it shows one moment and a later
// change needs a new shot. Where the question is how often a text is drawn anew, the test reads a
// counter and takes shots only to cause drawing.
struct Shot {
  SurfacePtr image;
  // Coordinates are not checked: x must be 0 to width - 1 and yUp 0 to height - 1. Row 0 of the
  // surface is the top one, so in a 1280-pixel shot yUp 0 reads row 1279.
  SDL_Color at(int x, int yUp) const {  // screen pixels, bottom-left origin
    int y = image->h - 1 - yUp;
    // The pitch is in bytes, so the row is found through a byte pointer and only then indexed as
    // 4-byte pixels.
    uint32_t p =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image->pixels) + y * image->pitch)[x];
    SDL_Color c;
    SDL_GetRGBA(p, image->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  /// Pixels in the rect darker than `level` in red.
  int darkIn(Rect r, int level = 128) const {
    int n = 0;
    // Both edges are cut to whole pixels and the far one is left out: a rect from y 10.6 to 20.4
    // covers rows 10 to 19.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
        n += at(x, y).r < level;
    return n;
  }
};

// Allows each channel to be off by up to 6, which leaves room for rounding and blending; alpha is
// not compared.
void expectColor(SDL_Color c, int r, int g, int b, const char* where) {
  EXPECT_NEAR(c.r, r, 6) << where;
  EXPECT_NEAR(c.g, g, 6) << where;
  EXPECT_NEAR(c.b, b, 6) << where;
}

class UiRender : public ui_testing::UiTest {
 protected:
  // The checks here and in shoot() are EXPECT because ASSERT returns without a value, which
  // neither a constructor nor a function with a result can do.
  UiRender() {
    EXPECT_TRUE(Renderer::get().useHeadless(720, 1280));
    assets.write("ui/panel.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <rect x="2" y="2" width="60" height="60" rx="20" fill="#fff8e8" stroke="#c0802a" stroke-width="4"/></svg>)");
    // The corners' curves end 22 pixels in (2 + radius 20), so a 24-pixel border holds them whole
    // and only straight edges and plain fill get stretched.
    assets.write("ui/panel.sprite.json", R"({"border": [24, 24, 24, 24]})");
    assets.write("ui/button.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <rect width="64" height="64" rx="24" fill="#3cb44b"/><rect x="4" y="4" width="56" height="28" rx="14" fill="#6fd47a"/></svg>)");
    assets.write("ui/button.sprite.json", R"({"border": [28, 28, 28, 28]})");
    assets.write(
        "ui/bar.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32"><rect width="32" height="32" fill="#2a7fff"/></svg>)");
    assets.write(
        "ui/square.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#00ff00"/></svg>)");
  }
  // Each call overwrites the same PNG, but shots taken before stay valid since their pixels are
  // already in memory.
  Shot shoot() {
    std::string error;
    std::filesystem::path file = assets.dir() / "shot.png";
    EXPECT_TRUE(Renderer::get().saveScreenshot(file, error)) << error;
    // Set this variable to a file path to look at the picture. Each shot replaces the one before,
    // so the last one remains, and a path that cannot be written throws.
    if (const char* keep = std::getenv("DOUSE_KEEP_UI_SHOT"))
      std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
    SurfacePtr raw(IMG_Load(file.string().c_str()));
    EXPECT_TRUE(raw);
    // Shot::at reads four bytes per pixel, so the loaded picture is converted whatever format the
    // PNG came in.
    return {SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0))};
  }
};

TEST_F(UiRender, PanelBarButtonAndTextsInEveryLanguage) {
  const char* lines[][2] = {{"en", "Tap to start"},
                            {"hi", "शुरू करने के लिए टैप करें"},
                            {"pt", "Toque para começar"},
                            {"es", "Toca para empezar"},
                            {"de", "Tippen zum Starten"},
                            {"fr", "Touchez pour commencer"},
                            {"ru", "Нажмите, чтобы начать"},
                            {"ja", "タップしてスタート"},
                            {"ko", "탭하여 시작"},
                            {"zhs", "点击开始"},
                            {"zht", "點擊開始"}};
  std::string rows;
  for (auto& l : lines) {
    // The language code becomes the object's name, by which the row is found again below. The text
    // is pasted into the JSON as it is, so it must hold no quotes or backslashes.
    rows += std::string(rows.empty() ? "" : ",") + R"({"name": ")" + l[0] +
            R"(", "components": {"RectTransform": {"sizeDelta": [0, 56]}, "Text": {"text": ")" +
            l[1] + R"(", "fontSize": 36, "color": "#333333", "alignment": "MiddleCenter"}}})";
  }
  // The panel is the canvas less 60 x 100, so it spans x 30 to 690 and y 50 to 1230. Its bottom
  // centre (360, 50) carries the bar, x 90 to 390 around y 300, and the button, x 200 to 520 and y
  // 105 to 215. Moving any of these means working out the probes below again.
  assets.write("Scenes/Ui.json", std::string(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": {"Camera": {"backgroundColor": "#203040"}}},
    {"name": "Canvas", "components": {"Canvas": {}}, "children": [
      {"name": "Panel", "components": {
         "RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-60, -100]},
         "Image": {"sprite": "ui/panel", "type": "Sliced"}},
       "children": [
         {"name": "Title", "components": {
            "RectTransform": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -30], "sizeDelta": [-40, 90]},
            "Text": {"text": "Douse", "fontSize": 72, "alignment": "MiddleCenter", "outlineColor": "#1b4f9c", "outlineWidth": 5}}},
         {"name": "Languages", "components": {
            "RectTransform": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -130], "sizeDelta": [-60, 0]},
            "VerticalLayoutGroup": {}, "ContentSizeFitter": {"verticalFit": "PreferredSize"}},
          "children": [)") + rows + R"(]},
         {"name": "BarBack", "components": {
            "RectTransform": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [-120, 250], "sizeDelta": [300, 36]},
            "Image": {"color": "#c8c8c8"}},
          "children": [{"name": "Fill", "components": {
            "RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "Image": {"sprite": "ui/bar", "type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.6}}}]},
         {"name": "Play", "components": {
            "RectTransform": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 110], "sizeDelta": [320, 110]},
            "Image": {"sprite": "ui/button", "type": "Sliced"}, "Button": {}},
          "children": [{"name": "Label", "components": {
            "RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "Text": {"text": "Play", "fontSize": 48, "alignment": "MiddleCenter"}}}]}]}]}]})");
  ASSERT_TRUE(SceneManager::loadScene("Ui"));
  frames(2);
  Shot s = shoot();
  expectColor(s.at(10, 640), 0x20, 0x30, 0x40, "background beside the panel");
  expectColor(s.at(32, 640), 0xc0, 0x80, 0x2a, "the panel's stroke, kept at its size by slicing");
  // This is the point that tells slicing from stretching: 30 pixels in, it lies past a 4-pixel
  // stroke, but a stretched one would be 4 * 660 / 64, about 41 pixels wide, and cover it.
  expectColor(s.at(60, 700), 0xff, 0xf8, 0xe8, "inside the panel");
  // 60% of 300 pixels is 180, so the fill ends at x 270, between this probe and the next.
  expectColor(s.at(150, 300), 0x2a, 0x7f, 0xff, "the filled 60% of the bar");
  expectColor(s.at(350, 300), 0xc8, 0xc8, 0xc8, "the empty 40% of the bar");
  expectColor(s.at(230, 130), 0x3c, 0xb4, 0x4b, "the button's lower half");
  expectColor(s.at(230, 190), 0x6f, 0xd4, 0x7a, "the button's light band");
  // Both greens of the button have a red below 200 (60 and 111), so the difference counts pixels
  // with red 200 to 249, the soft edges of light glyphs. A bare button gives 0.
  EXPECT_GT(s.darkIn({300, 130, 120, 60}, 250) - s.darkIn({300, 130, 120, 60}, 200), 0)
      << "no label on the button";
  // Every language's line shows glyphs, none of them far wider than its neighbours' boxes.
  for (auto& l : lines) {
    // The glyphs are #333333, red 51, on a panel whose red is 255, so the default level of 128
    // separates them.
    Rect r = RectTransform::on(GameObject::find(std::string("Canvas/Panel/Languages/") + l[0]))
                 .worldRect();
    EXPECT_GT(s.darkIn(r), 300) << l[0];
  }
  // The outlined title: dark blue outline around white glyphs.
  Rect title = RectTransform::on(GameObject::find("Canvas/Panel/Title")).worldRect();
  int blue = 0, white = 0;
  for (int y = static_cast<int>(title.y); y < static_cast<int>(title.yMax()); ++y)
    for (int x = static_cast<int>(title.x); x < static_cast<int>(title.xMax()); ++x) {
      SDL_Color c = s.at(x, y);
      // The outline #1b4f9c has blue 156 and red 27, which passes; the panel's fill fails on its
      // red of 255.
      blue += c.b > 120 && c.r < 60;
      // Blue has to be above 245 too, because the panel's fill #fff8e8 would otherwise count as
      // white; its blue is 232.
      white += c.r > 245 && c.g > 245 && c.b > 245;
    }
  EXPECT_GT(blue, 500);
  EXPECT_GT(white, 500);

  // Pressed, the button's target graphic darkens.
  Input::injectPointerDown({360, 160});
  frames(6);
  // Pressing multiplies the colour by 0.78: green 180 becomes 140. The probe is the one used
  // before the press, so only the tint can differ.
  expectColor(shoot().at(230, 130), 0x3c * 78 / 100, 0xb4 * 78 / 100, 0x4b * 78 / 100,
              "the pressed button");
}

// The objects overlap around the screen's centre (360, 640) in shrinking sizes, so each probe hits
// a spot where one particular layer should win.
TEST_F(UiRender, CameraCanvasesInterleaveWithWorldSpritesAndOverlaysStayOnTop) {
  assets.write("Scenes/Mix.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": {"Camera": {}}},
    {"name": "Sprite", "components": {"SpriteRenderer": {"sprite": "ui/square", "sortingOrder": 5}}},
    {"name": "Back", "components": {"Canvas": {"renderMode": "ScreenSpaceCamera", "sortingOrder": 0}}, "children": [
      {"name": "Red", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "Image": {"color": "#ff0000"}}},
      {"name": "Mask", "components": {"RectTransform": {"anchoredPosition": [-200, 400], "sizeDelta": [100, 100]}, "RectMask": {}},
       "children": [{"name": "Wide", "components": {"RectTransform": {"sizeDelta": [300, 50]}, "Image": {"color": "#ffffff"}}}]}]},
    {"name": "Front", "components": {"Canvas": {"renderMode": "ScreenSpaceCamera", "sortingOrder": 10}}, "children": [
      {"name": "Blue", "components": {"RectTransform": {"sizeDelta": [50, 50]}, "Image": {"color": "#0000ff"}}},
      {"name": "Nested", "components": {"Canvas": {"overrideSorting": true, "sortingOrder": 2}}, "children": [
        {"name": "Grey", "components": {"RectTransform": {"anchoredPosition": [0, -30], "sizeDelta": [10, 10]}, "Image": {"color": "#808080"}}}]}]},
    {"name": "Overlay", "components": {"Canvas": {"sortingOrder": -100}}, "children": [
      {"name": "Yellow", "components": {"RectTransform": {"sizeDelta": [10, 10]}, "Image": {"color": "#ffff00"}}}]}]})");
  ASSERT_TRUE(SceneManager::loadScene("Mix"));
  frames(1);
  Shot s = shoot();
  expectColor(s.at(360, 640), 255, 255, 0, "overlay over everything");
  // The blue square spans x 335 to 385 and y 615 to 665. This point is in it but outside the
  // yellow one, which ends at y 645.
  expectColor(s.at(350, 660), 0, 0, 255, "front canvas over the sprite");
  expectColor(s.at(320, 640), 0, 255, 0, "sprite over the back canvas");
  expectColor(s.at(100, 100), 255, 0, 0, "back canvas");
  // A nested canvas with its own order (2) draws under the sprite (5), not with its parent.
  expectColor(s.at(360, 610), 0, 255, 0, "nested canvas below the sprite");
  // The mask spans x 110 to 210, while the white strip inside it is 300 wide and would reach from
  // x 10 to 310. The next probe, x 250, is therefore on the strip but beyond the mask.
  expectColor(s.at(160, 1040), 255, 255, 255, "inside the mask");
  expectColor(s.at(250, 1040), 255, 0, 0, "clipped by the mask");
}

// picturesMade() is a running total, so each step expects either the same number or one more.
TEST_F(UiRender, TextKeepsItsPictureUntilSomethingThatShowsChanges) {
  GameObject* root = canvas();
  auto* t = box("T", root, {0, 0}, {300, 200})->addComponent<Text>();
  t->text = "Level complete";
  frames(1);
  shoot();
  shoot();
  EXPECT_EQ(t->picturesMade(), 1);
  // A new colour is baked into the picture once (unmodulated blits are fast in software);
  // fades, moves and the Transform's scale and rotation apply when drawing: a reveal that
  // scales a panel from 0 does not draw its text anew each frame.
  t->color = Color(1, 0, 0, 0.5f);
  shoot();
  EXPECT_EQ(t->picturesMade(), 2);
  // From here to the end of the loop the red, green and blue stay as they were and only alpha
  // changes, which is why the count has to stay at 2.
  RectTransform::on(t->gameObject()).setAnchoredPosition({50, 50});
  for (float scale : {0.0f, 0.6f, 1.2f}) {
    t->gameObject()->transform().setLocalScale({scale, scale, 1});
    t->gameObject()->transform().setLocalRotation(scale * 30);
    t->color.a = scale / 2;
    shoot();
  }
  EXPECT_EQ(t->picturesMade(), 2);
  t->text = "Level failed";
  shoot();
  EXPECT_EQ(t->picturesMade(), 3);
  RectTransform::on(t->gameObject()).sizeDelta = {100, 200};  // wraps differently
  shoot();
  EXPECT_EQ(t->picturesMade(), 4);
  // The text has no CJK characters, yet a change of the preferred region still makes a new
  // picture.
  FontLibrary::setPreferredCjk(CjkRegion::Japanese);
  shoot();
  // The preference is static and not tied to this text, so it is switched away from Japanese
  // before the test ends. No shot follows, so this switch adds nothing to the count.
  FontLibrary::setPreferredCjk(CjkRegion::SimplifiedChinese);
  EXPECT_EQ(t->picturesMade(), 5);
}

}  // namespace

namespace {

// Sliced pictures are drawn as rectangle copies cut on whole pixels: at any position and
// size, fractional ones included, they fill their rect (rounded to pixels) with no seam
// between the pieces and nothing outside it.
TEST_F(UiRender, SlicedImagesFillTheirRectWithoutSeamsAtAnySize) {
  // The blue frame is exactly as wide as the 12-pixel border, so the outer pieces are all blue and
  // the middle piece all red. Neither has any green.
  assets.write("ui/solid.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48">
      <rect width="48" height="48" fill="#0000ff"/><rect x="12" y="12" width="24" height="24" fill="#ff0000"/></svg>)");
  assets.write("ui/solid.sprite.json", R"({"border": [12, 12, 12, 12]})");
  struct Case {
    Vec2 center, size;
  };
  const Case cases[] = {{{-200.3f, 300.6f}, {101.4f, 57.7f}},
                        {{150.5f, 280.25f}, {233.3f, 141.9f}},
                        {{-120.8f, -150.45f}, {30.6f, 20.2f}},  // smaller than its borders
                        {{160.1f, -200.9f}, {300.5f, 400.5f}}};
  GameObject* root = canvas();
  // All the cases share one shot, so their rects must stay clear of each other, including the few
  // pixels probed around them.
  for (const Case& c : cases) {
    GameObject* o = box("Sliced", root, c.center, c.size);
    auto* img = o->addComponent<Image>();
    img->sprite = SpriteRef("ui/solid");
    img->type = ImageType::Sliced;
  }
  auto* cam = GameObject::create("Cam");
  cam->setTag("MainCamera");
  // Green is the one channel the picture lacks, so a green value above 128 can only be background.
  cam->addComponent<Camera>()->backgroundColor = Color{0, 1, 0, 1};
  frames(2);
  Shot s = shoot();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.center.x << ", " << c.center.y);
    // Screen pixels (bottom-left origin) of the rect: the canvas centre is (360, 640).
    float x0 = 360 + c.center.x - c.size.x / 2, x1 = x0 + c.size.x;
    // In the first case y runs from 640 + 300.6 - 28.85 = 911.75 to 969.45.
    float y0 = 640 + c.center.y - c.size.y / 2, y1 = y0 + c.size.y;
    int background = 0, outside = 0;
    // Half a pixel is left out on each side, since rounding may give an edge pixel to either the
    // picture or the background. The first case checks rows 913 to 967.
    for (int y = static_cast<int>(std::ceil(y0 + 0.5f)); y < static_cast<int>(y1 - 0.5f); ++y)
      for (int x = static_cast<int>(std::ceil(x0 + 0.5f)); x < static_cast<int>(x1 - 0.5f); ++x)
        background += s.at(x, y).g > 128;
    // Takes one row below and one above the rect, far enough out that rounding cannot reach them:
    // 909 and 971 in the first case.
    for (int x = static_cast<int>(x0) - 3; x <= static_cast<int>(x1) + 3; ++x)
      for (int y : {static_cast<int>(y0) - 2, static_cast<int>(y1) + 2})
        outside += s.at(x, y).g < 128;
    EXPECT_EQ(background, 0) << "the background shows through inside the picture";
    EXPECT_EQ(outside, 0) << "the picture spills out of its rect";
    // The middle stays red, the border blue.
    Vec2 mid{(x0 + x1) / 2, (y0 + y1) / 2};
    // Leaves out the 30.6 x 20.2 case: its height is less than the two borders together (24), so a
    // red middle cannot be counted on.
    if (c.size.x > 60) {
      expectColor(s.at(static_cast<int>(mid.x), static_cast<int>(mid.y)), 255, 0, 0, "middle");
      expectColor(s.at(static_cast<int>(x0) + 3, static_cast<int>(mid.y)), 0, 0, 255, "border");
    }
  }
}

}  // namespace
