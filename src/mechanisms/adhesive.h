#pragma once
// Glue pads. A pad pulls the moving bodies inside its trigger area towards itself (and
// itself towards them); against fixed things (static or kinematic bodies, or objects
// without a body) it remembers each contact point and keeps pulling itself there with its
// spin damped away, so a pad that lands on a wall stays glued. AdhesiveTrigger holds a pad
// in place until a chosen part is tapped away.

#include <utility>
#include <vector>

#include "level/level_part.h"
#include "platform/physics/physics_listener.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/component.h"

namespace douse {

class Adhesive : public eng::Component, public eng::PhysicsListener {
 public:
  float force = 0;            // mutual pull with moving bodies in the trigger area
  float forceOnStatic = 500;  // pull towards fixed contacts, per unit of the pad's mass

  static constexpr float kGluedAngularDrag = 1000000;
  static constexpr float kFreeAngularDrag = 0.05f;
  static constexpr const char* kAnchorName = "anchor";

  /// The anchor tracked for a fixed object in contact, or null.
  eng::GameObject* anchorFor(const eng::GameObject* touched) const;
  size_t anchorCount() const { return staticForceAnchor.size(); }
  /// The pull towards the fixed contacts that the pad gets this frame: for each object
  /// still fixed and active, towards its anchor, forceOnStatic times the pad's mass.
  eng::Vec2 staticPull() const;

  void start() override;
  void fixedUpdate() override;
  void lateUpdate() override;
  void onTriggerEnter2D(eng::Collider2D* other) override;
  void onTriggerExit2D(eng::Collider2D* other) override;
  void onCollisionEnter2D(const eng::Collision2D& c) override;
  void onCollisionExit2D(const eng::Collision2D& c) override;
  static void reflect(eng::TypeBuilder<Adhesive>& t);

 private:
  /// Only dynamic bodies move; anything else holds the pad.
  static bool isFixed(const eng::GameObject* o);
  /// A tracked object that no longer holds the pad.
  static bool isStale(const eng::GameObject* o);

  eng::Ref<eng::Rigidbody2D> mineRB;
  // Touched fixed object -> its anchor, in the order they were first met.
  std::vector<std::pair<eng::Ref<eng::GameObject>, eng::Ref<eng::GameObject>>> staticForceAnchor;
  // Shapes inside the trigger area (one entry per overlapping pair).
  std::vector<eng::Ref<eng::Collider2D>> inside_;
};

/// Keeps the pad on its object fixed until `trigger` is tapped away; it then falls.
class AdhesiveTrigger : public eng::Component, public LevelPart {
 public:
  eng::Ref<eng::GameObject> trigger;  // may be left out

  void onItemClick(eng::GameObject* obj);

  void start() override;
  static void reflect(eng::TypeBuilder<AdhesiveTrigger>& t);
};

}  // namespace douse
