#pragma once
// The 2D physics of one engine: a Box2D world stepped once per fixed step of scaled time
// (so it stands still at time scale 0), with gravity (0, -9.81) and sleeping on.
//
// Each step:
//   sync in     objects moved by code are teleported, shapes follow scale changes, new
//               joints are made, movePosition targets become velocities
//   Box2D step  fixed dt, 8 velocity and 3 position iterations
//   sync out    body poses are written to their objects (world position and z rotation;
//               z is kept), parents before children
//   reports     collisions and triggers, then joint breaks, then particle hits
//
// Components reach it through Rigidbody2D, the colliders and joints; queries go through
// Physics2D. No game code runs while Box2D is inside its step.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/math.h"
#include "platform/engine_service.h"
#include "platform/physics/physics_types.h"

class b2World;
class b2Body;

namespace eng {

class Collider2D;
class ContactTracker;
class PhysicsCallbacks;
class Joint2D;
class Rigidbody2D;
struct BodyLink;

class PhysicsWorld final : public EngineService {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The running engine's physics, made on first use.
  static PhysicsWorld& get();
  /// Starts a new simulation when no body, shape or joint is left (between two scenes), so
  /// that a scene plays the same whatever ran before it: a level started again moves as it
  /// did the first time.
  void restartIfEmpty();
  /// The running engine's physics if it has been made; null otherwise (or with no engine).
  static PhysicsWorld* find();

  Vec2 gravity() const;
  void setGravity(Vec2 g);
  bool sleepingAllowed() const;
  void setSleepingAllowed(bool allowed);
  int velocityIterations = 8;
  int positionIterations = 3;

  /// Used by colliders whose own and body material are both unset.
  const PhysicsMaterial2D& defaultMaterial() const { return defaultMaterial_; }
  void setDefaultMaterial(const PhysicsMaterial2D& m);

  /// Whether colliders on objects of these layers (0..31) touch each other; all do at first.
  /// Pairs already touching part at the next step. An object's layer is read when a pair of
  /// its colliders first meets another.
  void setLayerCollision(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const;

  /// Brings Box2D in line with the scene (the sync-in part of a step). Queries call it.
  void syncTransforms();
  /// One fixed step of `dt` seconds with both syncs and the reports. The fixed-step hook
  /// calls it; tests and tools may call it directly.
  void step(float dt);

  uint64_t stepCount() const { return steps_; }
  int bodyCount() const;
  int contactCount() const;
  int jointCount() const;
  /// Dynamic and kinematic bodies that are awake.
  int awakeBodyCount() const;

  /// Every enabled collider whose shape contains `point` (or, with radius > 0, overlaps the
  /// circle), in the order the colliders were made. Uses the poses of the latest sync.
  void collidersAt(Vec2 point, float radius, int layerMask, bool includeTriggers,
                   std::vector<Collider2D*>& out);
  RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance, int layerMask,
                       bool includeTriggers);

  /// Queues onParticleCollision(system) for the listeners of `hit` after the next step;
  /// repeated reports of one system and collider within a step count once.
  void reportParticleCollision(GameObject* particleSystemObject, Collider2D* hit);

  /// The length of the latest step (the fixed step until one has run).
  float lastStepSeconds() const { return lastDt_; }
  /// Milliseconds spent inside Box2D's own step, summed over every step so far.
  double box2dMilliseconds() const { return box2dMs_; }

  /// The Box2D world, for engine tools (debug drawing, the benchmark).
  b2World& box2d() { return *world_; }

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  friend class Joint2D;
  friend class PhysicsCallbacks;

  // Bodies and colliders.
  BodyLink* linkFor(Rigidbody2D* rb);
  /// Removes the body; its colliders move to the next body up (or a static one) unless
  /// `reattach` is false (the component is being freed).
  void destroyBody(Rigidbody2D* rb, bool reattach);
  /// Writes the body's pose to its object now and records it as agreed.
  void writeBack(BodyLink& link);
  void requestMove(Rigidbody2D* rb);
  void attach(Collider2D* c);
  void detach(Collider2D* c);
  /// Builds the collider's fixtures again; with `keepContacts` its touching pairs carry on
  /// without an exit and enter when the new shape still touches.
  void rebuild(Collider2D* c, bool keepContacts);
  /// Re-attaches colliders at and below `root` that now belong to another body.
  void reattachBelow(GameObject* root);
  void releaseLink(BodyLink* link);
  b2Body* groundBody();
  Rigidbody2D* bodyOwnerOf(GameObject* o) const;

  // Joints.
  void addJoint(Joint2D* j);
  void removeJoint(Joint2D* j);
  /// Box2D removed the joint with one of its bodies.
  void jointLost(Joint2D* j);
  void createPendingJoints();
  void checkJointBreaks(float dt);

  void buildFixtures(Collider2D* c);
  void applyMoves(float dt);
  void endMoves();
  void writeTransforms();
  void sortLinks();
  void deliverParticleHits();

  Engine& engine_;
  int hookId_ = 0;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactTracker> tracker_;
  std::unique_ptr<PhysicsCallbacks> callbacks_;
  std::vector<std::unique_ptr<BodyLink>> links_;  // sync order: by depth, then creation
  std::unordered_map<GameObject*, BodyLink*> staticLinks_;
  bool linksUnsorted_ = false;
  b2Body* ground_ = nullptr;  // anchor of joints fixed to the world
  std::vector<Joint2D*> joints_;
  std::vector<Joint2D*> pendingJoints_;
  std::vector<Rigidbody2D*> movers_;
  struct ParticleHit {
    ObjectId system;
    ObjectId collider;
  };
  std::vector<ParticleHit> particleHits_;
  PhysicsMaterial2D defaultMaterial_;
  std::array<uint32_t, 32> layerMasks_;
  uint64_t steps_ = 0;
  float lastDt_ = 1.0f / 60.0f;
  double box2dMs_ = 0;
  bool stepping_ = false;
};

}  // namespace eng
