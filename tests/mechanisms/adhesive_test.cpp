// Glue pads: the mutual pull with moving bodies in the area, the glue on fixed contacts
// (adding up, no spin, following a moving anchor, nothing piling up while paused), anchors
// replaced and stale ones leaving one per frame, and the pad released by a tap.

#include <gtest/gtest.h>

#include "mechanisms/adhesive.h"
#include "mechanisms/click_dismiss.h"
#include "parts_fixture.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/time/time.h"
#include "test_support.h"

namespace douse {
namespace {

// A 0.4 x 0.4 pad of 1 kg with a trigger area of radius `area`.
std::string pad(const std::string& name, eng::Vec2 at, const std::string& body,
                const std::string& adhesive, float area = 1.5f, const std::string& more = "") {
  // The solid box is what touches walls, and the trigger circle is the area of the pull. `body`
  // and `adhesive` are the inner fields of their components, while `more` holds whole components
  // without a leading comma. The comma is added here only when `more` has text, since a dangling
  // one would break the JSON.
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + ", " +
         std::to_string(at.y) + R"(], "components": {"Rigidbody2D": {)" + body +
         R"(}, "BoxCollider2D": {"size": [0.4, 0.4]},
           "CircleCollider2D": {"isTrigger": true, "radius": )" +
         std::to_string(area) + R"(}, "Adhesive": {)" + adhesive + "}" +
         (more.empty() ? "" : ", " + more) + "}}";
}

class AdhesiveTest : public parts_testing::PartsTest {
 protected:
  static eng::Rigidbody2D* body(const std::string& path) { return comp<eng::Rigidbody2D>(path); }
  // Counts the anchor objects really present among the direct children. This can exceed
  // anchorCount(), which covers only the anchors the pad still tracks.
  static size_t anchorsUnder(const std::string& path) {
    size_t n = 0;
    for (eng::GameObject* c : obj(path)->children()) n += c->name() == "anchor";
    return n;
  }
};

TEST_F(AdhesiveTest, MovingBodiesInTheAreaAndThePadPullEachOtherFixedOnesDoNot) {
  eng::Physics2D::setGravity({0, 0});
  // All three bodies sit one unit from the pad, inside its radius of 1.5, so the body type alone
  // decides which of them is pulled.
  load(pad("Pad", {0, 0}, "", R"("force": 4)") + R"(,
       {"name": "Ball", "position": [1, 0], "components": {"Rigidbody2D": {},
          "CircleCollider2D": {"radius": 0.1}}},
       {"name": "Kinematic", "position": [0, 1], "components": {
          "Rigidbody2D": {"bodyType": "Kinematic"}, "CircleCollider2D": {"radius": 0.1}}},
       {"name": "Static", "position": [0, -1], "components": {
          "Rigidbody2D": {"bodyType": "Static"}, "CircleCollider2D": {"radius": 0.1}}})");
  seconds(0.2);
  // 4 N each way on 1 kg over 12 steps.
  eng::Vec2 vPad = body("Pad")->velocity(), vBall = body("Ball")->velocity();
  // 4 * 12 / 60 gives a speed of 0.8 for both, with opposite signs because the ball lies on the
  // positive side of the pad.
  EXPECT_NEAR(vBall.x, -4.0f * 12 / 60, 1e-3f) << "pulled towards the pad";
  EXPECT_NEAR(vPad.x, 4.0f * 12 / 60, 1e-3f) << "and the pad towards it";
  EXPECT_NEAR(vPad.y, 0, 1e-4f) << "nothing from the fixed bodies";
  EXPECT_EQ(body("Kinematic")->velocity(), eng::Vec2(0, 0));
  EXPECT_EQ(obj("Kinematic")->transform().position().xy(), eng::Vec2(0, 1));
}

TEST_F(AdhesiveTest, TwoPadsInEachOthersAreaPullEachOther) {
  eng::Physics2D::setGravity({0, 0});
  // The centres are 1.6 apart. Each area of radius 1.5 reaches the near edge of the other box at
  // 1.4, while the boxes stay 1.2 apart, so no contact disturbs the speeds.
  load(pad("A", {-0.8f, 0}, "", R"("force": 1)") + "," + pad("B", {0.8f, 0}, "", R"("force": 1)"));
  seconds(0.2);
  // Each pad pulls for every pair of shapes in which one of its own is an area: its area
  // on the other's pad and on the other's area, its pad in the other's area; and the other
  // pad does the same: 6 N on 1 kg.
  EXPECT_NEAR(body("A")->velocity().x, 6.0f * 12 / 60, 1e-3f);
  EXPECT_NEAR(body("B")->velocity().x, -6.0f * 12 / 60, 1e-3f);
  EXPECT_NEAR(body("A")->velocity().y, 0, 1e-5f);
}

struct Wall {
  const char* what;
  float forceOnStatic;
  bool holds;
};
// GoogleTest finds this function by argument-dependent lookup when it prints a parameter, so it
// must stay in the same namespace as the struct.
void PrintTo(const Wall& w, std::ostream* os) {
  *os << w.what;
}

class AdhesiveWall : public AdhesiveTest, public testing::WithParamInterface<Wall> {};

TEST_P(AdhesiveWall, APadThatTouchesAWallStaysThere) {
  const Wall& w = GetParam();
  // The wall's face is at -0.8 and the pad's left edge at -0.79. The small push below closes that
  // gap of 0.01 and makes the contact.
  load(
      R"({"name": "Wall", "position": [-1, 0], "components": {"BoxCollider2D": {"size": [0.4, 6]}}},)" +
      pad("Pad", {-0.59f, 0}, "", R"("forceOnStatic": )" + std::to_string(w.forceOnStatic), 0.3f));
  body("Pad")->setVelocity({-1, 0});
  seconds(1);
  float y = obj("Pad")->transform().position().y;
  // Gravity stays on in this test. The pad starts at y 0, so ending below -0.3 means that it slid
  // down the wall.
  EXPECT_EQ(y > -0.3f, w.holds) << w.what << ": y " << y;
}

INSTANTIATE_TEST_SUITE_P(Walls, AdhesiveWall,
                         testing::Values(Wall{"glued", 500, true}, Wall{"no glue", 0, false}),
                         testing_support::PrintedName());

TEST_F(AdhesiveTest, PullsToAWallAndAFloorAddUpAndTheGlueStopsItsSpin) {
  eng::Physics2D::setGravity({0, 0});
  // The wall's face and the floor's top are both at -0.8, where the pad's left and lower edges
  // begin. The diagonal push then makes both contacts.
  load(
      R"({"name": "Wall", "position": [-1, 0], "components": {"BoxCollider2D": {"size": [0.4, 4]}}},
          {"name": "Floor", "position": [0, -1], "components": {"BoxCollider2D": {"size": [4, 0.4]}}},)" +
      pad("Pad", {-0.6f, -0.6f}, "", "", 0.3f));
  body("Pad")->setVelocity({-1, -1});
  seconds(0.3);
  auto* glue = comp<Adhesive>("Pad");
  ASSERT_EQ(glue->anchorCount(), 2u);
  eng::Vec2 at = obj("Pad")->transform().position().xy();
  eng::Vec2 toWall = glue->anchorFor(obj("Wall"))->transform().position().xy() - at;
  eng::Vec2 toFloor = glue->anchorFor(obj("Floor"))->transform().position().xy() - at;
  // Each contact pulls with 500 times the mass towards its own anchor. The two directions are
  // nearly at right angles, so on 1 kg the sum is about 707, which is why more than 600 cannot
  // come from one pull.
  eng::Vec2 want = (toWall.normalized() + toFloor.normalized()) * 500 * body("Pad")->mass();
  eng::Vec2 pull = glue->staticPull();
  EXPECT_NEAR(pull.x, want.x, 1e-2f);
  EXPECT_NEAR(pull.y, want.y, 1e-2f);
  EXPECT_GT(pull.length(), 600) << "more than either pull alone";

  EXPECT_FLOAT_EQ(body("Pad")->angularDrag(), Adhesive::kGluedAngularDrag);
  body("Pad")->setAngularVelocity(360);
  frames(2);
  EXPECT_NEAR(body("Pad")->angularVelocity(), 0, 0.01f);

  // Pulled off, it is free again: the contacts' anchors go with the contacts.
  obj("Pad")->transform().setPosition({1.5f, 1.5f, 0});
  // The old speed is cleared so that the pad stays where it was put. Two frames let the contacts
  // end and the glue drop their anchors.
  body("Pad")->setVelocity({0, 0});
  frames(2);
  EXPECT_EQ(glue->anchorCount(), 0u);
  EXPECT_EQ(anchorsUnder("Wall") + anchorsUnder("Floor"), 0u);
  EXPECT_FLOAT_EQ(body("Pad")->angularDrag(), Adhesive::kFreeAngularDrag);
}

TEST_F(AdhesiveTest, ThePadFollowsAMovingAnchorAndNothingPilesUpWhilePaused) {
  eng::Physics2D::setGravity({0, 0});
  load(
      R"({"name": "Floor", "position": [0, -1], "components": {"BoxCollider2D": {"size": [6, 0.4]}}},)" +
      pad("Pad", {0, -0.6f}, "", "", 0.3f));
  body("Pad")->setVelocity({0, -1});
  seconds(0.5);
  auto* glue = comp<Adhesive>("Pad");
  eng::GameObject* anchor = glue->anchorFor(obj("Floor"));
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->parent(), obj("Floor"));
  EXPECT_EQ(anchor->name(), "anchor");

  eng::Time::setTimeScale(0);
  // Only the anchor moves and the floor stays put, so a sideways pull can come from nothing but
  // the anchor's new place.
  anchor->transform().translate({2, 0, 0});  // the surface it marks has moved on
  eng::Vec3 still = obj("Pad")->transform().position();
  // If each paused frame added its pull, 30 frames of 500 / 60 would leave a speed near 250. A
  // single frame's pull gives about 8.3, hence the limit of 10 after the pause.
  frames(30);
  EXPECT_EQ(obj("Pad")->transform().position(), still);
  eng::Time::setTimeScale(1);
  frames(2);  // the first step still takes the pull given before the pause
  // One frame's pull (500 N on 1 kg for a 60th of a second), not thirty.
  EXPECT_LT(body("Pad")->velocity().length(), 10);
  EXPECT_GT(body("Pad")->velocity().x, 1);
  seconds(1);
  EXPECT_GT(obj("Pad")->transform().position().x, 1.5f) << "it slid after its anchor";
}

TEST_F(AdhesiveTest, ASecondContactWithTheSameObjectMovesTheTrackedAnchor) {
  eng::Physics2D::setGravity({0, 0});
  // One object, two shapes side by side under the pad.
  load(R"({"name": "Ledge", "position": [0, -1], "components": {
             "BoxCollider2D": {"size": [1, 0.4], "offset": [-0.5, 0]},
             "BoxCollider2D#2": {"size": [1, 0.4], "offset": [0.5, 0]}}},)" +
       pad("Pad", {0, -0.6f}, "", "", 0.3f));
  // The two shapes meet at x 0 and the pad reaches from -0.2 to 0.2, so it lands on both and gets
  // a contact with each.
  body("Pad")->setVelocity({0, -1});
  seconds(0.2);
  auto* glue = comp<Adhesive>("Pad");
  ASSERT_EQ(anchorsUnder("Ledge"), 2u);
  // Tracking goes by object and not by shape. The second contact takes over the entry for the
  // ledge, while the first anchor stays behind as a child.
  EXPECT_EQ(glue->anchorCount(), 1u);
  EXPECT_EQ(glue->anchorFor(obj("Ledge")), obj("Ledge")->children().back()) << "the newer one";

  obj("Pad")->transform().setPosition({0, 1.5f, 0});
  frames(2);
  EXPECT_EQ(glue->anchorCount(), 0u);
  EXPECT_EQ(anchorsUnder("Ledge"), 1u) << "the untracked one stays";
}

TEST_F(AdhesiveTest, ObjectsThatStartMovingLeaveTheGlueOnePerFrame) {
  eng::Physics2D::setGravity({0, 0});
  // Kinematic bodies count as fixed for the glue, so both get an anchor. That allows the test to
  // turn them into moving ones later.
  load(R"({"name": "Wall", "position": [-1, 0], "components": {
             "Rigidbody2D": {"bodyType": "Kinematic"}, "BoxCollider2D": {"size": [0.4, 4]}}},
          {"name": "Floor", "position": [0, -1], "components": {
             "Rigidbody2D": {"bodyType": "Kinematic"}, "BoxCollider2D": {"size": [4, 0.4]}}},)" +
       pad("Pad", {-0.6f, -0.6f}, "", "", 0.3f));
  body("Pad")->setVelocity({-1, -1});
  seconds(0.3);
  auto* glue = comp<Adhesive>("Pad");
  ASSERT_EQ(glue->anchorCount(), 2u);
  body("Wall")->setBodyType(eng::RigidbodyType2D::Dynamic);
  body("Floor")->setBodyType(eng::RigidbodyType2D::Dynamic);
  // No frame has run since the change, so the pull must look at the current body types and not
  // wait for the stale entries to be removed.
  EXPECT_EQ(glue->staticPull(), eng::Vec2(0, 0)) << "neither pulls any more";
  frames(1);
  EXPECT_EQ(glue->anchorCount(), 1u);
  frames(1);
  // One entry goes per frame, so two objects need two frames, and the free angular drag is back
  // once the last has gone.
  EXPECT_EQ(glue->anchorCount(), 0u);
  EXPECT_EQ(anchorsUnder("Wall") + anchorsUnder("Floor"), 2u) << "their anchors are left";
  EXPECT_FLOAT_EQ(body("Pad")->angularDrag(), Adhesive::kFreeAngularDrag);
}

TEST_F(AdhesiveTest, AHeldPadFallsWhenItsPartIsTappedAway) {
  load(R"({"name": "Level", "components": {"ClickDismiss": {}, "LevelRoot": {}}},
          {"name": "Pin", "tag": "clickable", "position": [0, 1],
           "components": {"BoxCollider2D": {"size": [1, 1]}}},
          {"name": "Other", "tag": "clickable", "position": [2, 1],
           "components": {"BoxCollider2D": {"size": [1, 1]}}},
          {"name": "Loose", "components": {"Rigidbody2D": {"bodyType": "Kinematic"}}},)" +
       pad("Pad", {0, 0}, R"("bodyType": "Kinematic")", "", 0.3f,
           R"("AdhesiveTrigger": {"trigger": "Pin"})") +
       "," +
       R"({"name": "Holder", "position": [3, 0], "components": {
            "Rigidbody2D": {"bodyType": "Kinematic"}, "AdhesiveTrigger": {}}})");
  // The components get a frame to start before the first part is dismissed.
  frames(1);
  auto* cd = comp<ClickDismiss>("Level");
  // Dismissing a part that the pad does not name must leave it held. This shows that the release
  // depends on the named trigger and not on just any tap.
  cd->dismiss(obj("Other"));
  EXPECT_TRUE(body("Pad")->isKinematic());
  EXPECT_TRUE(body("Holder")->isKinematic()) << "without a trigger nothing releases it";
  cd->dismiss(obj("Pin"));
  // The body is already dynamic when dismiss() returns, with no frame in between.
  EXPECT_EQ(body("Pad")->bodyType(), eng::RigidbodyType2D::Dynamic);
  seconds(0.5);
  EXPECT_LT(obj("Pad")->transform().position().y, -0.5f);
}

}  // namespace
}  // namespace douse
