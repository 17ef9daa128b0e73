#pragma once
// A switch that anything can touch: its blocks shrink away, it shows its effect and goes.
// Until then a dashed link in its colour runs from it to each block it will release.

#include <vector>

#include "platform/physics/physics_listener.h"
#include "platform/scene/component.h"
#include "platform/scene/template_ref.h"

namespace douse {

/// A solid block drawn with an adjustable size (its sprite pivots at its left edge) whose box
/// shape spans local x from 0 to its width.
class SwitchBlock : public eng::Component {
 public:
  static constexpr float kShrinkSeconds = 0.3f;

  /// Shrinks the sprite and the box together to zero width, then removes the block.
  void dismiss();
  static void reflect(eng::TypeBuilder<SwitchBlock>& t);
};

class Switch : public eng::Component, public eng::PhysicsListener {
 public:
  eng::TemplateRef particles;
  std::vector<eng::Ref<SwitchBlock>> switchObjs;  // may be empty

  void start() override;
  void lateUpdate() override;
  void onTriggerEnter2D(eng::Collider2D* other) override;
  static void reflect(eng::TypeBuilder<Switch>& t);

 private:
  bool used_ = false;  // shapes entering in the same step as the first see it gone
  // The links as last drawn, and from and to where: a switch riding a moving platform (or a
  // block that moves) draws them again, so they keep joining the two.
  eng::Ref<eng::GameObject> links_;
  std::vector<eng::Vec3> linkedAt_;
  std::vector<eng::Vec3> linkEnds() const;
  void relink();
};

}  // namespace douse
