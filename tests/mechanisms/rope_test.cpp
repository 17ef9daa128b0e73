// Ropes: the chain of segments their settings make when the level is built, how it hangs,
// how it is cut and when it breaks, and the settings that cannot make a rope.

#include "mechanisms/rope.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "contraption_fixture.h"
#include "mechanisms/click_dismiss.h"
#include "platform/data/json.h"
#include "platform/render/sprite_renderer.h"

namespace douse {
namespace {

using contraption_testing::ContraptionTest;

// Checks how a Rope turns a path of nodes into a chain of segment objects, and how that chain
// behaves. Tests of shape build a scene from JSON and inspect the segments without running a
// frame, while those of hanging, cutting and breaking load the scene and let time pass. The
// templates written by the constructor have to exist before either happens. Their length of 0.5 is
// the measure behind the segment counts and end positions expected throughout.
class RopeTest : public ContraptionTest {
 protected:
  RopeTest() {
    // Half a unit long, a tenth thick; a tappable one with a tall hit area.
    assets.write("Templates/Seg.json", R"({"name": "Seg", "components": {
        "SpriteRenderer": {"drawMode": "Sliced", "size": [0.5, 0.1]},
        "Rigidbody2D": {"mass": 1}, "BoxCollider2D": {"size": [0.5, 0.1]}}})");
    // The trigger box is 0.96 tall around a body only 0.1 thick, so a tap can miss the drawn rope
    // and still hit the segment.
    assets.write("Templates/Cut.json", R"({"name": "Cut", "tag": "clickable", "components": {
        "SpriteRenderer": {"drawMode": "Sliced", "size": [0.5, 0.1], "color": "#FFC83D"},
        "Rigidbody2D": {"mass": 1}, "BoxCollider2D": {"size": [0.5, 0.1]},
        "BoxCollider2D#2": {"isTrigger": true, "size": [0.5, 0.96]}}})");
    // Has a body but no SpriteRenderer, which is what the failure test needs.
    assets.write("Templates/Bare.json", R"({"name": "Bare", "components": {"Rigidbody2D": {}}})");
  }
  // The fields follow a comma, so they must hold at least one setting to keep the JSON valid.
  static std::string rope(const std::string& fields) {
    return R"({"name": "R", "components": {"Rope": {"SegmentsTemplates": ["Templates/Seg"], )" +
           fields + "}}}";
  }
  // Builds a scene of `objects` without running it.
  static std::unique_ptr<eng::Scene> build(const std::string& objects) {
    // The segments are already children of the rope when buildScene returns, with no frame needed.
    eng::JsonDocument doc = eng::JsonDocument::parse("{\"objects\": [" + objects + "]}", "T.json");
    return eng::SceneBuilder::buildScene("T", doc.root());
  }
  // Looks at the top level only; a nested rope has to be reached with findChild from its holder.
  // Gives null when no root has the name.
  static eng::GameObject* root(eng::Scene& s, const std::string& name) {
    for (eng::GameObject* r : s.roots())
      if (r->name() == name) return r;
    return nullptr;
  }
  // The far end of a segment along its length.
  static eng::Vec2 endOf(eng::GameObject* seg) {
    // Half the template's length from its centre. The transform applies scale and rotation, so a
    // segment stretched by 1.1 ends 0.275 from its centre.
    return seg->transform().transformPoint({0.25f, 0, 0}).xy();
  }
};

TEST_F(RopeTest, TheSegmentsExistOnceTheFileIsBuiltAndArePinnedInAChain) {
  // The path is 3 units long, so it takes 3 / 0.5 = 6 segments, the first centred at -1.5 + 0.25 =
  // -1.25.
  auto scene = build(rope(R"("nodes": [[-1.5, 1], [1.5, 1]], "bendLimit": 30)"));
  eng::GameObject* r = root(*scene, "R");
  ASSERT_EQ(r->childCount(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    eng::GameObject* seg = r->child(i);
    SCOPED_TRACE(seg->name());
    EXPECT_EQ(seg->name(), "Segment" + std::to_string(i));
    EXPECT_NEAR(seg->transform().position().x, -1.25f + 0.5f * i, 1e-4f);
    EXPECT_NEAR(seg->transform().position().y, 1, 1e-4f);
    auto* j = seg->getComponent<eng::HingeJoint2D>();
    if (i == 0) {
      EXPECT_EQ(j, nullptr) << "the first end hangs free unless asked";
      continue;
    }
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->connectedBody().get(), r->child(i - 1)->getComponent<eng::Rigidbody2D>());
    // Anchors are in each body's own space, so the left end of this segment and the right end of
    // the previous one are the same point of the rope.
    EXPECT_NEAR(j->anchor().x, -0.25f, 1e-4f) << "pinned at the shared end";
    EXPECT_NEAR(j->connectedAnchor().x, 0.25f, 1e-4f);
    EXPECT_TRUE(j->useLimits());
    EXPECT_FLOAT_EQ(j->lowerAngle(), -30);
    EXPECT_FLOAT_EQ(j->upperAngle(), 30);
  }
}

TEST_F(RopeTest, ThePathIsFilledAsTheOverflowModeSays) {
  struct Case {
    const char* fields;
    size_t count;
    float scale;  // of each segment's length
    float end;    // x where the last segment ends
  };
  // 1.1 / 0.5 is 2.2 segments. Round takes 2 and stretches them by 1.1 / 1.0, Shrink takes 3 and
  // squeezes their 1.5 into 1.1, and Extend leaves 3 at full size and overshoots to 1.5. With an
  // overlap of 0.5 each further segment adds only 0.25, so 3 cover 1.0 and 4 cover 1.25 before
  // scaling.
  const Case cases[] = {
      {R"("OverflowMode": "Round")", 2, 1.1f, 1.1f},
      {R"("OverflowMode": "Shrink")", 3, 1.1f / 1.5f, 1.1f},
      {R"("OverflowMode": "Extend")", 3, 1, 1.5f},
      {R"("OverflowMode": "Round", "overlapFactor": 0.5)", 3, 1.1f, 1.1f},
      {R"("OverflowMode": "Shrink", "overlapFactor": 0.5)", 4, 1.1f / 1.25f, 1.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    auto scene = build(rope(std::string(R"("nodes": [[0, 0], [1.1, 0]], )") + c.fields));
    eng::GameObject* r = root(*scene, "R");
    ASSERT_EQ(r->childCount(), c.count);
    for (eng::GameObject* seg : r->children())
      EXPECT_NEAR(seg->transform().localScale().x, c.scale, 1e-4f);
    // Whatever the mode, the rope begins exactly on its first node; only the far end may differ.
    EXPECT_NEAR(r->child(0)->transform().transformPoint({-0.25f, 0, 0}).x, 0, 1e-4f);
    EXPECT_NEAR(endOf(r->child(c.count - 1)).x, c.end, 1e-4f);
  }
}

TEST_F(RopeTest, SegmentsFollowABendInThePathAndTheRopesOwnPlace) {
  auto scene = build(R"({"name": "Holder", "position": [2, 3], "children": [)" +
                     rope(R"("nodes": [[0, 0], [1, 0], [1, -1]])") + "]}");
  eng::GameObject* r = root(*scene, "Holder")->findChild("R");
  ASSERT_EQ(r->childCount(), 4u);
  // Segments 1 and 2 lie on either side of the bend, so the turn to -90 falls between them.
  EXPECT_NEAR(r->child(1)->transform().rotation(), 0, 1e-3f);
  EXPECT_NEAR(r->child(2)->transform().rotation(), -90, 1e-3f);
  // The nodes are relative to the rope's place: the last one, (1, -1), under a holder at (2, 3)
  // comes out at (3, 2).
  EXPECT_NEAR(endOf(r->child(3)).x, 3, 1e-4f);
  EXPECT_NEAR(endOf(r->child(3)).y, 2, 1e-4f);
}

TEST_F(RopeTest, SegmentKindsGoInTurnOrAtRandomTheSameWayEachTime) {
  // The tag tells the kinds apart, because the rope renames its segments and the template names
  // are lost.
  assets.write("Templates/SegB.json", R"({"name": "SegB", "tag": "B", "components": {
      "SpriteRenderer": {"drawMode": "Sliced", "size": [0.5, 0.1]}, "Rigidbody2D": {}}})");
  auto kinds = [&](const char* mode) {
    auto scene = build(R"({"name": "R", "components": {"Rope": {
        "SegmentsTemplates": ["Templates/Seg", "Templates/SegB"], "SegmentsMode": ")" +
                       std::string(mode) + R"(", "nodes": [[0, 0], [6, 0]]}}})");
    std::string k;
    for (eng::GameObject* seg : root(*scene, "R")->children())
      k += seg->compareTag("B") ? 'B' : 'A';
    return k;
  };
  EXPECT_EQ(kinds("RoundRobin"), "ABABABABABAB");
  std::string picked = kinds("Random");
  EXPECT_EQ(picked.size(), 12u);
  EXPECT_NE(picked.find('A'), std::string::npos);
  EXPECT_NE(picked.find('B'), std::string::npos);
  EXPECT_NE(picked, "ABABABABABAB");
  // This builds the scene afresh, so picks that ran on from the previous build's random sequence
  // would most likely give a different string.
  EXPECT_EQ(kinds("Random"), picked) << "a level looks the same each time it loads";
}

// A crate hung from the world on a rope of four tappable segments.
class HangingRopeTest : public RopeTest {
 protected:
  // The rope runs from the world at (0, 2) down to the crate at (0, 0), 2 units in four segments.
  // Any extra settings must start with a comma, since they follow the last field directly.
  void hangCrate(float crateMass, const std::string& extra = "") {
    load(R"({"name": "Level", "components": {"ClickDismiss": {}}},
            {"name": "Crate", "position": [0, 0], "components": {
               "Rigidbody2D": {"mass": )" +
         std::to_string(crateMass) + R"(}, "BoxCollider2D": {"size": [0.4, 0.4]}}},
            {"name": "R", "components": {"Rope": {"SegmentsTemplates": ["Templates/Cut"],
               "nodes": [[0, 2], [0, 0]], "HangFirstSegment": true, "HangLastSegment": true,
               "LastSegmentConnectedBody": "Crate")" +
         extra + "}}}");
  }
};

TEST_F(HangingRopeTest, CuttingASegmentDropsWhatHangsBelowIt) {
  hangCrate(1);
  seconds(2);
  EXPECT_GT(y("Crate"), -0.3f) << "it hangs";
  auto* taps = comp<ClickDismiss>("Level");
  eng::GameObject* cut = obj("R/Segment1");
  // Segment1 hangs from y 1.5 to 1.0, so its centre is at 1.25. The point 0.3 to the side is
  // outside the 0.05 half thickness of the body but inside the 0.48 reach of the trigger.
  ASSERT_EQ(ClickDismiss::clickableAt({0.3f, 1.25f}), cut) << "tappable beside the thin rope";
  ASSERT_TRUE(taps->dismiss(cut));
  seconds(1);
  EXPECT_LT(y("Crate"), -3);
  EXPECT_LT(y("R/Segment3"), -3) << "the rest of the rope falls with it";
  // The top segment spans y 2 to 1.5, which puts its centre at 1.75 while its pin to the world
  // holds.
  EXPECT_NEAR(y("R/Segment0"), 1.75f, 0.1f) << "the part above still hangs";
}

TEST_F(HangingRopeTest, JointsBreakAboveTheirForceOnlyWhenBreakable) {
  struct Case {
    float mass;
    bool breakable;
    bool falls;
  };
  // The topmost joint carries the crate and four segments of mass 1, so 34 in the heavy cases and
  // 6 in the light one. The heavy load appears both with and without BreakableJoints, which shows
  // that BreakForce counts only when that is on.
  for (const Case& c : {Case{30, true, true}, Case{30, false, false}, Case{2, true, false}}) {
    SCOPED_TRACE(std::to_string(c.mass) + (c.breakable ? " breakable" : ""));
    hangCrate(c.mass, std::string(R"(, "BreakForce": 100, "BreakableJoints": )") +
                          (c.breakable ? "true" : "false"));
    seconds(2);
    if (c.falls) {
      EXPECT_LT(y("Crate"), -5);
    } else {
      EXPECT_GT(y("Crate"), -1);
    }
  }
}

TEST_F(RopeTest, WithoutPhysicsTheSegmentsAreOnlyDrawn) {
  // HangFirstSegment is set on purpose: without physics it must not create a joint. The rope lies
  // level, so any segment still simulated would drop away from y 2.
  load(rope(R"("nodes": [[0, 2], [2, 2]], "WithPhysics": false, "HangFirstSegment": true)"));
  seconds(1);
  eng::GameObject* r = obj("R");
  ASSERT_EQ(r->childCount(), 4u);
  for (eng::GameObject* seg : r->children()) {
    EXPECT_NEAR(seg->transform().position().y, 2, 1e-4f);
    // The template's physics components stay on the segment but are switched off.
    EXPECT_FALSE(seg->getComponent<eng::Rigidbody2D>()->enabled());
    EXPECT_FALSE(seg->getComponent<eng::BoxCollider2D>()->enabled());
    EXPECT_EQ(seg->getComponent<eng::HingeJoint2D>(), nullptr);
    EXPECT_TRUE(seg->getComponent<eng::SpriteRenderer>()->enabled());
  }
}

TEST_F(RopeTest, SettingsThatCannotMakeARopeFailTheLevelNamingTheRope) {
  struct Case {
    std::string rope;
    const char* why;
  };
  const Case cases[] = {
      {rope(R"("nodes": [[0, 0]])"), "at least 2 nodes"},
      {rope(R"("nodes": [[1, 1], [1, 1]])"), "one point"},
      {rope(R"("overlapFactor": 1)"), "overlapFactor"},
      {R"({"name": "R", "components": {"Rope": {"SegmentsTemplates": []}}})",
       "at least one segment template"},
      {R"({"name": "R", "components": {"Rope": {"SegmentsTemplates": ["Templates/Bare"]}}})",
       "\"Templates/Bare\" has no SpriteRenderer"},
  };
  // Makes T the running scene, the one that has to survive the failed loads below.
  load("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    try {
      build(c.rope);
      // Reached only if the build did not throw; the failure is recorded and the remaining cases
      // still run.
      ADD_FAILURE() << "built";
    } catch (const eng::DataError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("Rope on \"R\""), std::string::npos) << what;
      EXPECT_NE(what.find(c.why), std::string::npos) << what;
    }
    assets.write("Scenes/Bad.json", "{\"objects\": [" + c.rope + "]}");
    // The same settings read from a scene file make loadScene return false instead of throwing.
    // The frame after it would let a pending scene change take effect, so T must still be active
    // then.
    EXPECT_FALSE(eng::SceneManager::loadScene("Bad"));
    frames(1);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "T") << "the game goes on where it was";
  }
}

}  // namespace
}  // namespace douse
