#pragma once
// A fixed body that starts to fall once something enters this object's trigger area: a
// shape tagged "trigger_dynamic", or one of the objects listed in `trigger`.

#include <vector>

#include "platform/physics/physics_listener.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/component.h"

namespace douse {

class SetDynamic : public eng::Component, public eng::PhysicsListener {
 public:
  std::vector<eng::Ref<eng::GameObject>> trigger;  // may be left out
  eng::Ref<eng::Rigidbody2D> rb;                   // the body to release

  /// Whether an entering shape on `entering` releases the body.
  bool releases(const eng::GameObject* entering) const;

  void onTriggerEnter2D(eng::Collider2D* other) override;
  static void reflect(eng::TypeBuilder<SetDynamic>& t);
};

}  // namespace douse
