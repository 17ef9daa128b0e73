// Tapping parts away: each removal is announced once, the fail detector's count reaches 0
// exactly at the last part, a tap on nothing announces nothing but leaves a ripple, and the
// removal shows and sounds at the part's own pitch.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/game.h"
#include "level/fail_detector.h"
#include "level/useless_click_hint.h"
#include "mechanisms/click_dismiss.h"
#include "parts_fixture.h"
#include "platform/render/sprite_renderer.h"

namespace douse {
namespace {

using testing_support::Probe;

// Taps go through the real input path: a pointer position is injected, frames run, and the tests
// read what followed from the dismiss signal, the detector's count, the sound log and the scene.
// Setup builds three boxes in a row, the component that removes them, a detector set to three and
// a notice object. The tests share this scene layout, so their coordinates refer to boxes centred
// at x = -2, 0 and 2 on y = 1, and taps at y = -3 land on nothing.
class ClickDismissTest : public parts_testing::PartsTest {
 protected:
  // Art and templates are written or copied in before load(), which builds the scene that names
  // them. The probe log is static, so it is cleared here to keep entries of earlier tests out.
  void SetUp() override {
    Probe::log().clear();
    assets.write("Art/box.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
                 R"(<rect width="100" height="100" fill="#FFC83D"/></svg>)");
    assets.write("Templates/Pop.json",
                 R"({"name": "Pop", "components": {"Probe": {"label": "pop"}}})");
    std::string parts;
    for (auto [name, x] : {std::pair{"A", -2}, {"B", 0}, {"C", 2}}) {
      parts += std::string(parts.empty() ? "" : ",") + R"({"name": ")" + name +
               R"(", "tag": "clickable", "position": [)" + std::to_string(x) +
               R"(, 1], "components": {"SpriteRenderer": {"sprite": "Art/box"},
                 "BoxCollider2D": {"size": [1, 1]}}})";
    }
    startGame();  // the sorting layers of the shipped ripple
    shipped("Templates/Effects/TapRipple.json");
    shipped("Level/Effects/ripple.svg");
    // clickableCount has to match the number of boxes built above, or the count would not end at
    // zero with the last one.
    load(R"({"name": "Level", "components": {"ClickDismiss": {"particles": "Templates/Pop",
               "missRipple": "Templates/Effects/TapRipple",
               "uselessClickHint": "Notice"}, "LevelRoot": {}}},
            {"name": "Notice", "components": {"UselessClickHint": {}}},
            {"name": "sprites", "children": [)" +
         parts + R"(]},
            {"name": "Detector", "components": {"FailDetector": {"clickableCount": 3,
               "checkManInScreen": false}}})");
    cd = comp<ClickDismiss>("Level");
    detector = comp<FailDetector>("Detector");
    // A fatal failure in SetUp keeps the test body from running, so the tests use both pointers
    // without checking them again.
    ASSERT_TRUE(cd && detector);
    cd->onDismiss.connect([this](eng::GameObject* o) { heard.push_back(o); });
  }
  // Down and up get a frame each, so the press and the release are seen separately; a tap
  // therefore costs two frames of game time.
  void tap(eng::Vec2 world) {
    eng::Vec2 p = screenAt(world);
    eng::Input::injectPointerDown(p);
    frames(1);
    eng::Input::injectPointerUp(p);
    frames(1);
  }

  ClickDismiss* cd = nullptr;
  FailDetector* detector = nullptr;
  std::vector<eng::GameObject*> heard;
};

TEST_F(ClickDismissTest, EachPartIsAnnouncedOnceAndTheCountEndsAtZeroWithTheLastOne) {
  // Looked up before any tap; a removed part is switched off rather than freed at once, which is
  // why a can still be read and passed to dismiss() below.
  eng::GameObject* a = obj("sprites/A");
  eng::GameObject* b = obj("sprites/B");
  eng::GameObject* c = obj("sprites/C");

  tap({-2, 1});
  EXPECT_EQ(heard, std::vector<eng::GameObject*>{a});
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(detector->clickableCount, 2);

  // The spot where A was, and a spot with nothing: no announcement, no count.
  tap({-2, 1});
  tap({0, -3});
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(detector->clickableCount, 2);
  EXPECT_FALSE(cd->dismiss(a)) << "a removed part is never removed twice";
  EXPECT_EQ(detector->clickableCount, 2);

  // B is 1 x 1 around (0, 1), so it reaches x = 0.5 and y = 1.5; this tap lands 0.05 inside both
  // edges.
  tap({0.45f, 1.45f});  // a corner of B still hits it
  EXPECT_EQ(detector->clickableCount, 1);
  tap({2, 1});
  EXPECT_EQ(heard, (std::vector<eng::GameObject*>{a, b, c}));
  EXPECT_EQ(detector->clickableCount, 0);
}

TEST_F(ClickDismissTest, ARemovalPopsWithTheEffectAndTheSound) {
  // The tap removes B: what is asked of it later is read now.
  const eng::Vec3 where = obj("sprites/B")->transform().position();
  int before = plays("ballon");
  tap({0, 1});
  EXPECT_EQ(plays("ballon"), before + 1);
  eng::GameObject* pop = obj("Pop");
  ASSERT_NE(pop, nullptr) << "the particles template is made where the part was";
  EXPECT_EQ(pop->transform().position(), where);

  // A copy of the part's picture squashes, swells and fades in its place, then goes; the
  // part itself is gone at once.
  EXPECT_FALSE(obj("sprites/B")->activeSelf());
  // A Ref turns false when its object is destroyed, which the loop and the final check rely on; a
  // raw pointer would dangle.
  eng::Ref<eng::GameObject> ghost = obj("TapPopGhost");
  ASSERT_TRUE(ghost);
  ASSERT_EQ(ghost->childCount(), 1u);
  eng::Ref<eng::SpriteRenderer> sprite = ghost->child(0)->getComponent<eng::SpriteRenderer>();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->sprite.path(), "Art/box");
  eng::Vec3 squashed = ghost->transform().localScale();
  EXPECT_LT(squashed.y, 0.95f) << "flatter first";
  EXPECT_GT(squashed.x, 1.0f) << "and wider";
  // Starting values that any real reading replaces: faintest stays at 1 unless the alpha really
  // drops.
  float widest = 0, tallest = 0, faintest = 1;
  // The readings come before the frame step because that step may destroy the ghost; the loop
  // condition then stops the next reading.
  for (int frame = 0; frame < 14 && ghost; ++frame) {
    widest = std::max(widest, ghost->transform().localScale().x);
    tallest = std::max(tallest, ghost->transform().localScale().y);
    faintest = std::min(faintest, sprite->color.a);
    frames(1);
  }
  EXPECT_GT(widest, 1.1f);
  EXPECT_GT(tallest, 1.1f) << "then it swells all round";
  EXPECT_LT(faintest, 1.0f);
  EXPECT_FALSE(ghost) << "gone within 14 frames";
  EXPECT_EQ(obj("TapPopGhost"), nullptr);
}

TEST_F(ClickDismissTest, EachPartPopsAtItsOwnPitchNearTheClipsOwn) {
  std::vector<float> pitches;
  for (eng::Vec2 at : {eng::Vec2{-2, 1}, eng::Vec2{0, 1}, eng::Vec2{2, 1}}) {
    tap(at);
    // The audio keeps just the latest pitch, so it is read straight after its tap, before the next
    // one replaces it.
    pitches.push_back(eng::Audio::get().lastEffectPitch("Audio/ballon"));
  }
  ASSERT_EQ(plays("ballon"), 3);
  for (float p : pitches) {
    EXPECT_GE(p, 1 - ClickDismiss::kPopPitchSpread);
    EXPECT_LE(p, 1 + ClickDismiss::kPopPitchSpread);
  }
  // All three pairs are compared, since two unequal neighbours could still leave the first and
  // last the same.
  EXPECT_NE(pitches[0], pitches[1]);
  EXPECT_NE(pitches[1], pitches[2]);
  EXPECT_NE(pitches[0], pitches[2]);
}

TEST_F(ClickDismissTest, AMissedTapLeavesARippleWhereItLandedThatGoesByItself) {
  tap({1, -3});
  eng::GameObject* ripple = obj("TapRipple");
  ASSERT_NE(ripple, nullptr);
  EXPECT_NEAR(ripple->transform().position().x, 1, 1e-4f);
  EXPECT_NEAR(ripple->transform().position().y, -3, 1e-4f);
  frames(25);  // 0.42 s: past its 0.35 s
  EXPECT_EQ(obj("TapRipple"), nullptr);

  tap({0, 1});
  EXPECT_EQ(obj("TapRipple"), nullptr) << "a tap that removes a part is no miss";
  tap({0, 1});
  ASSERT_NE(obj("TapRipple"), nullptr) << "the spot of a removed part is a miss";
  // Height 1 tells this ripple from the first one, which was at -3.
  EXPECT_NEAR(obj("TapRipple")->transform().position().y, 1, 1e-4f);
}

TEST_F(ClickDismissTest, TheNoticeComesAfterThreeUselessTapsInARow) {
  auto* notice = comp<UselessClickHint>("Notice");
  tap({0, -3});
  tap({0, -3});
  // Without the reset, the misses around this hit would add up to four and the notice would
  // already show at the check below.
  tap({0, 1});  // a hit starts the count again
  tap({0, -3});
  tap({0, -3});
  EXPECT_FALSE(notice->showing());
  tap({0, -3});
  EXPECT_TRUE(notice->showing());
  EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
}  // namespace douse
