// Local and world poses through a hierarchy, and reparenting.

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "test_support.h"

using namespace eng;

namespace {

// Checks how poses pass between local and world space by posing a parent and a child with numbers
// that can be worked out by hand, then reading one space after writing the other. Each test builds
// its own objects on the engine fixture, and its steps build on one another, so their order
// matters.
class Transforms : public testing_support::EngineTest {};

void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(Transforms, WorldPoseComposesDownTheTree) {
  GameObject* p = GameObject::create("P");
  p->transform().setLocalPose({10, 0, 1}, 90, {2, 2, 1});
  GameObject* c = GameObject::create("C", p);
  // Scale comes first, then the turn, then the offset: (1, 0) becomes (2, 0), turned by 90 degrees
  // (0, 2), and from (10, 0) gives (10, 2).
  c->transform().setLocalPosition({1, 0, 0.5f});
  expectNear(c->transform().position(), {10, 2, 1.5f});
  EXPECT_NEAR(c->transform().rotation(), 90, 1e-5);
  expectNear(c->transform().lossyScale(), {2, 2, 1});
  // The way back: the offset (-2, 0) turned by -90 degrees is (0, 2), and halved (0, 1).
  c->transform().setPosition({8, 0, 1});
  expectNear(c->transform().localPosition(), {0, 1, 0});
  p->transform().setLocalRotation(0);  // children follow a change of the parent
  expectNear(c->transform().position(), {10, 2, 1});
  expectNear(p->transform().inverseTransformPoint(c->transform().position()),
             c->transform().localPosition());
  EXPECT_NEAR(c->transform().up().y, 1, 1e-5);
}

TEST_F(Transforms, ReparentingKeepsOrDropsTheWorldPose) {
  GameObject* a = GameObject::create("A");
  a->transform().setLocalPose({5, 5, 0}, 30, {1, 1, 1});
  GameObject* b = GameObject::create("B");
  b->transform().setLocalPose({1, 2, 0}, 10, {1, 1, 1});
  b->setParent(a, true);
  expectNear(b->transform().position(), {1, 2, 0});
  EXPECT_NEAR(b->transform().rotation(), 10, 1e-4);
  EXPECT_EQ(b->parent(), a);
  // False keeps the local numbers, so for a root they become the world pose.
  b->setParent(nullptr, false);
  expectNear(b->transform().position(), b->transform().localPosition());
  GameObject* c = GameObject::create("C", a);
  a->setParent(c);  // a cycle is refused
  EXPECT_EQ(a->parent(), nullptr);
  c->setSiblingIndex(0);
  EXPECT_EQ(c->siblingIndex(), 0);
}

}  // namespace
