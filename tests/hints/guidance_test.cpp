// Tutorial helps: the useless-tap notice, the first level's hand and the guide hand.

#include "hint_fixture.h"
#include "hints/first_user_guide_hand.h"
#include "hints/guide_hand.h"
#include "hints/guide_text.h"
#include "level/useless_click_hint.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/render/sprite_renderer.h"

namespace hint_testing {
namespace {

using douse::UselessClickHint;

// Lets game time run and reads the notice's height. A show moves it 2.2 down and a hide 2.2 up
// from wherever it is, so the height also tells how many moves were carried out. The two tests of
// the hands below build small scenes of their own.
class UselessNoticeTest : public HintTest {
 protected:
  UselessNoticeTest() {
    // The notice starts at height 0, and one frame lets the component start before a test calls
    // it.
    notice_ = eng::GameObject::create("Notice")->addComponent<UselessClickHint>();
    frames(1);
  }
  float y() const { return notice_->transform().position().y; }
  UselessClickHint* notice_;
};

TEST_F(UselessNoticeTest, SlidesDownStaysTwoSecondsAndIgnoresCallsUntilItIsBack) {
  notice_->showHint();
  seconds(0.6);
  EXPECT_NEAR(y(), -2.2f, 1e-4);
  // Had this call been carried out, the notice would go on down to -4.4.
  notice_->showHint();  // within the 2.5 s window: ignored
  seconds(1.0);
  EXPECT_NEAR(y(), -2.2f, 1e-4);
  seconds(1.5);  // 3.1 s after the call: back up
  EXPECT_NEAR(y(), 0, 1e-4);
  EXPECT_FALSE(notice_->showing());
  notice_->showHint();
  seconds(0.6);
  EXPECT_NEAR(y(), -2.2f, 1e-4);
}

// Moves are relative: the hide takes the notice from 0 to 2.2, the show brings it back to 0, and
// the hide that ends its stay lifts it to 2.2 again.
TEST_F(UselessNoticeTest, HidingAHiddenNoticeLiftsItAndTheNextShowOnlyBringsItBack) {
  notice_->hideHint();
  seconds(0.6);
  EXPECT_NEAR(y(), 2.2f, 1e-4);
  notice_->showHint();
  seconds(0.6);
  EXPECT_NEAR(y(), 0, 1e-4);
  seconds(2.0);
  EXPECT_NEAR(y(), 2.2f, 1e-4);
}

// In a window taller than the playfield it still rests out of sight, and shows as far below
// the top of what is seen (below a cut-out there) as it would in the playfield.
TEST(UselessNotice, RestsAboveTheTopOfAnyViewClearOfTheCutOut) {
  struct Case {
    float w, h, top;  // window and top inset, screen pixels
  };
  for (Case c : {Case{720, 1280, 0}, Case{1080, 2400, 0}, Case{1080, 2400, 140}}) {
    SCOPED_TRACE(std::to_string(c.h) + " tall, inset " + std::to_string(c.top));
    eng::Engine engine;
    eng::Screen::fitToWindow({c.w, c.h});
    eng::Screen::setSafeInsets(0, c.top, 0, 0);
    eng::GameObject* cam = eng::GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<eng::Camera>()->orthographicSize = 6.4f;
    eng::GameObject* n = eng::GameObject::create("Notice");
    n->transform().setPosition({0, 7.6f, 0});
    auto* notice = n->addComponent<UselessClickHint>();
    engine.step(1.0 / 60);
    eng::Rect view = eng::Camera::main()->viewRect();
    float inset = c.top * view.height / static_cast<float>(eng::Screen::height());
    EXPECT_NEAR(n->transform().position().y, view.yMax() + 1.2f, 1e-3);
    notice->showHint();
    for (int i = 0; i < 40; ++i) engine.step(1.0 / 60);
    EXPECT_NEAR(n->transform().position().y, view.yMax() - inset - 1.0f, 1e-3);
  }
  eng::Screen::fitToWindow({720, 1280});
  eng::Screen::setSafeInsets(0, 0, 0, 0);
}

TEST_F(UselessNoticeTest, APausedGameHoldsItsWait) {
  notice_->showHint();
  seconds(0.6);
  eng::Time::setTimeScale(0);
  seconds(5);
  EXPECT_NEAR(y(), -2.2f, 1e-4);
  EXPECT_TRUE(notice_->showing());
  eng::Time::setTimeScale(1);
  // The 5 paused seconds do not count: 0.6 + 1.3 = 1.9 s of game time, still within the stay.
  // Another 0.7 s makes 2.6 s, and the notice is back up.
  seconds(1.3);
  EXPECT_NEAR(y(), -2.2f, 1e-4);
  seconds(0.7);
  EXPECT_NEAR(y(), 0, 1e-4);
}

TEST_F(HintTest, TheFirstLevelHandGoesAtTheRemovalOfAnyPart) {
  writeLevel(
      "t_1", part("A", -2, 0) + "," + part("B", 2, 0),
      R"({"name": "FirstHand", "position": [-2, 0], "components": {"FirstUserGuideHand": {}}})");
  enter("t_1");
  frames(1);
  ASSERT_TRUE(find("FirstHand")->activeSelf());
  tapper()->tapAt({360, 1100});  // a tap on nothing removes nothing
  frames(1);
  EXPECT_TRUE(find("FirstHand")->activeSelf());
  tapper()->tapAt(screenOf(sprite("B")));  // not the part it points at
  // Checked without a frame in between, so the removal itself has to hide the hand.
  EXPECT_FALSE(find("FirstHand")->activeSelf());
  tapper()->tapAt(screenOf(sprite("A")));
  EXPECT_FALSE(find("FirstHand")->activeSelf());
}

TEST_F(HintTest, TheGuideHandGlidesToItsEndFadesAndStartsOver) {
  assets.write("Scenes/G.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": {"Camera": {}}},
    {"name": "End", "position": [1, 3]},
    {"name": "Hand", "position": [1, -1], "components": {"SpriteRenderer": {},
                                                       "GuideHand": {"endPos": "End"}}}]})");
  enter("G");
  eng::GameObject* h = find("Hand");
  auto* sprite = h->getComponent<eng::SpriteRenderer>();
  float most = 0, highest = -10;
  bool fadedAtTheEnd = false;
  for (int i = 0; i < 284; ++i) {  // a little under one loop of 4.75 s
    frames(1);
    most = std::max(most, sprite->color.a);
    highest = std::max(highest, h->transform().position().y);
    if (h->transform().position().y > 2.999f && sprite->color.a < 0.05f) fadedAtTheEnd = true;
  }
  EXPECT_NEAR(most, 1.0f, 0.01f);  // opaque at its most
  EXPECT_NEAR(highest, 3, 1e-3);
  EXPECT_TRUE(fadedAtTheEnd);
  EXPECT_FLOAT_EQ(h->transform().position().x, 1);
  seconds(0.1);  // the next loop starts from the placed position, transparent
  EXPECT_NEAR(h->transform().position().y, -1, 0.01f);
  EXPECT_NEAR(sprite->color.a, 0, 0.05f);
}

TEST_F(HintTest, AGuideCaptionBobsTheSameHeightInTheLevelAndOnACanvas) {
  // A canvas counts in game-screen pixels, a level in units of 100 of them (720 x 1280).
  assets.write("Scenes/G.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": {"Camera": {}}},
    {"name": "InLevel", "position": [0, 2], "components": {"GuideText": {}}},
    {"name": "Canvas", "components": {"Canvas": {"renderMode": "ScreenSpaceCamera"}}, "children": [
      {"name": "Caption", "components": {"RectTransform": {"anchoredPosition": [0, 300]},
                                         "GuideText": {}}}]}]})");
  enter("G");
  eng::GameObject* level = find("InLevel");
  eng::GameObject* caption = find("Canvas/Caption");
  frames(1);
  const float levelFrom = level->transform().position().y;
  const float captionFrom = caption->transform().position().y;
  float levelTop = levelFrom, captionTop = captionFrom;
  for (int i = 0; i < 60; ++i) {  // one rise and fall of 0.5 s each
    frames(1);
    levelTop = std::max(levelTop, level->transform().position().y);
    captionTop = std::max(captionTop, caption->transform().position().y);
  }
  EXPECT_NEAR(levelTop - levelFrom, douse::GuideText::kRise, 0.01f);
  EXPECT_NEAR(captionTop - captionFrom, 100 * douse::GuideText::kRise, 1.0f);
}

}  // namespace
}  // namespace hint_testing
