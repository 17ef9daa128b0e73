/*
 * Builds the bodies the physics tests start from and turns what listeners hear into lines of text.
 * Reports received by any log component go into one shared list in the order of arrival, so a test
 * can check the order across objects. Collision reports are also kept whole for checks on contacts
 * and velocity. The list outlives a test, so the fixture's constructor empties it.
 */
#include "physics_fixture.h"

using namespace eng;

namespace physics_test {

// Returned by reference so that callers can clear it.
std::vector<std::string>& ContactLog::lines() {
  static std::vector<std::string> l;
  return l;
}

void ContactLog::note(const std::string& what, const GameObject* other) {
  lines().push_back(gameObject()->name() + " " + what + " " + (other ? other->name() : "null"));
}

void ContactLog::note(const std::string& what, const Collider2D* other) {
  note(what, other ? other->gameObject() : nullptr);
}

void ContactLog::onCollisionEnter2D(const Collision2D& c) {
  note("enter", c.gameObject);
  last = c;
  enters.push_back(c);
  // Thrown after the report is recorded, so the log shows the call even when it fails.
  if (throwOnEnter) throw std::runtime_error("listener failure");
}

void ContactLog::onCollisionStay2D(const Collision2D& c) {
  note("stay", c.gameObject);
  last = c;
}

void ContactLog::onCollisionExit2D(const Collision2D& c) {
  note("exit", c.gameObject);
  last = c;
}

void ContactLog::onJointBreak2D(Joint2D* joint) {
  lines().push_back(gameObject()->name() + " break " + joint->type().name());
}

void ContactLog::onParticleCollision(GameObject* system) {
  note("particle", system);
}

GameObject* PhysicsTest::ground(float top, float halfWidth) {
  GameObject* g = GameObject::create("Ground");
  g->transform().setPosition({0, top - 0.5f});
  g->addComponent<BoxCollider2D>()->setSize({2 * halfWidth, 1});
  return g;
}

GameObject* PhysicsTest::box(const std::string& name, Vec2 pos, Vec2 size) {
  GameObject* o = GameObject::create(name);
  o->transform().setPosition(Vec3(pos));
  o->addComponent<Rigidbody2D>();
  o->addComponent<BoxCollider2D>()->setSize(size);
  return o;
}

GameObject* PhysicsTest::ball(const std::string& name, Vec2 pos, float radius) {
  GameObject* o = GameObject::create(name);
  o->transform().setPosition(Vec3(pos));
  o->addComponent<Rigidbody2D>();
  o->addComponent<CircleCollider2D>()->setRadius(radius);
  return o;
}

std::vector<std::string> PhysicsTest::linesOf(const std::string& prefix) {
  return testing_support::only(ContactLog::lines(), prefix);
}

}  // namespace physics_test
