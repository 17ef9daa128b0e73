#pragma once
// The man: a ragdoll whose direct children are his body parts, carrying a bomb whose fuse
// burns for the level's whole time limit. Water reaching him puts it out; if it burns
// down, the bomb goes off and the level is lost.

#include <vector>

#include "core/session.h"

#include "platform/physics/physics_listener.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/template_ref.h"
#include "platform/tween/tween.h"

namespace douse {

class GameController;
class LevelRoot;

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
  /// The level he is in, set when the level's scene is built; its clock is his fuse.
  eng::Ref<LevelRoot> level;

  static constexpr float kExplosionForce = 1500;
  static constexpr float kUnbreakable = 1000000;
  /// The object layer of his parts, which do not collide with one another: a ragdoll's
  /// neighbouring limbs overlap where they meet.
  static constexpr int kBodyLayer = 8;

  /// Lights the level's fuse (once), unless he is saved or blown up already.
  void startCountdown();
  void onWin();
  void explode() { explode(LossReason::BlownUp); }
  void explode(LossReason reason);
  bool isInScreen() const;
  bool isMoving() const;
  bool exploded() const { return exploded_; }
  bool saved() const { return saved_; }

  void awake() override;
  void start() override;
  static void reflect(eng::TypeBuilder<Man>& t);

 private:
  void burn(float used);
  bool exploded_ = false;
  bool saved_ = false;
};

/// How the man looks at the moment: worried while the fuse burns, panicked in its last
/// third, relieved once saved, blasted after the bomb went off. Keeps him a little alive
/// meanwhile: breathing, a drop of sweat, his eyes on the burning fuse with a glance at
/// the water now and then. Sits on the man's root.
class ManMood : public eng::Component {
 public:
  enum class Mood { Worried, Panicked, Relieved, Blasted };

  eng::Ref<eng::SpriteRenderer> face;  // brows and mouth
  eng::SpriteRef worried, panicked, relieved, blasted;
  eng::Ref<eng::GameObject> eyes;    // shown while the eyes are open
  eng::Ref<eng::GameObject> pupils;  // turn toward what he watches
  eng::Ref<eng::GameObject> head;    // the head's art, which trembles in a panic
  eng::Ref<eng::GameObject> breath;  // the torso's art, which swells a little
  eng::Ref<eng::GameObject> sweat;   // a drop running down his temple
  eng::Ref<eng::GameObject> bomb;    // gone once it went off
  eng::Ref<eng::LineRenderer> fuse;  // drawn from the fuse's end to its burning tip
  float panicFrom = 2.0f / 3.0f;     // share of the fuse burnt when panic sets in

  static constexpr float kPupilTravel = 0.035f;

  Mood mood() const { return mood_; }
  /// A landing: his body squashes by `amount` (0 to 1) and springs back within kSquashSeconds.
  void squash(float amount);
  /// The squash showing now, 0 to 1.
  float squashing() const;
  static constexpr float kSquashSeconds = 0.3f;
  /// The mood for the man's state and the share of the fuse burnt.
  static Mood moodFor(bool exploded, bool saved, float burnt, float panicFrom);

  void start() override;
  void update() override;
  static void reflect(eng::TypeBuilder<ManMood>& t);

 private:
  void show(Mood m);
  void drawFuse(const Man& m);
  void look(const Man& m);
  void animate(float dt);
  void drawSquash(float dt);

  eng::Ref<Man> man_;
  eng::Ref<eng::GameObject> water_;
  float burnt_ = 0;  // the share of the fuse burnt, from the level's clock
  Mood mood_ = Mood::Worried;
  bool shown_ = false;
  float clock_ = 0;
  float squash_ = 0, squashT_ = 0;
  eng::Vec3 pupilsHome_, sweatHome_, headHome_;
};

/// A limb that can be torn off: when its joint breaks it falls away on its own, taking the
/// parts hinged onto it. A fall or a knock is no reason to break (the joint's break force
/// lies above the blows of ordinary play); the hazards are: spikes (a shape tagged "thorn")
/// met at `thornSpeed` or faster, and a crusher, a loose body coming down onto the part with
/// `crushMomentum` or more (its mass times its downward speed). Either gives way the joint
/// at once, as an overload would.
class ManBodyItem : public eng::Component, public eng::PhysicsListener {
 public:
  std::vector<eng::Ref<eng::GameObject>> hingeConnectToMe;
  float thornSpeed = 3;      // world units per second into the spikes
  float crushMomentum = 60;  // of the loose body that comes down on the part
  void onJointBreak2D(eng::Joint2D* joint) override;
  void onCollisionEnter2D(const eng::Collision2D& collision) override;
  /// Whether a hit by this collision tears the part off (the rule above).
  bool tears(const eng::Collision2D& collision) const;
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
