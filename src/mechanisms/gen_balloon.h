#pragma once
// Balloons: a generator ties a balloon to the first body (or the man) that enters its area
// and lifts it; balloons burst on thorns; glass breaks under a hard enough blow.

#include "platform/base/signal.h"
#include "platform/physics/physics_listener.h"
#include "platform/scene/component.h"
#include "platform/scene/template_ref.h"

namespace douse {

class Man;

class GenBalloon : public eng::Component, public eng::PhysicsListener {
 public:
  eng::TemplateRef balloonTemplate;  // a body with a hinge joint and a Linescript string
  eng::TemplateRef partical;         // the puff where the balloon is tied
  float mass = 0.2f;
  float gravity = -1;  // gravity scale of the balloon: negative rises
  float drag = 1;
  /// Raised with (this generator's object, the new balloon) just before it goes away.
  eng::Signal<eng::GameObject*, eng::GameObject*> onGenBalloon;
  static constexpr float kAbove = 1.5f;

  static Man* getMan(eng::GameObject* obj);
  bool generated() const { return hasGen; }

  void onTriggerEnter2D(eng::Collider2D* other) override;
  static void reflect(eng::TypeBuilder<GenBalloon>& t);

 private:
  bool hasGen = false;
};

class Balloon : public eng::Component, public eng::PhysicsListener {
 public:
  void onCollisionEnter2D(const eng::Collision2D& c) override;
};

class Glass : public eng::Component, public eng::PhysicsListener {
 public:
  float brokenForce = 60;  // least contact impulse that breaks it
  /// Raised with the impulse of every blow, just before a hard enough one breaks the pane.
  eng::Signal<float> onHit;
  void onCollisionEnter2D(const eng::Collision2D& c) override;
  static void reflect(eng::TypeBuilder<Glass>& t);
};

/// How a pane of Glass on the same object looks hit: a blow too weak to break it leaves
/// cracks; one that breaks it leaves, where the pane was, a cracked picture of it for a few
/// frames before the shards scatter (the pane itself goes at once, as the rules say).
class GlassCracks : public eng::Component {
 public:
  eng::Ref<eng::GameObject> cracks;  // inactive until a blow of crackShare x brokenForce
  eng::TemplateRef shatter;          // the shards
  float crackShare = 0.25f;

  void awake() override;
  static void reflect(eng::TypeBuilder<GlassCracks>& t);

 private:
  void onHit(float impulse, float brokenForce);
  bool shattered_ = false;
};

/// The cracked picture of a pane that broke: its cracks spread over a few frames, then it
/// scatters the shards and goes. It has no shape, so nothing meets it.
class CrackedPane : public eng::Component {
 public:
  static constexpr float kSeconds = 0.1f;
  eng::TemplateRef shatter;
  eng::GameObject* cracks = nullptr;  // its own child
  eng::Vec3 cracksScale{1, 1, 1};     // the pane's cracks' own scale

  /// Makes the picture of `pane` (with its cracks child, if any) at the pane's place.
  static eng::GameObject* make(eng::GameObject* pane, eng::GameObject* cracks,
                               eng::TemplateRef shatter);
  void update() override;

 private:
  float age_ = 0;
};

}  // namespace douse
