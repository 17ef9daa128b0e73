// The components that dress figures of the man: a part following the skin in use, a display
// copy lifted and dressed by ManReDeal (its particles alive while a dialog stops time), a
// figure lifted by ManSortLayer, and the hurt sound of an arrow.

#include "skins/man_skin.h"

#include <gtest/gtest.h>

#include "core/pref_manager.h"
#include "mechanisms/contraption_fixture.h"
#include "platform/particles/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/time/time.h"
#include "skins/man_re_deal.h"
#include "skins/man_sort_layer.h"
#include "skins/man_style_manager.h"
#include "skins/real_time_particle.h"

namespace douse {
namespace {

// Loads small JSON scenes into a running engine and checks what ManSkin, ManReDeal and
// ManSortLayer do to the renderers and particle systems in them. The fixture writes one tiny
// picture per part for skins 0 and 4; part() and sparks() return JSON text that a test nests into
// load(), and the following frames() lets the components start. Results are read back by scene
// path through shown() and order(). The skin in use is shared state: ManStyleManager reads the
// stored value once, so a test that wants skin 4 stores it before loading its scene.
constexpr char kSvg[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";

class ManSkinTest : public contraption_testing::ContraptionTest {
 protected:
  // Every picture has the same content, so the tests can only tell skins and parts apart by sprite
  // path. No "hat" is written, which gives one test a key without a picture.
  ManSkinTest() {
    for (const char* skin : {"0", "4"})
      for (const char* key : {"head", "torso", "arm", "hand", "eyes", "spark"})
        assets.write(std::string("Man/man") + skin + "/" + key + ".svg", kSvg);
    assets.write("Audio/man_hurt.wav", audio_test::sineWav(80));
  }
  // Resets the scale even when a test ends before its own reset.
  ~ManSkinTest() override { eng::Time::setTimeScale(1); }
  static std::string shown(const std::string& path) {
    return comp<eng::SpriteRenderer>(path)->sprite.path();
  }
  static int order(const std::string& path) {
    return comp<eng::SpriteRenderer>(path)->sortingOrder;
  }
  // `children` is pasted in as it stands, so several children must already be joined with commas.
  // part("Arm", "arm", 1) gives an object "Arm" whose SpriteRenderer has sprite "Man/man0/arm" and
  // order 1. No ManSkin is written, so one found on such a part later was added by the component
  // under test.
  static std::string part(const std::string& name, const std::string& key, int order,
                          const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "components": {"SpriteRenderer": {"sprite": "Man/man0/)" +
           key + R"(", "sortingOrder": )" + std::to_string(order) + "}}" +
           (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
  }
  // The fixed seed keeps runs repeatable. At 40 particles a second, each living one second, half a
  // second of simulation is ample to see some alive.
  static std::string sparks(const std::string& name, int order) {
    return R"({"name": ")" + name +
           R"(", "components": {"ParticleSystem": {"seed": 3, "rateOverTime": 40, "startLifetime": [1, 1], "sortingOrder": )" +
           std::to_string(order) + "}}}";
  }
};

TEST_F(ManSkinTest, EveryPartSwitchesToTheNewSkinTheMomentItChanges) {
  PrefManager::setManStyle("4");
  // All three renderers start with a skin 0 picture, so a man4 path after one frame must come from
  // ManSkin. Hat starts with a valid picture too, so its null sprite shows that a missing picture
  // replaces the old one instead of leaving it in place.
  load(
      R"({"name": "Head", "components": {"SpriteRenderer": {"sprite": "Man/man0/head"}, "ManSkin": {"key": "head"}}},
          {"name": "Torso", "components": {"SpriteRenderer": {"sprite": "Man/man0/torso"}, "ManSkin": {"key": "torso"}}},
          {"name": "Hat", "components": {"SpriteRenderer": {"sprite": "Man/man0/head"}, "ManSkin": {"key": "hat"}}})");
  frames(1);
  EXPECT_EQ(shown("Head"), "Man/man4/head") << "the stored skin is worn from the start";
  EXPECT_EQ(shown("Torso"), "Man/man4/torso");
  EXPECT_EQ(comp<eng::SpriteRenderer>("Hat")->sprite.get(), nullptr)
      << "a part the skin has no picture for draws nothing";

  // No frame runs between the change and the checks, so the parts must switch inside the call and
  // not at their next update.
  ManStyleManager::instance().changeManStyle("0");
  EXPECT_EQ(shown("Head"), "Man/man0/head");
  EXPECT_EQ(shown("Torso"), "Man/man0/torso");

  // A destroyed part must stop listening: the next change has to reach Head without touching
  // Torso. The frame in between lets the destruction finish.
  eng::GameObject::destroy(obj("Torso"));
  frames(1);
  ManStyleManager::instance().changeManStyle("4");
  EXPECT_EQ(shown("Head"), "Man/man4/head");
}

TEST_F(ManSkinTest, ADisplayCopyIsLiftedAndDressedPartByPart) {
  PrefManager::setManStyle("4");
  // Parts at orders 0 to 5, nested two deep; the root's own renderer is not a part.
  load(
      R"({"name": "Copy", "components": {"SpriteRenderer": {"sprite": "Man/man0/torso"}, "ManReDeal": {"baseOrder": 10}}, "children": [)" +
      part("Torso", "torso", 0, part("Head", "head", 3, part("Eyes", "eyes", 4))) + "," +
      part("Arm", "arm", 1, part("Hand", "hand", 2, sparks("Sparks", 5))) + "]}");
  frames(1);
  // Each expected order is the part's own order plus the baseOrder of 10, so Eyes at 4 ends at 14.
  // The lift adds to the orders and so keeps the parts' order among themselves.
  const std::pair<const char*, int> parts[] = {{"Copy/Torso", 10},
                                               {"Copy/Arm", 11},
                                               {"Copy/Arm/Hand", 12},
                                               {"Copy/Torso/Head", 13},
                                               {"Copy/Torso/Head/Eyes", 14}};
  for (const auto& [path, lifted] : parts) {
    EXPECT_EQ(order(path), lifted) << path;
    // ManReDeal has added this component and derived its key from the sprite: "Man/man0/head"
    // gives "head". The loop compares the picture with whatever key was found, so the check on
    // Head below pins one key by its text.
    ManSkin* skin = comp<ManSkin>(path);
    ASSERT_NE(skin, nullptr) << path;
    EXPECT_EQ(shown(path), "Man/man4/" + skin->key) << path;
  }
  EXPECT_EQ(comp<ManSkin>("Copy/Torso/Head")->key, "head");
  EXPECT_EQ(order("Copy"), 0);
  EXPECT_EQ(comp<ManSkin>("Copy"), nullptr);
  // Particle systems are lifted by the same rule, 5 + 10 = 15, and get a RealTimeParticle where a
  // sprite part gets a ManSkin.
  EXPECT_EQ(comp<eng::ParticleSystem>("Copy/Arm/Hand/Sparks")->sortingOrder, 15);
  ASSERT_NE(comp<RealTimeParticle>("Copy/Arm/Hand/Sparks"), nullptr);

  ManStyleManager::instance().changeManStyle("0");
  EXPECT_EQ(shown("Copy/Torso/Head/Eyes"), "Man/man0/eyes");
}

TEST_F(ManSkinTest, ACopysParticlesKeepMovingWhileADialogStopsGameTime) {
  load(R"({"name": "Copy", "components": {"ManReDeal": {"baseOrder": 10}}, "children": [)" +
       sparks("Sparks", 0) + "]}," + sparks("Outside", 0));
  // Time stops before the first frame, so neither system has emitted anything at normal speed. The
  // 30 frames of 1/60 s then make 0.5 s of real time, which only the copy's system may live
  // through.
  eng::Time::setTimeScale(0);
  frames(30);
  auto* copy = comp<eng::ParticleSystem>("Copy/Sparks");
  auto* outside = comp<eng::ParticleSystem>("Outside");
  EXPECT_EQ(outside->particleCount(), 0) << "a plain system stands still with game time";
  EXPECT_GT(copy->particleCount(), 0);
  EXPECT_NEAR(copy->time(), 0.5f, 0.05f) << "it runs at real speed";
  EXPECT_NEAR(comp<RealTimeParticle>("Copy/Sparks")->_deltaTime, 1.0f / 60.0f, 1e-4f);

  eng::Time::setTimeScale(1);
  // With game time running, both the engine and RealTimeParticle could advance the copy. Driven
  // twice it would gain 1.0 s in these 30 frames, far outside the 0.05 tolerance around 0.5.
  const float before = copy->time();
  frames(30);
  EXPECT_NEAR(copy->time() - before, 0.5f, 0.05f) << "not driven twice once time runs again";
}

TEST_F(ManSkinTest, ASortLayerLiftsTheFigureAndItsOutsideParticles) {
  // Spark is a separate root, so the figure's own hierarchy does not lead to it; ManSortLayer
  // reaches it through the name in "ps".
  load(
      R"({"name": "Figure", "components": {"SpriteRenderer": {"sprite": "Man/man0/torso", "sortingOrder": 1}, "ManSortLayer": {"baseLayer": 20, "ps": ["Spark"]}}, "children": [)" +
      part("Torso", "torso", 1, part("Head", "head", 2)) + "]}," + sparks("Spark", 3));
  frames(1);
  EXPECT_EQ(order("Figure/Torso"), 21);
  EXPECT_EQ(order("Figure/Torso/Head"), 22);
  EXPECT_EQ(order("Figure"), 1) << "only what lies below the figure's root";
  EXPECT_EQ(comp<eng::ParticleSystem>("Spark")->sortingOrder, 23);
  // A lift repeated in later frames would add 20 again and take Torso from 21 to 41.
  frames(5);
  EXPECT_EQ(order("Figure/Torso"), 21) << "lifted once";
}

TEST_F(ManSkinTest, AnArrowHittingAPartHurtsOtherBodiesDoNot) {
  // Makes a small dynamic body at height 1. At x of -1, 0 and 1 the three bodies lie within the
  // part's width of 4 and stay clear of one another, so what each lands on is the part.
  const auto falling = [](const char* name, float x, const char* tag, bool active = true) {
    return std::string(R"({"name": ")") + name + R"(", "tag": ")" + tag + R"(", "active": )" +
           (active ? "true" : "false") + R"(, "position": [)" + std::to_string(x) +
           R"(, 1], "components": {"Rigidbody2D": {}, "BoxCollider2D": {"size": [0.2, 0.2]}}})";
  };
  load(
      R"({"name": "Part", "components": {"SpriteRenderer": {"sprite": "Man/man0/arm"}, "BoxCollider2D": {"size": [4, 0.2]}, "ManSkin": {"key": "arm"}}},)" +
      falling("Box", -1, "Untagged") + "," + falling("Stone", 0, "metal") + "," +
      falling("Arrow", 1, "arrow", false));
  // The arrow is still inactive here, so this stretch covers the untagged and "metal" bodies
  // alone. The single play counted later can then only belong to the arrow.
  seconds(1.5);
  EXPECT_EQ(plays("man_hurt"), 0);
  obj("Arrow")->setActive(true);
  seconds(1.5);
  EXPECT_EQ(plays("man_hurt"), 1);
}

}  // namespace
}  // namespace douse
