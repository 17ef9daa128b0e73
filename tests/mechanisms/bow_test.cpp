// The bow and its arrows: aiming and force from an injected drag, the release rules, the
// reload, what an arrow does to what it hits, the fill bar and the string.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/pref_manager.h"
#include "mechanisms/bow.h"
#include "mechanisms/click_dismiss.h"
#include "parts_fixture.h"
#include "platform/base/log.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/time/time.h"
#include "test_support.h"
#include "ui/localization_manager.h"

namespace douse {
namespace {

using testing_support::Probe;

// Plays the bow as a player would, by injecting pointer events in world positions and stepping
// frames. A drag makes the bow turn, set its launch force, draw back the nock and show the
// indicator. The release then hands that force to the nocked arrow and starts the reload. The
// arrow tests skip the bow and send the arrow its force directly, to see it pop, stick, slow down
// or fall. The fill bar test writes the launch force itself and reads the bar and its label. A bow
// must be loaded before the pointer helpers have anything to act on.
constexpr const char* kArrowTemplate = R"({"name": "Arrow", "tag": "arrow", "components": {
  "Rigidbody2D": {"collisionDetection": "Continuous"},
  "PolygonCollider2D": {"points": [[-0.5, -0.04], [0.4, -0.04], [0.5, 0], [0.4, 0.04],
                                   [-0.5, 0.04]]},
  "Arrow": {"particles": "Templates/Pop"}}})";

constexpr const char* kBow = R"({"name": "Bow", "position": [-2, -3], "components": {
  "Bow": {"Arrow": "Templates/TestArrow", "arrowPoint": "Bow/Nock",
          "arrowSpawnPoint": "Bow/Spawn", "directionArrow": "Bow/Indicator"},
  "BowString": {"pos1": "Bow/Top", "pos2": "Bow/Nock", "pos3": "Bow/Bottom"}},
  "children": [
    {"name": "Nock", "position": [-0.37, 0]},
    {"name": "Spawn", "position": [0.1, 0]},
    {"name": "Indicator", "position": [0.5, 0], "scale": [1, 0.5],
     "components": {"SpriteRenderer": {}}},
    {"name": "Top", "position": [-0.37, 0.9]},
    {"name": "Bottom", "position": [-0.37, -0.9]}]})";

class BowTest : public parts_testing::PartsTest {
 protected:
  BowTest() {
    Probe::log().clear();
    // Both templates must be on disk before a scene loads, since the bow and the arrow refer to
    // them by path.
    assets.write("Templates/TestArrow.json", kArrowTemplate);
    assets.write("Templates/Pop.json",
                 R"({"name": "Pop", "components": {"Probe": {"label": "pop"}}})");
  }
  void loadBow(const std::string& more = "") {
    load(std::string(kBow) + (more.empty() ? "" : ", " + more));
    bow = comp<Bow>("Bow");
    // A fatal assertion needs a void function and leaves only this helper, not the test that
    // called it.
    ASSERT_NE(bow, nullptr);
  }
  void press(eng::Vec2 world) {
    // The event is only queued here. The frame that follows lets the bow see it, which is why each
    // pointer helper steps at least once.
    eng::Input::injectPointerDown(screenAt(world));
    frames(1);
  }
  void dragTo(eng::Vec2 world, int n = 1) {
    eng::Input::injectPointerMove(screenAt(world));
    frames(n);
  }
  void release(eng::Vec2 world) {
    eng::Input::injectPointerUp(screenAt(world));
    frames(1);
  }
  /// The force the bow gives a drag from `from` to `to`, as the game defines it.
  static float forceFor(eng::Vec2 from, eng::Vec2 to, float multiply = 1.5f, float cap = 30) {
    // The pointer's end counts double, so the same pull gives another force elsewhere on the
    // screen. From (0, -3) to (-0.5, -3.3) the vector is (-1, -3.6), about 3.74 long, for a force
    // of 5.6. Six units higher it is (-1, 2.4), 2.6 long, for 3.9.
    return std::min((to * 2 - from).length() * multiply, cap);
  }
  float nockX() const { return obj("Bow/Nock")->transform().localPosition().x; }
  eng::GameObject* indicator() const { return obj("Bow/Indicator"); }

  Bow* bow = nullptr;
};

// Aiming ----------------------------------------------------------------------------------

TEST_F(BowTest, StartsWithANockedArrowAndTheRemoteValues) {
  // The remote values have to be in place before the bow loads, because it takes them over when it
  // starts.
  remoteConfig(R"({"max_drag": 40, "multiply_Drag_Force": 2})");
  loadBow();
  EXPECT_FLOAT_EQ(bow->maxDrag, 40);
  EXPECT_FLOAT_EQ(bow->multiplyDragForce, 2);
  eng::GameObject* a = bow->nockedArrow();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->parent(), obj("Bow/Spawn"));
  EXPECT_EQ(a->transform().position(), obj("Bow/Spawn")->transform().position());
  auto* rb = a->getComponent<eng::Rigidbody2D>();
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_FALSE(a->getComponent<eng::Collider2D>()->enabled()) << "a nocked arrow hits nothing";
  EXPECT_FALSE(indicator()->activeSelf());
  EXPECT_FLOAT_EQ(nockX(), -0.37f);
}

TEST_F(BowTest, APullUnderATenthOfAUnitChangesNothing) {
  loadBow();
  press({0, 0});
  // The pull is 0.06 each way, about 0.085 long, which stays under the limit of 0.1 even when held
  // for several frames.
  dragTo({-0.06f, -0.06f}, 5);
  EXPECT_FALSE(indicator()->activeSelf());
  EXPECT_FLOAT_EQ(bow->launchForce, 0);
  EXPECT_FLOAT_EQ(bow->transform().rotation(), 0);
  EXPECT_FLOAT_EQ(nockX(), -0.37f);
  EXPECT_FALSE(bow->stretched());
  EXPECT_EQ(plays("draw_bow"), 0);
}

struct Pull {
  const char* what;
  eng::Vec2 from, to;
};
void PrintTo(const Pull& p, std::ostream* os) {
  *os << p.what;
}

class BowPull : public BowTest, public testing::WithParamInterface<Pull> {};

TEST_P(BowPull, AimsAgainstThePullWithAForceFromThePointersPlace) {
  const Pull& p = GetParam();
  loadBow();
  press(p.from);
  // Going through the halfway point makes the drag more than one move, so a draw sound played on
  // every move would be counted more than once.
  dragTo((p.from + p.to) * 0.5f);
  // Each frame starts a fresh 0.2 s transition from where the colour has got to, so it
  // closes in on the band's colour.
  dragTo(p.to, 30);
  // The aim is opposite to the pull. Dragging by (-0.5, -0.3) points the bow along (0.5, 0.3),
  // about 31 degrees.
  eng::Vec2 dir = p.from - p.to;
  float force = forceFor(p.from, p.to);
  EXPECT_NEAR(bow->launchForce, force, 2e-3f) << p.what;
  EXPECT_NEAR(bow->filled(), force / 30, 1e-4f);
  EXPECT_NEAR(bow->transform().rotation(), std::atan2(dir.y, dir.x) * 57.29578f, 1e-3f);
  // The nock moves back 0.1 for each unit of pull and stops after 3.9 units. A pull of 0.58 puts
  // it near -0.43, while one of 13.8 ends at the limit of -0.76.
  EXPECT_NEAR(nockX(), std::clamp(-0.37f - 0.1f * dir.length(), -0.76f, -0.37f), 1e-4f);
  EXPECT_GE(nockX(), -0.76f);
  EXPECT_LE(nockX(), -0.37f);

  ASSERT_TRUE(indicator()->activeSelf());
  eng::Vec3 s = indicator()->transform().localScale();
  EXPECT_NEAR(s.x, force / 30, 1e-4f);
  EXPECT_FLOAT_EQ(s.y, 0.5f) << "its thickness stays";
  eng::Color want = Bow::indicatorColor(force);
  eng::Color got = indicator()->getComponent<eng::SpriteRenderer>()->color;
  EXPECT_NEAR(got.r, want.r, 0.01f);
  EXPECT_NEAR(got.g, want.g, 0.01f);
  EXPECT_NEAR(got.b, want.b, 0.01f);
  // The squash reaches its limit of 0.9 at a force of 3. The pulls in this suite are all stronger,
  // so the expected height is 0.9 for each of them.
  EXPECT_NEAR(bow->transform().localScale().y, std::clamp(1 - force / 30, 0.9f, 1.0f), 1e-4f);
  EXPECT_EQ(plays("draw_bow"), 1) << "once per drag";

  // The string bends to the nocking point.
  auto* string = comp<BowString>("Bow");
  eng::Vec3 nock = obj("Bow/Nock")->transform().position();
  ASSERT_NE(string->line(1), nullptr);
  EXPECT_EQ(string->line(1)->points.back(), nock);
  // The two lines share the nocking point, one ending and the other starting there, so the string
  // has no gap while it is drawn.
  EXPECT_EQ(string->line(2)->points.front(), nock);
  EXPECT_EQ(string->line(2)->points.back(), obj("Bow/Bottom")->transform().position());
}

// The forces come to about 5.6, 3.9, 10.5 and the cap of 30, which takes the indicator through
// yellow, orange and red.
INSTANTIATE_TEST_SUITE_P(
    Pulls, BowPull,
    testing::Values(Pull{"short, low on the screen", {0, -3}, {-0.5f, -3.3f}},
                    Pull{"the same pull higher up", {0, 3}, {-0.5f, 2.7f}},
                    Pull{"upwards", {1, -2}, {0.2f, -4.5f}},
                    Pull{"long: force and nock at their limits", {3.4f, 6}, {-3.4f, -6}}),
    testing_support::PrintedName());

TEST(BowColours, TheIndicatorTurnsOrangeAtEightAndRedAtTwelve) {
  struct {
    float force;
    eng::Color colour;
  } cases[] = {{0, Bow::kYellow},      {7.99f, Bow::kYellow}, {8, Bow::kOrange},
               {11.99f, Bow::kOrange}, {12, Bow::kRed},       {30, Bow::kRed}};
  for (const auto& c : cases) EXPECT_EQ(Bow::indicatorColor(c.force), c.colour) << c.force;
  EXPECT_EQ(Bow::kOrange, eng::Color::rgba8(255, 112, 59, 225));
}

// Release ---------------------------------------------------------------------------------

struct Release {
  const char* what;
  // Zero stands for a new player, who has to pull nearly to the full force before an arrow leaves
  // the bow.
  int levelsPassed;
  eng::Vec2 from, to;  // the drag; with no drag the force is set as it stands
  float force;         // when there is no drag
  bool fires;
};
void PrintTo(const Release& r, std::ostream* os) {
  *os << r.what;
}

class BowRelease : public BowTest, public testing::WithParamInterface<Release> {};

TEST_P(BowRelease, FiresOnlyAboveTheLeastForceAndForANewPlayerOnlyNearlyFull) {
  const Release& r = GetParam();
  PrefManager::setLevelPassed(r.levelsPassed);
  loadBow();
  // The pointer is kept from before the release, because nockedArrow() returns another arrow once
  // the reload is over.
  eng::GameObject* nocked = bow->nockedArrow();
  ASSERT_NE(nocked, nullptr);
  eng::LogCapture log;
  // Equal ends mean that there is no drag. Setting the force directly hits the limit exactly,
  // which a force worked out from pointer positions could not do reliably.
  if (r.from == r.to) {
    bow->launchForce = r.force;
    bow->DragRelease();
    frames(1);
  } else {
    press(r.from);
    dragTo(r.to, 3);
    release(r.to);
  }
  EXPECT_FALSE(indicator()->activeSelf());
  EXPECT_FALSE(bow->stretched());
  auto* arrow = nocked->getComponent<Arrow>();
  EXPECT_EQ(arrow->firing(), r.fires) << r.what;
  EXPECT_EQ(log.contains("Fire called from arrow"), r.fires);
  if (r.fires) {
    EXPECT_EQ(nocked->parent(), nullptr);
    auto* rb = nocked->getComponent<eng::Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), eng::RigidbodyType2D::Dynamic);
    EXPECT_TRUE(nocked->getComponent<eng::Collider2D>()->enabled());
    // An impulse of the force along the bow's aim, on a body of 1 kg (one step of gravity
    // bends the slowest shot by a few degrees).
    float aim = bow->transform().rotation() * eng::kDegToRad;
    eng::Vec2 v = rb->velocity();
    EXPECT_NEAR(v.length(), bow->launchForce, 0.3f);
    // The dot product of two unit vectors is the cosine of the angle between them, so 0.99 allows
    // about 8 degrees of bend.
    EXPECT_NEAR(eng::Vec2::dot(v.normalized(), {std::cos(aim), std::sin(aim)}), 1, 0.01f);
    EXPECT_EQ(bow->transform().localScale(), eng::Vec3(1, 1, 1));
  } else {
    EXPECT_EQ(nocked->parent(), obj("Bow/Spawn")) << "the arrow stays nocked";
    EXPECT_EQ(bow->nockedArrow(), nocked);
  }
}

// The short pull ends at 2 * (-1, -4) - (0, -3) = (-2, -5), a force of about 8.1. That is well
// above 2, yet too little for a new player. The 87 % pull gives 26.2 of 30, and the full one would
// give 31 and is capped at 30.
INSTANTIATE_TEST_SUITE_P(
    Releases, BowRelease,
    testing::Values(
        Release{"force 2 does not fire", 1, {}, {}, 2.0f, false},
        Release{"force 2.01 fires", 1, {}, {}, 2.01f, true},
        Release{"a new player's short pull does not fire", 0, {0, -3}, {-1, -4}, 0, false},
        Release{"a new player's pull at 87 % does not fire", 0, {3, 5}, {-3, -5}, 0, false},
        Release{"a new player's full pull fires", 0, {3.4f, 6}, {-3.4f, -6}, 0, true},
        Release{"after one level a short pull fires", 1, {0, -3}, {-1, -4}, 0, true}),
    testing_support::PrintedName());

TEST_F(BowTest, AShortPullKeepsTheSquashAndTheArrow) {
  PrefManager::setLevelPassed(0);
  loadBow();
  press({0, -3});
  dragTo({-2, -4}, 2);
  // The height is read before the release, because only a shot sets the scale back to 1. This pull
  // gives about 9.6 of 30, too little for a new player, so the bow stays squashed.
  float squash = bow->transform().localScale().y;
  release({-2, -4});
  EXPECT_LT(squash, 1);
  EXPECT_FLOAT_EQ(bow->transform().localScale().y, squash);
}

TEST_F(BowTest, TheNextArrowIsNockedAfterTheReloadAndAQuickTapPushesTheOneInFlight) {
  PrefManager::setLevelPassed(1);
  loadBow();
  eng::GameObject* first = bow->nockedArrow();
  press({0, -3});
  dragTo({-2, -4}, 3);
  release({-2, -4});
  // The force is not cleared by the release. The quick tap below depends on that, since a press
  // without a pull leaves the old value in place.
  float force = bow->launchForce;
  ASSERT_TRUE(first->getComponent<Arrow>()->firing());
  EXPECT_EQ(bow->nockedArrow(), first) << "until the next is made, the one just fired";

  // A tap without a pull fires again with the last force: the arrow in flight speeds up.
  auto* rb = first->getComponent<eng::Rigidbody2D>();
  float before = rb->velocity().length();
  press({1, 1});
  release({1, 1});
  // The second impulse follows the bow's aim while gravity has already bent the flight a little,
  // so the gain may fall somewhat short of the whole force.
  EXPECT_GT(rb->velocity().length(), before + force * 0.8f);

  // The two waits enclose the reload: after the first the fired arrow is still the current one,
  // and after the second a new arrow has taken its place.
  seconds(0.3);
  EXPECT_EQ(bow->nockedArrow(), first);
  seconds(0.15);
  eng::GameObject* next = bow->nockedArrow();
  ASSERT_NE(next, first);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->parent(), obj("Bow/Spawn"));
  EXPECT_FLOAT_EQ(nockX(), -0.37f) << "the shake ends where it began";
}

TEST_F(BowTest, AReleaseWhileNoArrowExistsDoesNothing) {
  PrefManager::setLevelPassed(1);
  loadBow();
  press({0, -3});
  dragTo({-2, -4}, 3);
  release({-2, -4});
  // Destroying the arrow in flight leaves the bow without one until the reload ends. The extra
  // frame lets the destruction take effect before the check for null.
  eng::GameObject::destroy(bow->nockedArrow());  // it popped something
  frames(1);
  ASSERT_EQ(bow->nockedArrow(), nullptr);
  press({1, 1});
  release({1, 1});
  seconds(1);
  // Only the reload of the real shot made an arrow.
  int arrows = 0;
  for (eng::GameObject* o : obj("Bow/Spawn")->children())
    arrows += o->getComponent<Arrow>() != nullptr;
  // A release with nothing to fire must not start a reload of its own, or a second arrow would
  // turn up within the second waited above.
  EXPECT_EQ(arrows, 1);
}

TEST_F(BowTest, TheBowHearsThePointerWhileTheGameIsPaused) {
  PrefManager::setLevelPassed(1);
  loadBow();
  eng::Time::setTimeScale(0);
  press({0, -3});
  dragTo({-2, -4}, 3);
  EXPECT_TRUE(indicator()->activeSelf());
  release({-2, -4});
  // The firing flag is checked and not the flight, because the time scale is still 0.
  EXPECT_TRUE(bow->nockedArrow()->getComponent<Arrow>()->firing());
}

// Arrows ----------------------------------------------------------------------------------

class ArrowTest : public BowTest {
 protected:
  /// Loads `targets` with the level's tap handler, whose announcements are counted.
  void loadTargets(const std::string& targets) {
    // The handler object comes first and is followed by a comma, so `targets` must hold at least
    // one object and no leading comma.
    load(R"({"name": "Level", "components": {"ClickDismiss": {}}}, )" + targets);
    comp<ClickDismiss>("Level")->onDismiss.connect([this](eng::GameObject*) { ++announced; });
  }
  /// An arrow made at `at` pointing along `degrees`, fired with `force` once it has started.
  eng::GameObject* shoot(eng::Vec2 at, float degrees, float force) {
    eng::Placement p;
    p.position = eng::Vec3(at);
    p.rotation = degrees;
    eng::GameObject* a = eng::instantiate(eng::TemplateRef{"Templates/TestArrow"}, p);
    // The new arrow needs this frame to start before it can take the message. Nothing here goes
    // through a bow, so the force arrives without the release rules.
    frames(1);
    a->sendMessage("Fire", force);
    return a;
  }
  // Counts the dismissals that listeners hear of, so a test can tell a part popped by an arrow
  // from one that was tapped.
  int announced = 0;
};

struct Pop {
  const char* what;
  bool trigger;  // the part is only a trigger area
};
void PrintTo(const Pop& p, std::ostream* os) {
  *os << p.what;
}

class ArrowPop : public ArrowTest, public testing::WithParamInterface<Pop> {};

TEST_P(ArrowPop, APoppedPartIsNotAnnouncedAndOnlyASolidOneShowsTheEffect) {
  bool trigger = GetParam().trigger;
  // The pin's near side is at x 1.8 and the arrow's tip starts at 0.5. At a speed of 20 the gap
  // takes about 0.07 s, well within the wait below.
  loadTargets(std::string(R"({"name": "Pin", "tag": "clickable", "position": [2, 0.1],
      "components": {"BoxCollider2D": {"size": [0.4, 1], "isTrigger": )") +
              (trigger ? "true" : "false") + "}}}");
  eng::GameObject* pin = obj("Pin");
  int before = plays("ballon");
  shoot({0, 0}, 0, 20);
  seconds(0.25);
  EXPECT_FALSE(pin->activeSelf());
  EXPECT_EQ(obj("Arrow"), nullptr) << "the arrow is gone";
  EXPECT_EQ(plays("ballon"), before + 1);
  EXPECT_EQ(announced, 0) << "listeners do not hear of it";
  eng::GameObject* pop = obj("Pop");
  // The pin goes in both cases, but only the solid one leaves the effect object, and it appears at
  // the pin's own place.
  EXPECT_EQ(pop != nullptr, !trigger);
  if (pop) {
    EXPECT_EQ(pop->transform().position(), pin->transform().position());
  }
}

INSTANTIATE_TEST_SUITE_P(Pops, ArrowPop,
                         testing::Values(Pop{"solid", false}, Pop{"trigger area", true}),
                         testing_support::PrintedName());

TEST_F(ArrowTest, TurnsWithItsFlightAndSlowsDownInWater) {
  loadTargets(R"({"name": "Pool", "tag": "water", "position": [3, -0.5],
      "components": {"BoxCollider2D": {"size": [2, 3], "isTrigger": true}}})");
  eng::GameObject* a = shoot({0, 0}, 20, 15);
  auto* rb = a->getComponent<eng::Rigidbody2D>();
  float speed = 0;
  // The loop stops with the arrow's centre near 1.2. The tip is half a unit ahead and still short
  // of the water at x 2, so `speed` holds the last value before the slowdown. The frame limit
  // keeps a stalled arrow from hanging the test.
  for (int i = 0; i < 30 && a->transform().position().x < 1.2f; ++i) {
    frames(1);
    eng::Vec2 v = rb->velocity();
    EXPECT_NEAR(a->transform().rotation(), std::atan2(v.y, v.x) * 57.29578f, 0.5f);
    speed = v.length();
  }
  ASSERT_GT(speed, 10);
  while (a->transform().position().x < 2.0f) frames(1);
  // Entering the water divides the speed by 1.5 once, so about 15 becomes 10. The tolerance of 1
  // leaves room for gravity along the way.
  EXPECT_NEAR(rb->velocity().length(), speed / 1.5f, 1);
  EXPECT_TRUE(a->getComponent<Arrow>()->firing()) << "it flies on through the water";
}

TEST_F(ArrowTest, MetalDeflectsItAndItFallsThroughEverything) {
  // The floor lies under the place of the hit, with its top at -0.85. An arrow that could still
  // collide would come to rest there and not get below -2.
  loadTargets(R"({"name": "Plate", "tag": "metal", "position": [2, 0],
                  "components": {"BoxCollider2D": {"size": [0.3, 3]}}},
                 {"name": "Floor", "position": [1.5, -1],
                  "components": {"BoxCollider2D": {"size": [4, 0.3]}}})");
  eng::GameObject* a = shoot({0, 0}, 0, 20);
  auto* arrow = a->getComponent<Arrow>();
  while (arrow->firing() && a->transform().position().x < 3) frames(1);
  EXPECT_EQ(plays("metal_hit"), 1);
  EXPECT_FALSE(a->getComponent<eng::Collider2D>()->enabled());
  auto* rb = a->getComponent<eng::Rigidbody2D>();
  // The body must stay dynamic with its collider off: the first lets gravity take it, and the
  // second lets it pass through the floor.
  EXPECT_EQ(rb->bodyType(), eng::RigidbodyType2D::Dynamic);
  EXPECT_LT(rb->velocity().length(), 0.5f);
  seconds(1);
  EXPECT_LT(a->transform().position().y, -2) << "it fell through the floor";
  EXPECT_FALSE(arrow->stuck());
}

TEST_F(ArrowTest, ItSticksIntoWhatItHitsAndRidesAlong) {
  // Without gravity or rotation the crate does not fall or tip, so the arrow's place on it can be
  // compared before and after a plain downward move.
  loadTargets(R"({"name": "Crate", "position": [2.5, 0.5],
                  "components": {"Rigidbody2D": {"gravityScale": 0, "fixedRotation": true},
                                 "BoxCollider2D": {"size": [1, 3]}}})");
  eng::GameObject* crate = obj("Crate");
  // A shot that rises as it strikes: fast enough along the face to stick.
  eng::GameObject* a = shoot({0, 0}, 30, 12);
  auto* arrow = a->getComponent<Arrow>();
  for (int i = 0; i < 60 && !arrow->stuck(); ++i) frames(1);
  ASSERT_TRUE(arrow->stuck());
  EXPECT_EQ(plays("Hit_obj"), 1);
  EXPECT_EQ(a->parent(), crate);
  EXPECT_TRUE(a->getComponent<eng::Rigidbody2D>()->isKinematic());
  EXPECT_FALSE(a->getComponent<eng::Collider2D>()->enabled());

  // It keeps its place on the crate as the crate moves.
  eng::Vec3 local = a->transform().localPosition();
  float y = a->transform().position().y;
  crate->getComponent<eng::Rigidbody2D>()->setVelocity({0, -2});
  seconds(0.5);
  EXPECT_LT(a->transform().position().y, y - 0.5f);
  eng::Vec3 now = a->transform().localPosition();
  EXPECT_NEAR(now.x, local.x, 1e-4f);
  EXPECT_NEAR(now.y, local.y, 1e-4f);
}

TEST_F(ArrowTest, AContactLeavingItSlowDropsIt) {
  // Head-on into a wall close by: the contact stops it, so it falls away.
  loadTargets(R"({"name": "Wall", "position": [1.2, 0],
                  "components": {"BoxCollider2D": {"size": [0.4, 4]}}})");
  // The tip starts half a unit from the wall and flies straight at it, so no speed along the face
  // is left after the contact.
  eng::GameObject* a = shoot({0, 0}, 0, 10);
  auto* arrow = a->getComponent<Arrow>();
  while (arrow->firing()) frames(1);
  EXPECT_FALSE(arrow->stuck());
  // The hit sound belongs to sticking, so a dropped arrow must not play it or become a child of
  // the wall.
  EXPECT_EQ(plays("Hit_obj"), 0);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_FALSE(a->getComponent<eng::Collider2D>()->enabled());
  float y = a->transform().position().y;
  seconds(0.5);
  EXPECT_LT(a->transform().position().y, y - 0.5f);
}

// Fill bar --------------------------------------------------------------------------------

TEST_F(BowTest, TheFillBarAsksForTheReleaseFromAFullBarInThePlayersLanguage) {
  assets.write("Art/bar.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                              R"(<rect width="10" height="10" fill="#007A5C"/></svg>)");
  // The real localization files are copied into the test's assets, so the label is compared with
  // the texts the game shows.
  std::filesystem::copy(std::filesystem::path(DOUSE_SOURCE_ASSETS) / "Localization",
                        assets.dir() / "Localization", std::filesystem::copy_options::recursive);
  struct Language {
    const char* name;
    const char* swipe;
    const char* release;
  };
  for (const auto& [language, swipe, release] :
       {Language{"English", "Swipe your finger", "Now Release it!"},
        Language{"French", "Fais glisser ton doigt", "Maintenant, lâche !"}}) {
    // The language is set before the scene loads, because the label is expected to show the right
    // text before any force has been given.
    LocalizationManager::Instance().setLanguage(language);
    loadBow(R"({"name": "Level", "components": {"LevelRoot": {}}},
               {"name": "Canvas", "components": {"Canvas": {}, "BowFillBar": {
                  "fillbar": "Canvas/Bar", "fillbarText": "Canvas/Label"}},
                "children": [
                  {"name": "Bar", "components": {"RectTransform": {}, "Image": {"sprite": "Art/bar",
                     "type": "Filled", "fillMethod": "Horizontal"}}},
                  {"name": "Label", "components": {"RectTransform": {}, "Text": {}}}]})");
    // The scene is loaded anew for each language, so the components have to be looked up again.
    // Pointers from the previous round would refer to the old scene.
    auto* bar = comp<BowFillBar>("Canvas");
    auto* image = comp<eng::Image>("Canvas/Bar");
    auto* label = comp<eng::Text>("Canvas/Label");
    // The bar fills 1.1 times as fast as the force and stops at 1. A share of 0.9 gives 0.99 and
    // still asks for the swipe, while 0.91 gives 1.001, which is cut to 1 and asks for the
    // release.
    EXPECT_FLOAT_EQ(bar->multiplier(), 1.1f);
    EXPECT_EQ(label->text, swipe);
    struct {
      float share;
      float fill;
      bool full;
    } cases[] = {{0, 0, false},    {0.5f, 0.55f, false}, {0.9f, 0.99f, false},
                 {0.91f, 1, true}, {1, 1, true},         {0.2f, 0.22f, false}};
    for (const auto& c : cases) {
      // The force is written directly with no drag going on, so the bow leaves it alone. The last
      // share of 0.2 comes after a full bar and checks that the label goes back to the swipe text.
      bow->launchForce = c.share * bow->maxDrag;
      frames(1);
      EXPECT_NEAR(image->fillAmount(), c.fill, 1e-5f) << c.share;
      EXPECT_EQ(label->text, c.full ? release : swipe) << language << " " << c.share;
    }
  }
}

}  // namespace
}  // namespace douse
