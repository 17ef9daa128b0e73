#pragma once
// Particle effects: rain, splashes, sparks, smoke. A system emits particles from a shape
// at its object over a cycle of `duration` seconds (repeated when looping), moves them
// under gravity, fades and sizes them over their life and draws them in one batch.
//
// Time: the system advances in update() by the scaled frame time (or the real one with
// useUnscaledTime). simulate(seconds) advances it by hand; a paused game (time scale 0)
// calls it every frame with the real frame time to keep effects going.
// Spaces: in Local space particles ride along with the object; in World space they stay
// where they were emitted. The object's scale scales shapes, speeds and sizes in both.
// Repeats: with a seed the same calls give the same particles, on every run and platform.
// Seed 0 takes one from the object's path and the frame on which play() starts.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/particles/particle_types.h"
#include "platform/render/renderer.h"
#include "platform/scene/component.h"

namespace eng {

class Collider2D;

enum class ParticleShape {
  Point,   // from the object's position, in every direction
  Circle,  // from inside the circle (or its rim), away from its centre
  Cone,    // from a base line of 2 * radius, spreading up to `angle` from local up
  Box,     // from inside `boxSize`, along local up
  Edge,    // from a line of `edgeLength` along local x, along local up
};

enum class ParticleSpace { Local, World };

/// What the system does to its object once it has stopped and its last particle died.
enum class ParticleStopAction { None, Disable, Destroy };

enum class ParticleCollisionMode { Die, Bounce };

/// How stop() treats the particles already out.
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component, public Renderable {
 public:
  // Main.
  float duration = 5;  // seconds of one cycle
  bool looping = true;
  float startDelay = 0;  // seconds before the first cycle
  bool playOnAwake = true;
  int maxParticles = 1000;
  ParticleSpace simulationSpace = ParticleSpace::Local;
  bool useUnscaledTime = false;
  ParticleStopAction stopAction = ParticleStopAction::None;
  int seed = 0;

  // Emission.
  float rateOverTime = 10;  // particles per second while a cycle runs
  std::vector<Burst> bursts;

  // Each particle's start.
  FloatRange startLifetime = 5;
  FloatRange startSpeed = 5;
  FloatRange startSize = 1;      // world units, before the object's scale
  FloatRange startRotation = 0;  // degrees
  ColorRange startColor;
  float gravityModifier = 0;  // times 9.81 down

  // Shape.
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 1;
  bool emitFromEdge = false;  // circle: from the rim only
  float coneAngle = 25;       // degrees each side of local up
  Vec2 boxSize{1, 1};
  float edgeLength = 1;

  // Over lifetime: multiply the start colour and size.
  Gradient colorOverLifetime;
  Curve sizeOverLifetime;

  // Drawing: the sprite fills each particle (width = size); none draws a soft round dot.
  SpriteRef sprite;
  SortingLayer sortingLayer;
  int sortingOrder = 0;

  // Collision with solid physics colliders (not triggers): a particle whose point enters
  // one dies or bounces off it. The first hit of each particle is reported to the hit
  // object's PhysicsListener components (onParticleCollision, after the next physics step).
  bool collision = false;
  ParticleCollisionMode collisionMode = ParticleCollisionMode::Die;
  float collisionDampen = 0;  // bounce: share of speed lost at each hit
  float collisionBounce = 1;  // bounce: share of the speed into the surface sent back
  int collisionMask = -1;     // object layers hit, as bits; -1: all

  /// Starts (or restarts, when stopped) the cycle from its start delay.
  void play();
  void stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  /// Removes every particle; emission goes on.
  void clear();
  /// From play() until it has stopped emitting and its last particle died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Advances by `seconds` whatever the time scale; long spans go in small steps.
  void simulate(float seconds);
  /// Seconds into the current cycle (negative during the start delay).
  float time() const { return cycleTime_; }

  /// A live particle, for tools and tests (in simulation space).
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;      // start size
    float rotation = 0;  // degrees
    Color color;         // start colour
    bool hitReported = false;
  };
  const std::vector<Particle>& particles() const { return particles_; }
  /// A particle's colour and size now: start values times the over-lifetime keys.
  Color currentColor(const Particle& p) const;
  float currentSize(const Particle& p) const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  SortKey sortKey() const override;
  void render(RenderContext& ctx) override;
  static void reflect(TypeBuilder<ParticleSystem>& t);

 private:
  void stopByMessage() { stop(ParticleStopBehavior::StopEmitting); }
  void stopAndClearByMessage() { stop(ParticleStopBehavior::StopEmittingAndClear); }
  void step(float dt);
  void emit(int count, float dt, float firstAge, float ageStep, const Affine2& from,
            const Affine2& to);
  void spawn(float age, const Affine2& emitter);
  void collide(float dt, const Affine2& toWorld);
  void finish();

  std::vector<Particle> particles_;
  std::vector<SDL_Vertex> vertices_;  // kept between frames: drawing allocates nothing
  std::vector<int> indices_;
  std::vector<Collider2D*> hits_;  // reused by every point test
  ParticleRandom random_;
  bool playing_ = false;
  bool emitting_ = false;
  bool stopActionDone_ = false;
  float cycleTime_ = 0;
  float emitCarry_ = 0;  // fractional particles owed by the rate
  Affine2 lastEmitter_;  // the world pose at the previous step, for smooth world emission
  bool hasLastEmitter_ = false;
};

}  // namespace eng
