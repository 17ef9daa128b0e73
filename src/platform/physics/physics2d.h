#pragma once
// Static access to the running engine's 2D physics: settings and queries. Queries first
// bring physics in line with objects moved since the last step.

#include <vector>

#include "platform/physics/physics_types.h"

namespace eng {

class PhysicsWorld;

class Physics2D {
 public:
  static constexpr int kAllLayers = -1;

  static Vec2 gravity();
  static void setGravity(Vec2 g);
  /// Whether colliders on objects of the two layers touch (all do at first).
  static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool getIgnoreLayerCollision(int layerA, int layerB);

  /// Every collider containing `point`, in the order the colliders were made.
  static std::vector<Collider2D*> overlapPointAll(Vec2 point, int layerMask = kAllLayers);
  /// The first of overlapPointAll, or null.
  static Collider2D* overlapPoint(Vec2 point, int layerMask = kAllLayers);
  /// Every collider overlapping the circle, in the order the colliders were made.
  static std::vector<Collider2D*> overlapCircleAll(Vec2 center, float radius,
                                                   int layerMask = kAllLayers);
  /// The nearest hit along the ray within `distance` (direction need not be unit length).
  static RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance = 1e6f,
                              int layerMask = kAllLayers, bool hitTriggers = true);

  /// Teleports bodies whose objects code has moved, before a query of one's own.
  static void syncTransforms();

  // Particle collision hook for the particle system. particleHits fills `out` with the
  // solid colliders at a point (radius 0) or overlapping a small circle, without syncing
  // first (call syncTransforms once per frame if objects move by code); reuse `out` across
  // particles to avoid allocation. sendParticleCollision queues onParticleCollision(system)
  // for the hit collider's listeners, delivered after the next step.
  static void particleHits(Vec2 point, float radius, std::vector<Collider2D*>& out,
                           int layerMask = kAllLayers);
  static void sendParticleCollision(GameObject* particleSystemObject, Collider2D* hit);

 private:
  static PhysicsWorld& world();
};

}  // namespace eng
