#pragma once
// Follows which pairs of colliders touch, from Box2D's begin and end callbacks, and turns
// that into enter, stay and exit reports after each step. The callbacks only record: nothing
// reaches game code until dispatch(), outside Box2D's step.

#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/base/object.h"
#include "platform/physics/physics_types.h"

namespace eng {

class Collider2D;
class GameObject;
class PhysicsListener;

class ContactTracker final : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

  /// Called before each Box2D step.
  void beginStep(uint64_t step) { step_ = step; }
  /// Delivers the reports of the step that just ran (and of fixtures removed since the one
  /// before). Handlers may change physics; what that causes is reported after the next step.
  void dispatch();

  /// While set, pairs on `body` that stop touching because fixtures are being replaced (or
  /// the body changes type) wait for the next step: if they touch again, nothing is reported.
  void setRebuilding(const b2Body* body) { rebuilding_ = body; }
  /// `c` lost its fixtures for good: pairs still waiting on it part now.
  void colliderGone(Collider2D* c);

  bool touching(const Collider2D* a, const Collider2D* b) const;
  size_t pairCount() const { return touches_.size(); }

 private:
  struct Side {
    Ref<Collider2D> collider;
    Ref<Rigidbody2D> rigidbody;
    Ref<GameObject> object;      // the collider's
    Ref<GameObject> bodyObject;  // the rigidbody's (or the collider's)
    Vec2 velocity;
  };
  enum class Kind { Enter, Stay, Exit };
  struct Event {
    Kind kind;
    bool trigger;
    uint64_t key;
    Side side[2];
  };
  struct ContactEntry {
    b2Contact* contact;
    uint64_t solvedStep;
    float normalImpulse[b2_maxManifoldPoints];
    float tangentImpulse[b2_maxManifoldPoints];
  };
  struct Touch {
    Collider2D* a = nullptr;  // the lower serial
    Collider2D* b = nullptr;
    bool trigger = false;
    bool waiting = false;  // lost its fixtures to a rebuild; see setRebuilding
    uint64_t enteredStep = 0;
    uint64_t waitingSince = 0;
    std::vector<ContactEntry> contacts;
  };
  struct Report {
    Kind kind;
    bool trigger;
    const Collider2D* self;  // when set, its cached listeners are the receivers
    GameObject* targets[2];  // otherwise these objects' listeners are
    Collider2D* other;
    Collision2D collision;
  };

  static uint64_t keyOf(const Collider2D* a, const Collider2D* b);
  static Side sideOf(Collider2D* c, const b2Body* body);
  /// The body a collider's fixtures sit on now (null once it is detached).
  static const b2Body* bodyOf(const Collider2D* c);
  void exitEvent(const Touch& t, const b2Body* bodyA, const b2Body* bodyB);
  /// Adds the report `self` receives, unless nobody there listens. With `mirror` (the other
  /// side's report of the same pair and step) its contacts are reused, turned round.
  void addReport(Kind kind, bool trigger, const Side& self, const Side& other, const Touch* touch,
                 const Report* mirror, std::vector<Report>& out) const;
  void fillContacts(const Touch& t, const Collider2D* self, Collision2D& c) const;
  static void deliver(const Report& r);

  std::unordered_map<uint64_t, Touch> touches_;
  std::vector<Event> events_;
  std::vector<Report> reports_;  // reused between steps
  const b2Body* rebuilding_ = nullptr;
  int waiting_ = 0;
  uint64_t step_ = 0;
};

/// Calls `fn(listener, component)` for each listener on `a` and, when different, on `b`,
/// skipping whatever is being destroyed. Exceptions are caught and logged per component.
void forEachListener(GameObject* a, GameObject* b, const char* what,
                     const std::function<void(PhysicsListener&)>& fn);
bool hasListener(const GameObject* o);

}  // namespace eng
