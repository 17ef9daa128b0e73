#pragma once
// One sprite part of a figure of the man that wears the skin in use: it shows the picture
// of its part key from the current skin's folder (on a sprite renderer or a UI image), and
// swaps it on every MAN_CHANGE.

#include <string>

#include "platform/physics/physics_listener.h"
#include "platform/scene/component.h"

namespace douse {

class ManSkin : public eng::Component, public eng::PhysicsListener {
 public:
  std::string key;  // the part key, e.g. "head" (the picture is Man/man<id>/<key>)

  /// Shows the part's picture in the skin in use on the sprite renderer of this object.
  void onManChange();

  void awake() override;
  void start() override;
  void onDestroy() override;
  void onCollisionEnter2D(const eng::Collision2D& collision) override;
  static void reflect(eng::TypeBuilder<ManSkin>& t);
};

}  // namespace douse
