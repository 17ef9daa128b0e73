// The man (the shipped ragdoll): his fuse as the level's clock, the explosion, the win that
// makes him unbreakable, rain on his head, torn-off limbs (and what tears them), and how he
// looks meanwhile.

#include "level/man.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "level/level_fixture.h"
#include "level/man_flail.h"
#include "platform/physics/hinge_joint2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"

namespace douse {
namespace {

using level_testing::LevelTest;

// Each test builds a level and then drives it with frames() and seconds(), so the moments below
// are sums of those calls. The fuse lights 0.5 s after the level starts and burns for 45 s: at a
// time t after the start, t - 0.5 of it is used, and the blast is due at 45.5 s.
class ManTest : public LevelTest {
 protected:
  /// The man standing on a floor at y = -2, his level started.
  void standing(const std::string& roots = "") {
    level(floorAt(-2) + "," + manAt(0, -2), roots);
    frames(1);
  }
  // Membership is read from the hierarchy: a part is his while his object is its direct parent. A
  // name that finds nothing gives false as well.
  static bool isPartOfMan(const std::string& name) {
    eng::GameObject* p = part(name);
    return p && p->parent() == man()->gameObject();
  }
  static eng::Rigidbody2D* body(const std::string& name) {
    return part(name)->getComponent<eng::Rigidbody2D>();
  }
  static float y(const std::string& name) { return part(name)->transform().position().y; }
};

TEST_F(ManTest, HeStandsWhereHeIsPut) {
  standing();
  const float head = y("Head");
  seconds(3);
  EXPECT_NEAR(y("Head"), head, 0.05f);
  EXPECT_NEAR(part("Torso")->transform().rotation(), 0, 3);
  // Nine joints make the whole man; the later tests measure damage against this number.
  EXPECT_EQ(jointsOfMan(), 9);
}

TEST_F(ManTest, TheBombGoesOffHalfASecondAfterTheFullTimeLimitAndTheLevelIsLost) {
  standing();
  float last = 0;
  bool rising = true;
  // That is 2724 frames at 60 a second. Without the 0.5 s before lighting, about 44.9 s of the
  // fuse are used, just short of its end.
  for (int f = 0; f < 60 * 45 + 24; ++f) {  // 45.4 s
    frames(1);
    // Equal values are allowed because the clock stands still until the fuse is lit.
    rising = rising && controller()->timeUsed() >= last;
    last = controller()->timeUsed();
  }
  EXPECT_TRUE(rising);
  EXPECT_LT(last, 45);
  EXPECT_FALSE(man()->exploded());
  EXPECT_EQ(plays("boom"), 0);
  // Taken before the blast, since the shake moves the camera itself and this is the position it
  // must come back to.
  const eng::Vec3 rest = eng::Camera::main()->transform().position();
  float shake = 0;
  // Twelve more frames lead to about 45.6 s, past the blast at 45.5 s. The largest offset is kept,
  // as a single frame of the shake may lie close to rest.
  for (int f = 0; f < 12; ++f) {
    frames(1);
    shake = std::max(shake, eng::Vec3::distance(eng::Camera::main()->transform().position(), rest));
  }
  ASSERT_TRUE(man()->exploded());
  EXPECT_EQ(Session::get().lossReason, LossReason::FuseBurntOut);
  EXPECT_GT(shake, 0.02f) << "the view shakes";
  // 8 px count as 0.08 units, at 100 px to the unit; the factor 1.3 widens the bound to 0.104.
  EXPECT_LE(shake, 0.08f * 1.3f) << "by at most 8 px";
  // About 45.1 s have passed since lighting, but the time used stops at the limit.
  EXPECT_FLOAT_EQ(controller()->timeUsed(), 45);
  EXPECT_EQ(GameController::starCount(), 0);
  EXPECT_EQ(plays("boom"), 1);
  EXPECT_FALSE(man()->lead->activeSelf());
  EXPECT_TRUE(part("Head")->getComponent<ManHead>()->failed);
  EXPECT_EQ(jointsOfMan(), 0) << "every joint is off";
  eng::GameObject* boom = eng::SceneManager::activeScene().find("Explosion");
  ASSERT_NE(boom, nullptr);
  EXPECT_LT(eng::Vec3::distance(boom->transform().position(), man()->link->transform().position()),
            0.3f);
  seconds(0.5);
  EXPECT_EQ(eng::Camera::main()->transform().position(), rest) << "and is still again";
  // Blown apart: the parts far from the torso fly off, the farther the harder.
  EXPECT_GT(eng::Vec3::distance(part("Head")->transform().position(),
                                part("Torso")->transform().position()),
            1.2f);
  // This is roughly 1.2 s after the blast, by when the lose dialog has to be on top.
  seconds(0.6);
  EXPECT_EQ(topKind(), kind(DialogType::lose));
}

TEST_F(ManTest, TheFuseTipRunsEvenlyFromItsStartToItsEnd) {
  standing();
  seconds(0.5);
  const eng::Vec3 from = man()->leadOrgPos;
  const eng::Vec3 to = man()->leadEnd->transform().localPosition();
  const float length = eng::Vec3::distance(from, to);
  ASSERT_GT(length, 0.1f);
  // A running total, so that each wait covers only the way to the next mark. The marks are 11.75,
  // 23 and 45.5 s after the start, which makes waits of 11.25, 11.25 and 22.5 s.
  double elapsed = 0.5;  // since the level started
  for (float share : {0.25f, 0.5f, 1.0f}) {
    const double at = 0.5 + 45 * share;
    seconds(at - elapsed);
    elapsed = at;
    eng::Vec3 expected = from + (to - from) * share;
    // One percent of the way equals 0.45 s of burning, which absorbs the rounding to whole frames.
    EXPECT_LT(eng::Vec3::distance(man()->lead->transform().localPosition(), expected),
              0.01f * length)
        << "at " << share << " of the time";
  }
}

TEST_F(ManTest, ASecondStartDoesNotRestartTheFuse) {
  standing();
  seconds(10.5);
  const float used = controller()->timeUsed();
  ASSERT_GT(used, 9.9f);
  // About 10 s are used by now. A restart would drop the clock back to near zero, so a value above
  // the old one shows that the call changed nothing.
  man()->startCountdown();
  frames(1);
  EXPECT_GT(controller()->timeUsed(), used);
}

TEST_F(ManTest, AfterAWinNoHitTearsHimApartNorSetsTheBombOff) {
  for (bool won : {false, true}) {
    SCOPED_TRACE(won ? "after a win" : "while the fuse burns");
    // Builds the level anew for each case, so the damage of the first does not carry over into the
    // second.
    standing();
    seconds(1);
    if (won) controller()->onLevelComplete();
    // Blows that tear an arm off and the head off a man who is not saved.
    body("ArmLowerL")->addForce({-60, 20}, eng::ForceMode2D::Impulse);
    // The blow to the head is what sets the bomb off in the case without a win; losing the arm
    // alone would not.
    body("Head")->addForce({0, 120}, eng::ForceMode2D::Impulse);
    frames(3);
    EXPECT_EQ(isPartOfMan("ArmLowerL"), won);
    EXPECT_EQ(man()->exploded(), !won);
    // Only the saved man has a fixed count. How many joints survive the blows otherwise is left
    // open.
    if (won) {
      EXPECT_EQ(jointsOfMan(), 9);
    }
  }
}

TEST_F(ManTest, RainOnTheHeadWinsOnceAndNotAfterTheExplosion) {
  // A narrow emitter above his head whose drops fall by gravity and collide. The tag "rain" is the
  // same one the hand-made cloud gets further down. At 80 drops a second, up to 120 are released
  // in the 1.5 s, so many can hit him.
  const std::string rain = R"({"name": "Rain", "tag": "rain", "position": [0, 0.3], "components": {
      "ParticleSystem": {"seed": 5, "shape": "Box", "boxSize": [0.4, 0.05], "simulationSpace": "World",
        "rateOverTime": 80, "startLifetime": 2, "startSpeed": 0, "startSize": 0.05,
        "gravityModifier": 1, "collision": true}}})";
  standing(rain);
  seconds(1.5);
  ASSERT_TRUE(man()->saved()) << "rain reached his head";
  EXPECT_TRUE(part("Head")->getComponent<ManHead>()->finish);
  EXPECT_EQ(plays("rain"), 1) << "many drops, one win";
  EXPECT_EQ(topKind(), kind(DialogType::win));

  standing();
  seconds(1);
  // The bomb is set off directly and the collisions are then reported to the head by hand, so the
  // order of explosion first and rain second does not depend on falling drops.
  man()->explode();
  eng::GameObject* cloud = eng::GameObject::create("Cloud");
  cloud->setTag("rain");
  ManHead* head = part("Head")->getComponent<ManHead>();
  head->onParticleCollision(cloud);
  head->onParticleCollision(cloud);
  EXPECT_FALSE(head->finish);
  EXPECT_FALSE(man()->saved());
  // The count runs on across levels: the one play is that of the win in the first half.
  EXPECT_EQ(plays("rain"), 1) << "no new rain sound";
  seconds(1.2);
  EXPECT_EQ(topKind(), kind(DialogType::lose));
}

TEST_F(ManTest, ATornOffLimbFallsOnItsOwnWhileTheFuseBurns) {
  struct Case {
    const char* torn;
    std::vector<const char*> goes;  // the parts that leave him with it
  };
  // An upper arm takes the lower arm hanging on it along, while a lower arm goes alone.
  const Case cases[] = {{"ArmUpperL", {"ArmUpperL", "ArmLowerL"}}, {"ArmLowerR", {"ArmLowerR"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.torn);
    // On a pedestal no wider than his feet: a limb that comes off falls past it.
    level(
        R"({"name": "Pedestal", "position": [0, -2.25], "components": {"BoxCollider2D": {"size": [0.5, 0.5]}}},)" +
        manAt(0, -2));
    frames(1);
    seconds(1);
    // With so small a break force the joint gives way under the ordinary load of the limb, so no
    // blow is needed that could disturb the rest of him.
    part(c.torn)->getComponent<eng::HingeJoint2D>()->setBreakForce(0.001f);
    frames(3);
    for (const char* p : c.goes) EXPECT_FALSE(isPartOfMan(p)) << p;
    EXPECT_TRUE(isPartOfMan("Head"));
    EXPECT_FALSE(man()->exploded()) << "a limb is no reason to lose";
    const float limb = y(c.torn);
    const float used = controller()->timeUsed();
    seconds(0.5);
    // Half a second of free fall is about 1.2 units, so a drop of 0.4 tells falling from merely
    // sagging.
    EXPECT_LT(y(c.torn), limb - 0.4f);
    EXPECT_GT(controller()->timeUsed(), used + 0.4f);
  }
  level(floorAt(-2) + "," + manAt(0, -2));
  frames(1);
  seconds(1);
  part("Head")->getComponent<eng::HingeJoint2D>()->setBreakForce(0.001f);
  frames(2);
  EXPECT_TRUE(man()->exploded()) << "the head torn off sets the bomb off";
}

TEST_F(ManTest, SpikesAndCrushersTearHimWhereFallsAndKnocksDoNot) {
  // The top of the spikes is at -2.25 + 0.25 = -2, the height used for the plain floor. The falls
  // onto both are therefore equally long and differ in what he lands on.
  const std::string spikes = R"({"name": "Spikes", "tag": "thorn", "position": [0, -2.25],
      "components": {"BoxCollider2D": {"size": [12, 0.5]}}})";
  auto rock = [](float mass) {
    return R"({"name": "Rock", "position": [0, 1.5], "components": {"Rigidbody2D": {"mass": )" +
           std::to_string(mass) + R"(}, "CircleCollider2D": {"radius": 0.25}}})";
  };
  struct Case {
    const char* what;
    std::string sprites;
    bool torn;      // a part came off
    bool exploded;  // the head was among them
  };
  // The cases come in contrasts: the same fall onto floor and spikes, the same spikes with and
  // without a fall, the same rock at mass 2 and 8. Each pair changes one thing.
  const Case cases[] = {
      {"a fall of 1.5 onto the floor", floorAt(-2) + "," + manAt(0, -0.5), false, false},
      {"a fall of 1.5 onto spikes", spikes + "," + manAt(0, -0.5), true, false},
      {"standing on spikes", spikes + "," + manAt(0, -2), false, false},
      {"a light rock on his head", floorAt(-2) + "," + manAt(0, -2) + "," + rock(2), false, false},
      {"a heavy rock on his head", floorAt(-2) + "," + manAt(0, -2) + "," + rock(8), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    level(c.sprites);
    frames(1);
    seconds(2);
    EXPECT_EQ(jointsOfMan() < 9, c.torn) << jointsOfMan() << " joints hold";
    EXPECT_EQ(man()->exploded(), c.exploded);
    if (c.exploded) {
      // Two seconds are far from the end of the fuse, so the reason has to name the hit and not
      // the burnt-out fuse.
      EXPECT_EQ(Session::get().lossReason, LossReason::BlownUp);
    }
  }
  // Saved, he is whole whatever he meets.
  level(spikes + "," + manAt(0, -0.5));
  frames(1);
  // He wins while still in the air, so the landing comes after it. The same drop onto spikes tore
  // him in the table above.
  controller()->onLevelComplete();
  seconds(2);
  EXPECT_EQ(jointsOfMan(), 9);
}

TEST_F(ManTest, HeLooksWorriedThenPanickedAndRelievedOrBlastedAtTheEnd) {
  // Looked up afresh on each call, because standing() builds a new level and a renderer kept from
  // the old one would no longer be his.
  auto face = [] {
    return part("Head")->findChild("Art/Face")->getComponent<eng::SpriteRenderer>();
  };
  standing();
  ManMood* mood = man()->gameObject()->getComponent<ManMood>();
  seconds(0.5 + 29.5);  // just short of two thirds of 45 s
  EXPECT_EQ(mood->mood(), ManMood::Mood::Worried);
  EXPECT_EQ(face()->sprite.path(), "Man/man0/face_worried");
  // The switch is due at 30 s used: 29.5 s were used before this wait and 30.5 s are used after
  // it.
  seconds(1);
  EXPECT_EQ(mood->mood(), ManMood::Mood::Panicked);
  EXPECT_EQ(face()->sprite.path(), "Man/man0/face_panicked");
  EXPECT_TRUE(part("Head")->findChild("Art/Pupils")->activeSelf());
  // Brings the time to 46 s after the start, half a second past the blast.
  seconds(15);
  EXPECT_EQ(mood->mood(), ManMood::Mood::Blasted);
  EXPECT_EQ(face()->sprite.path(), "Man/man0/face_blasted");
  EXPECT_FALSE(part("ArmLowerR")->findChild("Bomb")->activeSelf()) << "the bomb is gone";

  standing();
  seconds(2);
  controller()->onLevelComplete();
  frames(1);
  EXPECT_EQ(face()->sprite.path(), "Man/man0/face_relieved");
  EXPECT_FALSE(part("Head")->findChild("Art/Eyes")->activeSelf()) << "eyes shut in a smile";
}

TEST_F(ManTest, InALongDropHeFlailsBracesForTheFloorAndLandsWithASquash) {
  struct Case {
    const char* what;
    float height;  // of his feet over the floor
    bool flails;
  };
  for (const Case& c : {Case{"standing", 0, false}, Case{"a drop of 9", 9, true}}) {
    SCOPED_TRACE(c.what);
    level(floorAt(-5) + "," + manAt(0, -5 + c.height));
    frames(1);
    ManFlail* flail = man()->gameObject()->getComponent<ManFlail>();
    ManMood* mood = man()->gameObject()->getComponent<ManMood>();
    ASSERT_NE(flail, nullptr) << "the shipped man has it";
    auto* shoulder = part("ArmUpperL")->getComponent<eng::HingeJoint2D>();
    // Read before he flails, as the motor settings that must be back in place once he has landed.
    const float heldSpeed = shoulder->motorSpeed(), heldTorque = shoulder->maxMotorTorque();
    // The range starts inverted so that the first angle seen sets both ends. It is only evaluated
    // when he was expected to flail.
    float lo = 1e9f, hi = -1e9f, squash = 0;
    int nearFloor = 0, awayFromPose = 0;
    bool flailed = false;
    // 150 frames are 2.5 s. A drop of 9 takes about 1.35 s, which leaves time for the squash to
    // spring back.
    for (int f = 0; f < 150; ++f) {
      frames(1);
      flailed = flailed || flail->flailing();
      if (flail->flailing()) {
        lo = std::min(lo, shoulder->jointAngle());
        hi = std::max(hi, shoulder->jointAngle());
      }
      // Near the floor he braces: every joint motor steers back to the pose it was made in.
      const float feet = part("LegLowerL")->transform().position().y + 5;  // its centre, 0.22 up
      if (flail->flailing() && feet < 1.2f) {
        ++nearFloor;
        const float a = shoulder->jointAngle();
        // Angle 0 is the pose he was made in, so speed and angle of the same sign mean turning
        // away from it. Angles up to 2 are ignored, as the sign means little that close to the
        // pose.
        if (std::fabs(a) > 2 && shoulder->motorSpeed() * a > 0) ++awayFromPose;
      }
      squash = std::max(squash, mood->squashing());
    }
    EXPECT_EQ(flailed, c.flails);
    if (c.flails) {
      EXPECT_GT(hi - lo, 40.0f) << "his arm swung about";
      // Without some frames near the floor the next check would pass with nothing observed.
      EXPECT_GT(nearFloor, 2);
      EXPECT_EQ(awayFromPose, 0) << "braced for the floor";
      EXPECT_GT(squash, 0.3f) << "the landing squashed him";
    } else {
      EXPECT_EQ(squash, 0);
    }
    EXPECT_FALSE(flail->flailing()) << "on the floor";
    EXPECT_EQ(mood->squashing(), 0) << "and sprung back";
    EXPECT_FLOAT_EQ(shoulder->motorSpeed(), heldSpeed) << "the joints hold as they were made";
    EXPECT_FLOAT_EQ(shoulder->maxMotorTorque(), heldTorque);
    EXPECT_NEAR(mood->breath->transform().localScale().x, 1, 1e-4f);
  }
}

}  // namespace
}  // namespace douse
