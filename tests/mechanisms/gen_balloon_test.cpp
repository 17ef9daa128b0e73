// Balloon generators, balloons and glass: what a generator ties its balloon to, how
// balloons burst, and how hard a blow breaks a pane.

#include "mechanisms/gen_balloon.h"

#include <gtest/gtest.h>

#include <string>

#include "contraption_fixture.h"
#include "level/man.h"
#include "mechanisms/linescript.h"
#include "platform/base/log.h"

namespace douse {
namespace {

using contraption_testing::ContraptionTest;

// Scenes are built from JSON and run through real physics to check what a generator makes, what it
// hangs the balloon on and what happens when the balloon meets a ceiling. A generator waits for a
// body to enter its trigger area, then gives way to a balloon hinged to that body, with the
// generator's own mass, gravity and drag. The glass tests further down mostly skip physics and
// hand the pane a made-up collision, so the impulse is exact; one test throws a real ball at it.
class GenBalloonTest : public ContraptionTest {
 protected:
  GenBalloonTest() {
    // The hinge anchor lies 1.5 below the balloon's centre, and the tests place what it holds at
    // that distance. The body is left at its defaults here, so the mass, gravity and drag read
    // later must come from the generator.
    assets.write("Templates/B.json", R"({"name": "Balloon", "tag": "clickable", "components": {
        "Rigidbody2D": {}, "CircleCollider2D": {"radius": 0.4},
        "HingeJoint2D": {"anchor": [0, -1.5]}, "LineRenderer": {}, "Linescript": {}, "Balloon": {}}})");
    assets.write("Templates/Puff.json", R"({"name": "Puff"})");
  }
  // The extra text is spliced between two components, so it has to end with its own comma; left
  // empty, the JSON stays valid.
  static std::string generator(const std::string& extra = "") {
    return R"({"name": "Gen", "components": {
        "BoxCollider2D": {"isTrigger": true, "size": [2, 2]},)" +
           extra + R"(
        "GenBalloon": {"balloonTemplate": "Templates/B", "partical": "Templates/Puff",
                       "mass": 0.3, "gravity": -2, "drag": 1.5}}})";
  }
};

// The hand spans y from -1.1 to -0.7 and so overlaps the area, which reaches down to -1, while the
// head's top at -1.9 stays outside. The hand is thus what sets the generator off, yet the balloon
// must be tied to the link.
TEST_F(GenBalloonTest, TheMansHandTiesTheBalloonToHisLinkAndSetsHimUpright) {
  load(generator() +
       R"(, {"name": "Man", "components": {"Man": {"head": "Man/Head", "link": "Man/Link"}},
      "children": [
        {"name": "Link", "tag": "Man", "position": [0, -3], "rotation": 30, "components": {
           "Rigidbody2D": {"gravityScale": 0}, "BoxCollider2D": {"size": [0.4, 0.8]}}},
        {"name": "Head", "tag": "Man", "position": [0, -2.2], "components": {
           "Rigidbody2D": {"gravityScale": 0}, "CircleCollider2D": {"radius": 0.3}}},
        {"name": "Hand", "tag": "Man", "position": [0.5, -0.9], "components": {
           "Rigidbody2D": {"gravityScale": 0}, "CircleCollider2D": {"radius": 0.2}}}]})");
  // Kept for comparing addresses only: the generator is gone by the time the signal's arguments
  // are checked, so it must not be dereferenced then.
  eng::GameObject* gen = obj("Gen");
  eng::GameObject* told[2] = {nullptr, nullptr};
  // Connected before the next frame, in which the components start and the balloon is made; any
  // later and the signal would be missed.
  comp<GenBalloon>("Gen")->onGenBalloon.connect([&](eng::GameObject* g, eng::GameObject* b) {
    told[0] = g;
    told[1] = b;
  });
  frames(1);  // the hand is inside the area from the first step
  eng::GameObject* balloon = obj("Balloon");
  ASSERT_NE(balloon, nullptr);
  EXPECT_EQ(countRoots("Balloon"), 1);
  EXPECT_EQ(told[0], gen);
  EXPECT_EQ(told[1], balloon);
  EXPECT_EQ(obj("Gen"), nullptr);
  EXPECT_EQ(plays("bubble"), 1);
  // Above his head, not above the hand that touched it.
  EXPECT_NEAR(balloon->transform().position().x, 0, 1e-4f);
  // 1.5 above the head at -2.2 gives -0.7, and x = 0 is the head's, not the hand's 0.5.
  EXPECT_NEAR(balloon->transform().position().y, -0.7f, 1e-4f);
  EXPECT_FLOAT_EQ(balloon->transform().rotation(), 0);
  ASSERT_NE(obj("Puff"), nullptr);
  EXPECT_NEAR(obj("Puff")->transform().position().y, -0.7f, 1e-4f);
  eng::GameObject* link = obj("Man/Link");
  // The link was loaded at 30 degrees, so zero shows that it was turned upright.
  EXPECT_NEAR(link->transform().rotation(), 0, 1e-3f);
  EXPECT_EQ(balloon->getComponent<eng::HingeJoint2D>()->connectedBody().get(),
            link->getComponent<eng::Rigidbody2D>());
  EXPECT_EQ(balloon->getComponent<Linescript>()->ConnectedObj.get(), link);
  auto* rb = balloon->getComponent<eng::Rigidbody2D>();
  EXPECT_FLOAT_EQ(rb->mass(), 0.3f);
  EXPECT_FLOAT_EQ(rb->gravityScale(), -2);
  EXPECT_FLOAT_EQ(rb->linearDrag(), 1.5f);
  // The man's parts have no gravity of their own, so a rise of the link comes from the balloon's
  // negative gravity scale.
  seconds(1);
  EXPECT_GT(y("Man/Link"), -3) << "the balloon lifts him";
}

// The wall covers x from 0.8 to 1 and overlaps the area at once, while the crate's lower edge
// starts at 2.75, well above the area's top at 1. The first check therefore sees the wall alone,
// and the second sees the crate after its fall.
TEST_F(GenBalloonTest, AShapeWithoutABodyIsIgnoredAndTheNextBodyGetsTheBalloon) {
  // A generator on a body of its own, so that fixed shapes reach its area too.
  load(
      generator(R"("Rigidbody2D": {"gravityScale": 0},)") +
      R"(, {"name": "Wall", "position": [0.9, 0], "components": {"BoxCollider2D": {"size": [0.2, 3]}}},
       {"name": "Crate", "position": [0, 3], "components": {
          "Rigidbody2D": {}, "BoxCollider2D": {"size": [0.5, 0.5]}}})");
  seconds(0.3);
  EXPECT_NE(obj("Gen"), nullptr) << "the wall has no body to tie to";
  EXPECT_EQ(obj("Balloon"), nullptr);
  seconds(1);  // the crate falls into the area
  ASSERT_EQ(obj("Gen"), nullptr);
  eng::GameObject* balloon = obj("Balloon");
  ASSERT_NE(balloon, nullptr);
  EXPECT_EQ(balloon->getComponent<eng::HingeJoint2D>()->connectedBody().get(),
            comp<eng::Rigidbody2D>("Crate"));
  EXPECT_EQ(balloon->getComponent<Linescript>()->ConnectedObj.get(), obj("Crate"));
}

// The balloon's top starts at -0.1 and the ceiling's underside is at 1.4, so it rises 1.5 before
// touching. The crate hangs at -2, exactly at the hinge anchor below a balloon at -0.5, so the
// joint starts unstretched.
TEST_F(GenBalloonTest, ABalloonBurstsOnThornsAndWhatItHeldFalls) {
  struct Case {
    const char* name;
    std::string ceiling;
    bool bursts;
  };
  // In the second case the thorn tag is on the child with the shape while the body's own object is
  // untagged, so a balloon that looked just at the body would miss it.
  const Case cases[] = {
      {"thorns", R"({"name": "Top", "tag": "thorn", "position": [0, 1.5], "components": {
                      "BoxCollider2D": {"size": [3, 0.2]}}})",
       true},
      {"thorns on a moving body", R"({"name": "Top", "position": [0, 1.5], "components": {
                      "Rigidbody2D": {"bodyType": "Kinematic"}},
                    "children": [{"name": "Spikes", "tag": "thorn", "components": {
                      "BoxCollider2D": {"size": [3, 0.2]}}}]})",
       true},
      {"a plain ceiling", R"({"name": "Top", "position": [0, 1.5], "components": {
                      "BoxCollider2D": {"size": [3, 0.2]}}})",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sound count runs on from case to case, so each case compares with its own starting
    // value.
    int before = plays("ballon");
    load(c.ceiling + R"(, {"name": "Crate", "position": [0, -2], "components": {
        "Rigidbody2D": {"mass": 0.2}, "BoxCollider2D": {"size": [0.4, 0.4]}}},
      {"template": "Templates/B", "position": [0, -0.5], "components": {
        "Rigidbody2D": {"gravityScale": -3}, "HingeJoint2D": {"connectedBody": "Crate"},
        "Linescript": {"ConnectedObj": "Crate"}}})");
    seconds(1.5);
    EXPECT_EQ(obj("Balloon") == nullptr, c.bursts);
    EXPECT_EQ(plays("ballon") - before, c.bursts ? 1 : 0);
    // Measured once the balloon has burst or come to rest: a freed crate drops by more than 0.5 in
    // the next half second, a held one hardly moves.
    float held = y("Crate");
    seconds(0.5);
    if (c.bursts) {
      EXPECT_LT(y("Crate"), held - 0.5f);
    } else {
      EXPECT_NEAR(y("Crate"), held, 0.05f);
    }
  }
}

// The panes here start with their crack picture switched off, so its active state shows whether a
// blow cracked the glass. The shards template is written in the constructor, before a scene refers
// to it.
class GlassTest : public ContraptionTest {
 protected:
  GlassTest() { assets.write("Templates/Shards.json", R"({"name": "Shards"})"); }
  void pane(const std::string& glass = "{}") {
    load(R"({"name": "Pane", "position": [0, -1], "rotation": 10, "components": {
        "BoxCollider2D": {"size": [2, 0.2]}, "Glass": )" +
         glass + R"(, "GlassCracks": {"cracks": "Pane/Cracks", "shatter": "Templates/Shards"}},
        "children": [{"name": "Cracks", "active": false}]})");
    frames(1);
  }
  // The second point keeps a zero impulse, so averaging the points or taking the last one would
  // give a weaker blow and fail the threshold cases.
  static eng::Collision2D blow(float impulse) {
    eng::Collision2D c;
    eng::ContactPoint2D p;
    p.normalImpulse = impulse;
    c.contacts.push_back(p);
    c.contacts.push_back(eng::ContactPoint2D{});  // only the first point counts
    return c;
  }
  // Calls the handler directly, without a physics contact, then runs a frame so that the pane's
  // removal takes effect.
  void hit(const eng::Collision2D& c) {
    comp<Glass>("Pane")->onCollisionEnter2D(c);
    frames(1);
  }
};

TEST_F(GlassTest, BreaksAtItsBrokenForceAndCracksBelowIt) {
  struct Case {
    const char* glass;
    float impulse;
    bool breaks, cracks;
  };
  // The default pane breaks from 60 inclusive and cracks from 15: 59.9 cracks, 60 breaks, 14
  // leaves no mark. With brokenForce at 10, a blow of 10 breaks it although that is below the 15
  // at which a default pane cracks.
  for (const Case& c :
       {Case{"{}", 59.9f, false, true}, Case{"{}", 60, true, false}, Case{"{}", 14, false, false},
        Case{"{}", 15, false, true}, Case{R"({"brokenForce": 10})", 10, true, false}}) {
    SCOPED_TRACE(std::to_string(c.impulse) + " on " + c.glass);
    pane(c.glass);
    // Created after the scene is loaded and before the blow, so the captured log covers the blow
    // and what follows from it, not the loading.
    eng::LogCapture logs;
    hit(blow(c.impulse));
    EXPECT_TRUE(logs.contains("impulse", eng::LogLevel::Debug)) << "the blow is logged";
    EXPECT_FALSE(logs.contains("impulse", eng::LogLevel::Info)) << "at debug level only";
    EXPECT_FALSE(logs.contains("", eng::LogLevel::Error)) << logs.all();
    EXPECT_EQ(obj("Pane") == nullptr, c.breaks) << "a broken pane goes at once";
    if (c.breaks) {
      // Its cracked picture shows for a few frames, shapeless, before the shards fly.
      eng::GameObject* picture = obj("Pane (cracked)");
      ASSERT_NE(picture, nullptr);
      EXPECT_TRUE(picture->getComponentsInChildren<eng::Collider2D>().empty());
      EXPECT_NE(obj("Pane (cracked)/Cracks"), nullptr);
      EXPECT_EQ(obj("Shards"), nullptr) << "the cracks come first";
      seconds(0.15);
      EXPECT_EQ(obj("Pane (cracked)"), nullptr);
    } else {
      EXPECT_EQ(obj("Pane/Cracks")->activeSelf(), c.cracks);
    }
    EXPECT_EQ(obj("Shards") != nullptr, c.breaks);
  }
}

// An empty contact list has no first point to read, so the handler must cope with it and leave the
// pane whole.
TEST_F(GlassTest, AContactWithoutPointsBreaksNothing) {
  pane();
  hit(eng::Collision2D{});
  EXPECT_NE(obj("Pane"), nullptr);
}

TEST_F(GlassTest, AHeavyFastBodyBreaksItAndALightSlowOneDoesNot) {
  struct Case {
    float mass, speed;
    bool breaks;
  };
  // The ball's edge starts 0.7 above the pane, so it arrives after about 0.07 s at speed 10 and
  // 0.35 s at speed 2, both inside the half second run below. Its momentum is 200 in the first
  // case and 0.4 in the second, far to either side of the default breaking impulse of 60.
  for (const Case& c : {Case{20, 10, true}, Case{0.2f, 2, false}}) {
    SCOPED_TRACE(c.mass);
    // No crack picture is named here, so this also covers a pane that has shards alone.
    load(R"({"name": "Pane", "position": [0, -1], "components": {
               "BoxCollider2D": {"size": [2, 0.2]}, "Glass": {},
               "GlassCracks": {"shatter": "Templates/Shards"}}},
            {"name": "Ball", "position": [0, 0], "components": {
               "Rigidbody2D": {"mass": )" +
         std::to_string(c.mass) + R"(, "gravityScale": 0}, "CircleCollider2D": {"radius": 0.2}}})");
    frames(1);
    comp<eng::Rigidbody2D>("Ball")->setVelocity({0, -c.speed});
    seconds(0.5);
    EXPECT_EQ(obj("Pane") == nullptr, c.breaks);
    EXPECT_EQ(obj("Pane (cracked)"), nullptr) << "its cracked picture has gone by now";
    EXPECT_EQ(obj("Shards") != nullptr, c.breaks);
  }
}

}  // namespace
}  // namespace douse
