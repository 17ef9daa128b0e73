// Bodies, colliders and joints written in a scene file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/data/json.h"
#include "platform/scene/scene_manager.h"

using namespace eng;
using testing::HasSubstr;

namespace {

// Writes scene files into a temporary asset folder, loads them and checks the physics objects that
// come out. One test reads a full scene's settings back from its components and then lets it
// swing. Another feeds in malformed components and expects a DataError whose text names the fault.
// The last plays the same pile of boxes twice with a different scene in between and compares where
// the boxes end. Scenes loaded through SceneManager need frames to run before their objects can be
// found, while the bad ones go straight to SceneBuilder and are caught on the spot.
class PhysicsScenes : public physics_test::PhysicsTest {
 protected:
  testing_support::TempAssets assets;
};

TEST_F(PhysicsScenes, ASceneWithBodiesCollidersAndJointsLoads) {
  // Seat's spring names Weight, which comes later in the list, and Weight's joints name Seat back,
  // so a connectedBody cannot depend on the order of objects in the file. The "#2" keeps the keys
  // distinct where one object carries two components of the same type.
  assets.write("Scenes/Swing.json", R"({"objects": [
    {"name": "Frame", "position": [0, 4], "components": {
      "BoxCollider2D": {"size": [4, 0.2]},
      "BoxCollider2D#2": {"size": [0.2, 4], "offset": [-2, -2], "isTrigger": true,
                          "sharedMaterial": {"friction": 0.1, "bounciness": 0.5}}}},
    {"name": "Seat", "position": [0, 1], "scale": [2, 1], "components": {
      "Rigidbody2D": {"bodyType": "Dynamic", "useAutoMass": true, "linearDrag": 0.5,
                      "collisionDetection": "Continuous", "sharedMaterial": [0.8, 0]},
      "PolygonCollider2D": {"points": [[-0.5, 0], [0.5, 0], [0.5, 0.2], [-0.5, 0.2]], "density": 2},
      "HingeJoint2D": {"connectedBody": null, "anchor": [0, 3], "useLimits": true,
                       "lowerAngle": -30, "upperAngle": 30, "breakForce": 500},
      "SpringJoint2D": {"connectedBody": "Weight", "distance": 1.5, "frequency": 3}},
     "children": [{"name": "Peg", "position": [0.4, 0.3], "components": {"CircleCollider2D": {"radius": 0.1}}}]},
    {"name": "Weight", "position": [0, -1], "components": {
      "Rigidbody2D": {"mass": 4}, "CircleCollider2D": {"radius": 0.3},
      "DistanceJoint2D": {"connectedBody": "Seat", "maxDistanceOnly": true, "distance": 3},
      "FixedJoint2D": {"connectedBody": "Seat", "enableCollision": true, "breakTorque": 50}}},
    {"name": "Rail", "components": {"EdgeCollider2D": {"points": [[-5, -3], [5, -3]]},
                                    "ChainCollider2D": {"points": [[-5, -4], [0, -5], [5, -4]], "loop": false}}}
  ]})");
  ASSERT_TRUE(SceneManager::loadScene("Swing"));
  frames(2);  // the scene goes live at the end of the first; joints are made before a step

  GameObject* frame = GameObject::find("Frame");
  GameObject* seat = GameObject::find("Seat");
  GameObject* weight = GameObject::find("Weight");
  // The checks below go through these pointers, so a missing object has to end the test here.
  ASSERT_TRUE(frame && seat && weight);
  auto frameShapes = frame->getComponents<BoxCollider2D>();
  ASSERT_EQ(frameShapes.size(), 2u);
  EXPECT_TRUE(frameShapes[1]->isTrigger());
  EXPECT_FLOAT_EQ(frameShapes[1]->bounciness(), 0.5f);
  EXPECT_EQ(frameShapes[0]->attachedRigidbody(), nullptr);

  auto* rb = seat->getComponent<Rigidbody2D>();
  EXPECT_EQ(rb->collisionDetection(), CollisionDetectionMode2D::Continuous);
  EXPECT_FLOAT_EQ(rb->linearDrag(), 0.5f);
  EXPECT_FLOAT_EQ(seat->getComponent<PolygonCollider2D>()->friction(), 0.8f);
  // Auto mass: 2 kg/m² over the scaled 2 x 0.2 plank, plus the peg (its radius
  // doubled by the parent's scale) at the default density.
  EXPECT_NEAR(rb->mass(), 2 * 0.4f + kPi * 0.2f * 0.2f, 1e-3);
  // The peg has no Rigidbody2D of its own and belongs to its parent's body, which is why its disc
  // counts in the mass above: 0.8 + 0.126, about 0.926.
  EXPECT_EQ(seat->findChild("Peg")->getComponent<Collider2D>()->attachedRigidbody(), rb);
  EXPECT_FLOAT_EQ(weight->getComponent<Rigidbody2D>()->mass(), 4);

  auto* hinge = seat->getComponent<HingeJoint2D>();
  EXPECT_TRUE(hinge->isActive());
  EXPECT_FALSE(hinge->connectedBody().wasSet());
  // Seat stands at (0, 1) with scale (2, 1), so the local anchor (0, 3) lands at (0 + 2 * 0, 1 + 1
  // * 3).
  EXPECT_EQ(hinge->connectedAnchor(), Vec2(0, 4)) << "a world point: the scaled anchor";
  EXPECT_FLOAT_EQ(hinge->breakForce(), 500);
  auto* spring = seat->getComponent<SpringJoint2D>();
  EXPECT_EQ(spring->connectedBody().get(), weight->getComponent<Rigidbody2D>());
  EXPECT_TRUE(spring->isActive());
  EXPECT_TRUE(weight->getComponent<DistanceJoint2D>()->isActive());
  EXPECT_TRUE(weight->getComponent<FixedJoint2D>()->enableCollision());
  // A hinge and a spring on Seat, a distance and a fixed joint on Weight.
  EXPECT_EQ(physics().jointCount(), 4);
  EXPECT_EQ(GameObject::find("Rail")->getComponent<EdgeCollider2D>()->fixtures().size(), 1u);
  EXPECT_EQ(GameObject::find("Rail")->getComponent<ChainCollider2D>()->fixtures().size(), 1u);

  frames(60);
  // The file limits the hinge to 30 degrees either way; the half degree on top is slack for the
  // simulation.
  EXPECT_NEAR(hinge->jointAngle(), 0, 30.5f);
  EXPECT_NEAR(Vec2::distance(seat->transform().transformPoint({0, 3}).xy(), {0, 4}), 0, 0.01f)
      << "the seat swings about its pin";
}

TEST_F(PhysicsScenes, BadPhysicsFieldsFailTheLoad) {
  struct Case {
    const char* components;
    const char* message;
  };
  const Case cases[] = {
      {R"("Rigidbody2D": {"bodyType": "Floppy"})", "unknown value \"Floppy\""},
      {R"("BoxCollider2D": {"sharedMaterial": {"grip": 1}})", "unknown key \"grip\""},
      {R"("BoxCollider2D": {"sharedMaterial": [1]})", "[friction, bounciness]"},
      {R"("Collider2D": {})", "cannot be created from a file"},
      {R"("Rigidbody2D": {}, "HingeJoint2D": {"connectedBody": "Nowhere"})",
       "no object at \"Nowhere\""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.components);
    // Each case overwrites the same file. The closing brackets end the components, the object, the
    // list and the root, in that order.
    assets.write("Scenes/Bad.json", std::string(R"({"objects": [{"name": "X", "components": {)") +
                                        k.components + "}}]}");
    // A load that returns is recorded as a failure and the loop goes on to the next case.
    try {
      SceneBuilder::buildScene("Bad");
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      EXPECT_THAT(e.what(), HasSubstr(k.message));
    }
  }
}

}  // namespace

namespace {

// A scene whose bodies tumble over one another: any difference in the order the contacts
// are solved in shows in where they come to lie.
std::string pileScene(int boxes, float lean) {
  // The floor is 2 high and centred at y = -1, so its top is at 0, just where the unit box 0,
  // centred at 0.5, rests.
  std::string objects = R"({"name": "Floor", "position": [0, -1], "components": {
      "BoxCollider2D": {"size": [40, 2]}}})";
  // With lean 0.3, box 7 starts at (2.1, 7.85), turned by 49 degrees. The sideways shift grows
  // with height.
  for (int i = 0; i < boxes; ++i) {
    objects += R"(, {"name": "Box)" + std::to_string(i) + R"(", "position": [)" +
               std::to_string(lean * static_cast<float>(i)) + ", " +
               std::to_string(0.5f + 1.05f * i) + R"(], "rotation": )" + std::to_string(7 * i) +
               R"(, "components": {"Rigidbody2D": {}, "BoxCollider2D": {"size": [1, 1]}}})";
  }
  return R"({"objects": [)" + objects + "]}";
}

TEST_F(PhysicsScenes, ASceneMovesTheSameWhateverRanBeforeIt) {
  assets.write("Scenes/Pile.json", pileScene(8, 0.3f));
  assets.write("Scenes/Other.json", pileScene(13, -0.2f));
  auto play = [this](const char* scene) {
    // Not an ASSERT: a fatal gtest check returns without a value, and this lambda has to return
    // one.
    EXPECT_TRUE(SceneManager::loadScene(scene));
    frames(150);
    std::vector<Vec3> at;
    // The names run from Box0 without a gap, so the first one not found ends the list.
    for (int i = 0; GameObject* b = GameObject::find("Box" + std::to_string(i)); ++i)
      at.push_back(b->transform().position());
    return at;
  };
  const std::vector<Vec3> first = play("Pile");
  ASSERT_EQ(first.size(), 8u);
  play("Other");
  const std::vector<Vec3> again = play("Pile");
  // "Other" has 13 boxes against 8 here, so a box left over from it would turn up as Box8 and make
  // this list longer.
  ASSERT_EQ(again.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    // Compared exactly, with no tolerance: even a last-digit difference means the run was affected
    // by what came before.
    EXPECT_EQ(again[i].x, first[i].x) << "box " << i;
    EXPECT_EQ(again[i].y, first[i].y) << "box " << i;
  }
}

}  // namespace
