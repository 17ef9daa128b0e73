/*
 * Forwards static calls to the one PhysicsWorld. The overlap and ray queries call syncTransforms()
 * before asking, so objects moved by code are found where they are now. particleHits() leaves that
 * step to its caller, because it is meant to run once per particle.
 */
#include "platform/physics/physics2d.h"

#include "platform/physics/physics_world.h"

namespace eng {

PhysicsWorld& Physics2D::world() {
  return PhysicsWorld::get();
}

Vec2 Physics2D::gravity() {
  return world().gravity();
}
void Physics2D::setGravity(Vec2 g) {
  world().setGravity(g);
}

// The world stores whether layers collide, the opposite of "ignore", so the flag is negated here
// and again in the getter.
void Physics2D::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
  world().setLayerCollision(layerA, layerB, !ignore);
}

bool Physics2D::getIgnoreLayerCollision(int layerA, int layerB) {
  return !world().layersCollide(layerA, layerB);
}

std::vector<Collider2D*> Physics2D::overlapPointAll(Vec2 point, int layerMask) {
  PhysicsWorld& w = world();
  w.syncTransforms();
  std::vector<Collider2D*> out;
  // Radius 0 makes the circle query a point query.
  w.collidersAt(point, 0, layerMask, true, out);
  return out;
}

// Gathers the whole list to take its first entry, so it costs as much as overlapPointAll().
Collider2D* Physics2D::overlapPoint(Vec2 point, int layerMask) {
  std::vector<Collider2D*> all = overlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::overlapCircleAll(Vec2 center, float radius, int layerMask) {
  PhysicsWorld& w = world();
  w.syncTransforms();
  std::vector<Collider2D*> out;
  w.collidersAt(center, radius, layerMask, true, out);
  return out;
}

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                bool hitTriggers) {
  PhysicsWorld& w = world();
  w.syncTransforms();
  return w.raycast(origin, direction, distance, layerMask, hitTriggers);
}

void Physics2D::syncTransforms() {
  world().syncTransforms();
}

void Physics2D::particleHits(Vec2 point, float radius, std::vector<Collider2D*>& out,
                             int layerMask) {
  // `false` keeps the result to solid colliders, where the overlap queries above pass true.
  world().collidersAt(point, radius, layerMask, false, out);
}

void Physics2D::sendParticleCollision(GameObject* particleSystemObject, Collider2D* hit) {
  world().reportParticleCollision(particleSystemObject, hit);
}

}  // namespace eng
