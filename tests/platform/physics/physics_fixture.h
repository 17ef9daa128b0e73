#pragma once
// Shared by the physics tests: an engine with helpers that build bodies, and a listener
// component that writes what it hears as "<self> <event> <other>".

#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "test_support.h"

namespace physics_test {

class ContactLog : public eng::Component, public eng::PhysicsListener {
 public:
  static std::vector<std::string>& lines();
  /// The last collision report this component received.
  eng::Collision2D last;
  std::vector<eng::Collision2D> enters;
  bool throwOnEnter = false;

  void onCollisionEnter2D(const eng::Collision2D& c) override;
  void onCollisionStay2D(const eng::Collision2D& c) override;
  void onCollisionExit2D(const eng::Collision2D& c) override;
  void onTriggerEnter2D(eng::Collider2D* other) override { note("trigger-enter", other); }
  void onTriggerStay2D(eng::Collider2D* other) override { note("trigger-stay", other); }
  void onTriggerExit2D(eng::Collider2D* other) override { note("trigger-exit", other); }
  void onJointBreak2D(eng::Joint2D* joint) override;
  void onParticleCollision(eng::GameObject* system) override;

 private:
  void note(const std::string& what, const eng::GameObject* other);
  void note(const std::string& what, const eng::Collider2D* other);
};

class PhysicsTest : public testing_support::EngineTest {
 protected:
  PhysicsTest() { ContactLog::lines().clear(); }
  eng::PhysicsWorld& physics() { return eng::PhysicsWorld::get(); }

  /// A static floor whose top is at y = top (a collider-only object).
  eng::GameObject* ground(float top = 0, float halfWidth = 20);
  /// A dynamic box body at `pos`.
  eng::GameObject* box(const std::string& name, eng::Vec2 pos, eng::Vec2 size = {1, 1});
  eng::GameObject* ball(const std::string& name, eng::Vec2 pos, float radius = 0.5f);
  static std::vector<std::string> linesOf(const std::string& prefix);
};

}  // namespace physics_test
