// Point, circle and ray queries, the particle hook, and what decides whether shapes meet:
// sides of edges and chains, concave outlines, layers and materials.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "physics_fixture.h"
#include "platform/physics/convex_split.h"

using namespace eng;
using physics_test::ContactLog;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class PhysicsQueries : public physics_test::PhysicsTest {};

// Without a rigidbody the collider gets an implicit static body, so it stays where it is put. The
// size is the default 1 x 1.
Collider2D* staticBox(const std::string& name, Vec2 pos) {
  GameObject* o = GameObject::create(name);
  o->transform().setPosition(Vec3(pos));
  return o->addComponent<BoxCollider2D>();
}

TEST_F(PhysicsQueries, OverlapPointAllListsCollidersInCreationOrder) {
  // A spans x from -0.3 to 0.7 and T from -0.7 to 0.3, and the ball reaches from y = -0.4 to 0.6,
  // so these three cover the origin.
  Collider2D* a = staticBox("A", {0.2f, 0});
  GameObject* b = ball("B", {0, 0.1f});
  b->getComponent<Rigidbody2D>()->setGravityScale(0);
  b->setLayer(5);
  Collider2D* bc = b->getComponent<Collider2D>();
  Collider2D* t = staticBox("T", {-0.2f, 0});
  t->setIsTrigger(true);
  Collider2D* far = staticBox("Far", {10, 0});

  EXPECT_THAT(Physics2D::overlapPointAll({0, 0}), ElementsAre(a, bc, t));
  a->setEnabled(false);
  EXPECT_THAT(Physics2D::overlapPointAll({0, 0}), ElementsAre(bc, t));
  // Enabling the collider again must not move it to the end of the list: the order is that of
  // creation, not of the last time it was attached.
  a->setEnabled(true);
  EXPECT_THAT(Physics2D::overlapPointAll({0, 0}), ElementsAre(a, bc, t)) << "order survives";
  // The mask has every bit set but that of layer 5, which drops the ball and keeps the boxes.
  EXPECT_THAT(Physics2D::overlapPointAll({0, 0}, ~(1 << 5)), ElementsAre(a, t));
  EXPECT_EQ(Physics2D::overlapPoint({0, 0}), a);
  EXPECT_EQ(Physics2D::overlapPoint({5, 5}), nullptr);

  // Moved by code and queried before any step: the query sees the new place.
  far->transform().setPosition({0, 0.3f});
  // Far was made last and now spans y from -0.2 to 0.8, so it covers the origin and is listed
  // last.
  EXPECT_THAT(Physics2D::overlapPointAll({0, 0}), ElementsAre(a, bc, t, far));
  // Far is 0.14 from the circle's centre and A is 0.4, both within 0.45. T's corner is 0.5 away,
  // and the ball's centre is 1.0 away against radii adding up to 0.95, so these two are missed.
  EXPECT_THAT(Physics2D::overlapCircleAll({0.6f, 0.9f}, 0.45f), ElementsAre(a, far));
}

TEST_F(PhysicsQueries, RaycastFindsTheNearestHit) {
  Collider2D* wall = staticBox("Wall", {0, 0});
  Collider2D* mist = staticBox("Mist", {-3, 0});
  mist->setIsTrigger(true);
  // The direction is not of unit length. Without further arguments triggers count as hits, and
  // Mist's near side at x = -3.5 comes before the wall.
  RaycastHit2D hit = Physics2D::raycast({-10, 0}, {2, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, mist);
  // The final false leaves triggers out, so the ray passes through Mist and meets the wall at x =
  // -0.5, which is 9.5 from the start.
  hit = Physics2D::raycast({-10, 0}, {1, 0}, 100, Physics2D::kAllLayers, false);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, wall);
  EXPECT_NEAR(hit.point.x, -0.5f, 1e-4);
  EXPECT_NEAR(hit.normal.x, -1, 1e-4);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4);
  // This ray ends at x = -5, short of the wall, and a miss converts to false.
  EXPECT_FALSE(Physics2D::raycast({-10, 0}, {1, 0}, 5, Physics2D::kAllLayers, false));
}

TEST_F(PhysicsQueries, ParticleHitsAreReportedOncePerSystemAndCollider) {
  Collider2D* pot = staticBox("Pot", {0, 0});
  pot->gameObject()->addComponent<ContactLog>();
  Collider2D* mist = staticBox("Mist", {0, 0});
  mist->setIsTrigger(true);
  GameObject* hose = GameObject::create("Hose");
  GameObject* tap = GameObject::create("Tap");

  std::vector<Collider2D*> hits;
  // Radius 0 tests a bare point. Both boxes cover it, but just the solid one is returned.
  Physics2D::particleHits({0.1f, 0.1f}, 0, hits);
  EXPECT_THAT(hits, ElementsAre(pot)) << "triggers do not stop particles";
  // The centre is 0.1 outside the box, within the radius of 0.15. The same vector is passed again
  // and must be replaced, not added to.
  Physics2D::particleHits({0.6f, 0}, 0.15f, hits);
  EXPECT_THAT(hits, ElementsAre(pot)) << "a small circle reaches over the edge";
  Physics2D::particleHits({3, 3}, 0.1f, hits);
  EXPECT_THAT(hits, IsEmpty());

  // Five hits by the same system on the same collider become one report, while the other system
  // gets a report of its own.
  for (int i = 0; i < 5; ++i) Physics2D::sendParticleCollision(hose, pot);
  Physics2D::sendParticleCollision(tap, pot);
  EXPECT_THAT(ContactLog::lines(), IsEmpty()) << "delivered after the step";
  frames(1);
  EXPECT_THAT(ContactLog::lines(), ElementsAre("Pot particle Hose", "Pot particle Tap"));
  // The queue must be empty after delivery: a further frame adds no lines.
  frames(1);
  EXPECT_EQ(ContactLog::lines().size(), 2u);
}

TEST_F(PhysicsQueries, EdgesStopBothWaysAndChainsOnlyFromTheirRightSide) {
  struct Case {
    const char* name;
    bool chain;
    bool leftToRight;
    bool stops;
  };
  const Case cases[] = {
      {"edge, left to right", false, true, true},
      {"edge, right to left", false, false, true},
      {"chain, left to right (solid below)", true, true, false},
      {"chain, right to left (solid above)", true, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameObject* line = GameObject::create("Line");
    std::vector<Vec2> pts{{-5, 0}, {0, 0.01f}, {5, 0}};
    // Reversing the points keeps the line's shape and swaps its sides. In Box2D a chain collides
    // on the right of its direction: going left to right that is below, so a ball from above falls
    // through.
    if (!k.leftToRight) std::reverse(pts.begin(), pts.end());
    if (k.chain)
      line->addComponent<ChainCollider2D>()->setPoints(pts);
    else
      line->addComponent<EdgeCollider2D>()->setPoints(pts);
    GameObject* b = ball("Ball", {0.5f, 2}, 0.25f);
    // In 90 steps a ball that is not stopped falls about 11 m, far below the bound of -2, so the
    // two outcomes cannot be confused.
    frames(90);
    if (k.stops)
      EXPECT_NEAR(b->transform().position().y, 0.25f, 0.02f);
    else
      EXPECT_LT(b->transform().position().y, -2);
    GameObject::destroy(line);
    GameObject::destroy(b);
    frames(1);
  }
}

TEST_F(PhysicsQueries, AClosedChainHoldsWhatIsInsideIt) {
  GameObject* bowl = GameObject::create("Bowl");
  auto* loop = bowl->addComponent<ChainCollider2D>();
  loop->setPoints({{-2, 0}, {-2, 3}, {2, 3}, {2, 0}});  // clockwise: solid inside
  // Closes the outline with the edge from (2, 0) back to (-2, 0). That edge is the floor, and
  // without it the ball would drop out.
  loop->setLoop(true);
  GameObject* b = ball("Ball", {0, 2}, 0.25f);
  // At 20 m/s the ball moves 0.33 m in a step, more than its radius of 0.25, so it also tests that
  // a thin wall stops a fast body.
  b->getComponent<Rigidbody2D>()->setVelocity({20, 0});
  frames(120);
  Vec3 p = b->transform().position();
  EXPECT_GT(p.x, -2);
  EXPECT_LT(p.x, 2);
  EXPECT_NEAR(p.y, 0.25f, 0.02f);
}

TEST_F(PhysicsQueries, ConcavePolygonsAreSplitIntoConvexPieces) {
  struct Case {
    const char* name;
    std::vector<Vec2> outline;
    float area;
  };
  std::vector<Vec2> ring;
  // Twelve corners on the unit circle, 30 degrees apart. The outline is convex but has more than
  // the 8 corners a piece may have, so it needs splitting too.
  for (int i = 0; i < 12; ++i) ring.push_back({std::cos(i * kPi / 6), std::sin(i * kPi / 6)});
  const Case cases[] = {
      {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3},
      {"L shape, clockwise", {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}, 3},
      {"comb",
       {{0, 0},
        {5, 0},
        {5, 2},
        {4, 2},
        {4, 1},
        {3, 1},
        {3, 2},
        {2, 2},
        {2, 1},
        {1, 1},
        {1, 2},
        {0, 2}},
       8},
      {"12-gon", ring, 3},  // 12 * 0.5 * sin(30°)
      {"collinear corners", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
      {"no area", {{0, 0}, {1, 0}, {2, 0}}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    float total = 0;
    for (const std::vector<Vec2>& piece : splitConvex(k.outline, 8)) {
      ASSERT_GE(piece.size(), 3u);
      EXPECT_LE(piece.size(), 8u);
      float area = 0;
      for (size_t i = 0; i < piece.size(); ++i) {
        Vec2 a = piece[i], b = piece[(i + 1) % piece.size()], c = piece[(i + 2) % piece.size()];
        // The cross product of two edges in a row is negative at a right turn, which would mean a
        // dent or clockwise order. The small allowance lets collinear corners pass despite
        // rounding.
        EXPECT_GE((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), -1e-5f) << "convex, ccw";
        // Shoelace sum: it adds up to twice the signed area, which is why the total takes half.
        area += a.x * b.y - b.x * a.y;
      }
      total += area / 2;
    }
    // Convex pieces alone prove little. Comparing the summed area with the outline's also shows
    // lost parts and overlaps that add area.
    EXPECT_NEAR(total, k.area, 1e-4);
  }

  GameObject* o = GameObject::create("Ell");
  auto* poly = o->addComponent<PolygonCollider2D>();
  poly->setPoints(cases[0].outline);
  // The L has a single inward corner, so one cut is enough and leaves two pieces, each becoming a
  // fixture.
  EXPECT_EQ(poly->fixtures().size(), 2u);
  EXPECT_TRUE(poly->overlapPoint({0.5f, 1.5f}));
  EXPECT_TRUE(poly->overlapPoint({1.5f, 0.5f}));
  EXPECT_FALSE(poly->overlapPoint({1.5f, 1.5f})) << "the notch is empty";
  poly->setPoints({{0, 0}, {1e-4f, 0}, {0, 1e-4f}});  // too small for Box2D: no shape, no abort
  EXPECT_TRUE(poly->fixtures().empty());
}

TEST_F(PhysicsQueries, IgnoredLayersPassThrough) {
  ground();
  GameObject* ghost = ball("Ghost", {0, 2});
  ghost->setLayer(3);
  // Stays on the default layer and must still land, which shows that ignoring the pair of layers
  // did not switch off the ground for others.
  GameObject* solid = ball("Solid", {3, 2});
  Physics2D::ignoreLayerCollision(0, 3);
  // Set as (0, 3) and asked as (3, 0): the order of the layers must not matter.
  EXPECT_TRUE(Physics2D::getIgnoreLayerCollision(3, 0));
  frames(60);
  EXPECT_LT(ghost->transform().position().y, -1);
  EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsQueries, TheNearestMaterialDecidesTheBounce) {
  struct Case {
    const char* name;
    // An empty value means that no material is set at that level. That differs from 0, which is a
    // real bounciness and overrides the body's 0.9 in the third case.
    std::optional<float> body, collider;
    bool bounces;
  };
  const Case cases[] = {
      {"world default", std::nullopt, std::nullopt, false},
      {"body material", 0.9f, std::nullopt, true},
      {"collider overrides body", 0.9f, 0.0f, false},
      {"collider alone", std::nullopt, 0.9f, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameObject* g = ground();
    GameObject* b = ball("Ball", {0, 3});
    if (k.body) b->getComponent<Rigidbody2D>()->setSharedMaterial({0.4f, *k.body});
    if (k.collider) b->getComponent<Collider2D>()->setSharedMaterial({0.4f, *k.collider});
    frames(60);  // it lands after about 0.6 s
    // Follows the ball through the half second after the first full second. A bounciness of 0.9
    // returns 0.81 of the 2.5 m drop, so the centre can rise to about 2.5, while a ball at rest
    // stays near 0.5.
    float highest = 0;
    for (int i = 0; i < 30; ++i) {
      frames(1);
      highest = std::max(highest, b->transform().position().y);
    }
    if (k.bounces)
      EXPECT_GT(highest, 1.5f);
    else
      EXPECT_LT(highest, 0.55f);
    // Ground and ball have the same names and places in every case, so both must be gone before
    // the next one builds its own.
    GameObject::destroy(g);
    GameObject::destroy(b);
    frames(1);
  }

  // Back to "use the default": the next contact no longer bounces.
  GameObject* b = ball("Ball", {0, 0});
  auto* c = b->getComponent<Collider2D>();
  c->setSharedMaterial({0.1f, 0.5f});
  EXPECT_FLOAT_EQ(c->bounciness(), 0.5f);
  // Empties the collider's own setting instead of storing a copy of the default. The ball's body
  // has no material either, so the effective material is the world's.
  c->resetSharedMaterial();
  EXPECT_FALSE(c->sharedMaterial().has_value());
  EXPECT_EQ(c->material(), physics().defaultMaterial());
}

}  // namespace
