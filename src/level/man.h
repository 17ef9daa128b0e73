#pragma once
// The man: a ragdoll whose direct children are his body parts, carrying a bomb whose fuse
// burns for the level's whole time limit. Water reaching him puts it out; if it burns
// down, the bomb goes off and the level is lost.

#include <vector>

#include "platform/physics/physics_listener.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/component.h"
#include "platform/scene/template_ref.h"
#include "platform/tween/tween.h"

namespace douse {

class GameController;

class Man : public eng::Component {
 public:
  eng::Ref<eng::GameObject> head;
  eng::Ref<eng::GameObject> link;           // where the explosion shows; levels test its height
  eng::Ref<eng::GameObject> lead;           // the burning tip of the fuse
  eng::Ref<eng::GameObject> leadEnd;        // where the tip ends (its local position is used)
  eng::Ref<eng::GameObject> explodeAnchor;  // the centre the explosion pushes from
  eng::TemplateRef boomParticleTemplate;
  eng::TemplateRef smokeWaterParticle;
  eng::Vec3 leadOrgPos;
  eng::Tween tweener;
  eng::Ref<GameController> controller;
  eng::Ref<eng::Rigidbody2D> headRb;
  bool hasStartCountdown = false;

  static constexpr float kExplosionForce = 1500;
  static constexpr float kUnbreakable = 1000000;

  void startCountdown();
  void onWin();
  void explode();
  bool isInScreen() const;
  bool isMoving() const;
  bool exploded() const { return exploded_; }
  bool saved() const { return saved_; }

  void start() override;
  static void reflect(eng::TypeBuilder<Man>& t);

 private:
  bool exploded_ = false;
  bool saved_ = false;
};

/// A limb that can be torn off: when its joint breaks it falls away on its own, taking the
/// parts hinged onto it.
class ManBodyItem : public eng::Component, public eng::PhysicsListener {
 public:
  std::vector<eng::Ref<eng::GameObject>> hingeConnectToMe;
  void onJointBreak2D(eng::Joint2D* joint) override;
  /// Moves this part and the parts hinged onto it out of the man, keeping their motion.
  void detach();
  static void reflect(eng::TypeBuilder<ManBodyItem>& t);
};

/// The head: tearing it off sets the bomb off; rain on it wins the level.
class ManHead : public ManBodyItem {
 public:
  bool failed = false;  // the bomb has gone off: rain no longer counts
  bool finish = false;  // rain has already won the level
  void onJointBreak2D(eng::Joint2D* joint) override;
  void onParticleCollision(eng::GameObject* particleSystemObject) override;
  static void reflect(eng::TypeBuilder<ManHead>& t);
};

}  // namespace douse
