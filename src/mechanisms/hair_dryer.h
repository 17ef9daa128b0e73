#pragma once
// The hair dryer: it starts blowing when the player removes the part it watches, and then
// stays on. Its effect is an AreaForce (the air) and a particle stream (what the air looks
// like), both switched off until then.

#include <vector>

#include "level/level_part.h"
#include "platform/base/math.h"
#include "platform/physics/physics_listener.h"
#include "platform/scene/component.h"

namespace douse {

class HairDryer : public eng::Component, public LevelPart {
 public:
  eng::Ref<eng::GameObject> effect;
  eng::Ref<eng::GameObject> particle;
  eng::Ref<eng::GameObject> trigger;  // the clickable part whose removal starts it

  void onItemClick(eng::GameObject* obj);
  void work();
  void stop();

  void start() override;
  static void reflect(eng::TypeBuilder<HairDryer>& t);
};

/// Pushes every dynamic body that has a solid shape inside this object's trigger area along
/// `direction` (local to the object, so it turns with it). The push is an acceleration:
/// a crate and a balloon caught in the stream speed up alike.
class AreaForce : public eng::Component, public eng::PhysicsListener {
 public:
  eng::Vec2 direction{1, 0};
  float acceleration = 20;  // world units per second squared, against gravity's 9.81

  /// The bodies pushed in the last physics step.
  const std::vector<eng::Rigidbody2D*>& pushed() const { return pushed_; }

  void fixedUpdate() override;
  void onEnable() override;
  void onDisable() override;
  void onTriggerEnter2D(eng::Collider2D* other) override;
  void onTriggerExit2D(eng::Collider2D* other) override;
  static void reflect(eng::TypeBuilder<AreaForce>& t);

 private:
  /// Wakes the sleeping bodies whose shapes reach into the area: physics reports no trigger
  /// entry for a body asleep there when the area appears (a man standing still for a while).
  void wakeBodiesInside();

  std::vector<eng::Ref<eng::Collider2D>> inside_;
  std::vector<eng::Rigidbody2D*> pushed_;
  bool wakePending_ = true;
};

}  // namespace douse
