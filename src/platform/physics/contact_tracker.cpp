/*
 * Turns Box2D's contact callbacks into enter, stay and exit calls on PhysicsListener components.
 * During a step, BeginContact and EndContact keep one Touch per pair of colliders in touches_ and
 * queue events, while PostSolve adds up impulses. Afterwards dispatch closes pairs that a rebuild
 * parted, builds reports for both sides from the events and the lasting touches, then delivers
 * them. Stamps of step_ tell new touches from old ones and this step's impulses from stale ones. A
 * pair whose body is being rebuilt waits instead of ending, so it reports nothing if it touches
 * again.
 */
#include "platform/physics/contact_tracker.h"

#include <algorithm>

#include "platform/physics/collider2d.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_listener.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace eng {

namespace {}  // namespace

// The uncached search, for reports whose collider can no longer vouch for its listener list. Null
// is accepted because an object may be gone by the time its event is reported.
bool hasListener(const GameObject* o) {
  if (!o) return false;
  for (const auto& c : o->components())
    if (!c->isDestroying() && c->as<PhysicsListener>()) return true;
  return false;
}

void forEachListener(GameObject* a, GameObject* b, const char* what,
                     const std::function<void(PhysicsListener&)>& fn) {
  // When both are the same object the second slot is null, so its listeners are called once.
  GameObject* targets[2] = {a, b != a ? b : nullptr};
  for (GameObject* o : targets) {
    if (!o || o->isDestroying()) continue;
    // A copy, as handlers may add components; objects rarely carry more than a few.
    constexpr size_t kInline = 16;
    Component* inline_[kInline];
    std::vector<Component*> heap;
    size_t n = o->components().size();
    Component** comps = inline_;
    if (n > kInline) {
      heap.resize(n);
      comps = heap.data();
    }
    for (size_t i = 0; i < n; ++i) comps[i] = o->components()[i].get();
    for (size_t i = 0; i < n; ++i) {
      Component* c = comps[i];
      // Tested right before each call, since an earlier handler in this loop may have destroyed
      // the component.
      if (c->isDestroying()) continue;
      if (auto* l = c->as<PhysicsListener>()) World::guarded(c, what, [&] { fn(*l); });
    }
  }
}

// Gives the same key for either order of the pair, with the lower serial in the high half: serials
// 7 and 3 both ways make (3 << 32) | 7. Serials belong to colliders, not fixtures, so a key
// outlasts a rebuild.
uint64_t ContactTracker::keyOf(const Collider2D* a, const Collider2D* b) {
  uint64_t x = a->serial(), y = b->serial();
  if (x > y) std::swap(x, y);
  return (x << 32) | y;
}

// Captures one side of a pair as it is now, so an exit can still be reported after the collider
// has left its body. Without a rigidbody, the collider's own object stands for the body; without a
// body, the velocity keeps its default.
ContactTracker::Side ContactTracker::sideOf(Collider2D* c, const b2Body* body) {
  Side s;
  s.collider = c;
  Rigidbody2D* rb = c->attachedRigidbody();
  s.rigidbody = rb;
  s.object = c->gameObject();
  s.bodyObject = rb ? rb->gameObject() : c->gameObject();
  if (body) s.velocity = toVec(body->GetLinearVelocity());
  return s;
}

void ContactTracker::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* ca = colliderOf(fa);
  Collider2D* cb = colliderOf(fb);
  if (!ca || !cb) return;
  uint64_t key = keyOf(ca, cb);
  // Two colliders can meet in several contacts, one for each touching pair of fixtures or chain
  // edges. Only the first of them creates the Touch and queues an enter.
  auto [it, fresh] = touches_.try_emplace(key);
  Touch& t = it->second;
  if (fresh) {
    // Box2D may hand over the fixtures in either order; the lower serial always becomes side a,
    // and the bodies below are swapped to match.
    bool aFirst = ca->serial() < cb->serial();
    t.a = aFirst ? ca : cb;
    t.b = aFirst ? cb : ca;
    t.trigger = fa->IsSensor() || fb->IsSensor();
    t.enteredStep = step_;
    const b2Body* ba = (aFirst ? fa : fb)->GetBody();
    const b2Body* bb = (aFirst ? fb : fa)->GetBody();
    // Velocities are read here because the solver goes on to change them, and listeners should see
    // the speed of the impact.
    events_.push_back({Kind::Enter, t.trigger, key, {sideOf(t.a, ba), sideOf(t.b, bb)}});
  } else if (t.waiting) {
    t.waiting = false;  // the rebuilt shape touches again: nothing to report
    --waiting_;
  }
  t.contacts.push_back({contact, 0, {0, 0}, {0, 0}});
}

void ContactTracker::EndContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* ca = colliderOf(fa);
  Collider2D* cb = colliderOf(fb);
  if (!ca || !cb) return;
  auto it = touches_.find(keyOf(ca, cb));
  if (it == touches_.end()) return;
  Touch& t = it->second;
  auto& list = t.contacts;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [contact](const ContactEntry& e) { return e.contact == contact; }),
             list.end());
  // The pair still touches through another contact, so there is no exit yet.
  if (!list.empty()) return;
  // Dropping the old fixtures ends their contacts, though the new shape may touch again at once.
  // The pair stays in touches_ without contacts until BeginContact revives it, or until dispatch
  // or colliderGone ends it.
  if (rebuilding_ && (fa->GetBody() == rebuilding_ || fb->GetBody() == rebuilding_)) {
    t.waiting = true;
    t.waitingSince = step_;
    ++waiting_;
    return;
  }
  // The fixtures may be going one by one: take the bodies from this contact.
  bool aFirst = t.a == ca;
  exitEvent(t, (aFirst ? fa : fb)->GetBody(), (aFirst ? fb : fa)->GetBody());
  touches_.erase(it);
}

void ContactTracker::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
  // Impulses are kept only for pairs someone listens to; the manifold has the rest.
  if (PhysicsListener::liveCount() == 0) return;
  Collider2D* ca = colliderOf(contact->GetFixtureA());
  Collider2D* cb = colliderOf(contact->GetFixtureB());
  if (!ca || !cb || (!ca->hasListeners() && !cb->hasListeners())) return;
  auto it = touches_.find(keyOf(ca, cb));
  if (it == touches_.end()) return;
  for (ContactEntry& e : it->second.contacts) {
    if (e.contact != contact) continue;
    // The first solve in a step clears the last step's sums and later ones add to them: 2.0 from
    // the regular solve and 0.5 from a sub-step give 2.5.
    if (e.solvedStep != step_) {
      e.solvedStep = step_;
      std::fill(std::begin(e.normalImpulse), std::end(e.normalImpulse), 0.0f);
      std::fill(std::begin(e.tangentImpulse), std::end(e.tangentImpulse), 0.0f);
    }
    // Sub-steps of continuous collision add to the regular solve.
    for (int32 i = 0; i < impulse->count && i < b2_maxManifoldPoints; ++i) {
      e.normalImpulse[i] += impulse->normalImpulses[i];
      e.tangentImpulse[i] += impulse->tangentImpulses[i];
    }
    return;
  }
}

const b2Body* ContactTracker::bodyOf(const Collider2D* c) {
  return c->link_ ? c->link_->body : nullptr;
}

void ContactTracker::exitEvent(const Touch& t, const b2Body* bodyA, const b2Body* bodyB) {
  events_.push_back(
      {Kind::Exit, t.trigger, keyOf(t.a, t.b), {sideOf(t.a, bodyA), sideOf(t.b, bodyB)}});
}

// Ends the waiting pairs of a collider that is going away. Pairs with live contacts end through
// EndContact, but a waiting pair has none left to trigger it. The exit reads the collider's serial
// and objects, so `c` must still be intact here.
void ContactTracker::colliderGone(Collider2D* c) {
  if (waiting_ == 0) return;
  for (auto it = touches_.begin(); it != touches_.end();) {
    Touch& t = it->second;
    if (t.waiting && (t.a == c || t.b == c)) {
      exitEvent(t, bodyOf(t.a), bodyOf(t.b));
      --waiting_;
      it = touches_.erase(it);
    } else {
      ++it;
    }
  }
}

bool ContactTracker::touching(const Collider2D* a, const Collider2D* b) const {
  if (!a || !b || a == b) return false;
  // A pair waiting out a rebuild still counts as touching.
  return touches_.count(keyOf(a, b)) != 0;
}

void ContactTracker::fillContacts(const Touch& t, const Collider2D* self, Collision2D& c) const {
  for (const ContactEntry& e : t.contacts) {
    const b2Contact* k = e.contact;
    const b2Manifold* m = k->GetManifold();
    if (m->pointCount == 0) continue;
    b2WorldManifold wm;
    k->GetWorldManifold(&wm);
    // Box2D's normal points from fixture A to B; reports point towards the receiver.
    Vec2 n = toVec(wm.normal);
    // If self is fixture A, a normal of (0, 1) points away from it towards B, so it is reported as
    // (0, -1).
    if (colliderOf(k->GetFixtureA()) == self) n = -n;
    bool solved = e.solvedStep == step_;
    for (int32 i = 0; i < m->pointCount; ++i) {
      ContactPoint2D p;
      p.point = toVec(wm.points[i]);
      p.normal = n;
      p.separation = wm.separations[i];
      // If PostSolve recorded nothing for this contact in this step, the impulses stored in
      // Box2D's manifold are used.
      p.normalImpulse = solved ? e.normalImpulse[i] : m->points[i].normalImpulse;
      p.tangentImpulse = solved ? e.tangentImpulse[i] : m->points[i].tangentImpulse;
      c.contacts.push_back(p);
    }
  }
}

// Builds the report for one side of a pair, or adds nothing when no one on that side listens. A
// set r.self tells deliver to use the collider's cached listeners; null makes it search r.targets.
// Triggers carry only the other collider.
void ContactTracker::addReport(Kind kind, bool trigger, const Side& self, const Side& other,
                               const Touch* touch, const Report* mirror,
                               std::vector<Report>& out) const {
  Report r;
  r.kind = kind;
  r.trigger = trigger;
  r.self = nullptr;
  GameObject* obj = self.object.get();
  GameObject* bodyObj = self.bodyObject.get();
  // The collider's cached listeners serve while it still sits on the body the event saw;
  // after a detach (or with the collider gone) the objects are searched instead.
  const Collider2D* c = self.collider.get();
  if (c && c->isAttached() && c->attachedRigidbody() == self.rigidbody.get()) {
    if (!c->hasListeners()) return;
    r.self = c;
  } else if (!hasListener(obj) && (bodyObj == obj || !hasListener(bodyObj))) {
    return;
  }
  r.targets[0] = obj;
  r.targets[1] = bodyObj != obj ? bodyObj : nullptr;
  r.other = other.collider.get();
  if (!trigger) {
    Collision2D& col = r.collision;
    col.collider = r.other;
    col.otherCollider = self.collider.get();
    col.rigidbody = other.rigidbody.get();
    col.otherRigidbody = self.rigidbody.get();
    col.gameObject = other.bodyObject.get();
    // Motion of the other side as seen by the receiver: other (0, -3) and self (0, 1) give (0,
    // -4).
    col.relativeVelocity = other.velocity - self.velocity;
    if (mirror) {
      // The other side's report already holds the same points, so they are copied and only the
      // normals turned round.
      col.contacts = mirror->collision.contacts;
      for (ContactPoint2D& p : col.contacts) p.normal = -p.normal;
    } else if (touch && kind != Kind::Exit && col.otherCollider) {
      fillContacts(*touch, col.otherCollider, col);
    }
  }
  out.push_back(std::move(r));
}

void ContactTracker::deliver(const Report& r) {
  // Indexed by trigger, then by the value of Kind, so its enumerators must run Enter, Stay, Exit.
  static const char* const kNames[2][3] = {
      {"onCollisionEnter2D", "onCollisionStay2D", "onCollisionExit2D"},
      {"onTriggerEnter2D", "onTriggerStay2D", "onTriggerExit2D"}};
  Collider2D* other = r.other;
  const Collision2D& c = r.collision;
  auto call = [&r, other, &c](PhysicsListener& l) {
    switch (r.kind) {
      case Kind::Enter:
        if (r.trigger)
          l.onTriggerEnter2D(other);
        else
          l.onCollisionEnter2D(c);
        break;
      case Kind::Stay:
        if (r.trigger)
          l.onTriggerStay2D(other);
        else
          l.onCollisionStay2D(c);
        break;
      case Kind::Exit:
        if (r.trigger)
          l.onTriggerExit2D(other);
        else
          l.onCollisionExit2D(c);
        break;
    }
  };
  const char* what = kNames[r.trigger ? 1 : 0][static_cast<int>(r.kind)];
  if (!r.self) {
    forEachListener(r.targets[0], r.targets[1], what, call);
    return;
  }
  // By index: a handler adding a listener refreshes the cache only at its next use.
  const std::vector<Collider2D::Listener>& ls = r.self->listeners();
  for (size_t i = 0; i < ls.size(); ++i) {
    Component* comp = ls[i].component;
    PhysicsListener* l = ls[i].listener;
    if (!comp->isDestroying()) World::guarded(comp, what, [&] { call(*l); });
  }
}

void ContactTracker::dispatch() {
  // Pairs whose collider was rebuilt before this step and that found no new touch parted.
  if (waiting_ > 0) {
    for (auto it = touches_.begin(); it != touches_.end();) {
      Touch& t = it->second;
      // A pair gets one full step to touch again: waiting since step 10, it is kept by a dispatch
      // at step 10 and ended by one at step 11. This runs before the queue is taken, so the exits
      // go out now.
      if (t.waiting && t.waitingSince < step_) {
        exitEvent(t, bodyOf(t.a), bodyOf(t.b));
        --waiting_;
        it = touches_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // The queue is emptied even if no one listens, so old events cannot reach a listener made later.
  // Events raised by handlers land in events_ for the next dispatch.
  std::vector<Event> events;
  events.swap(events_);
  if (PhysicsListener::liveCount() == 0) return;

  // Every report is built before any handler runs: handlers may change what Box2D holds.
  std::vector<Report> reports;
  // Borrows the member's buffer to reuse its capacity; it is handed back at the end.
  reports.swap(reports_);
  reports.clear();
  for (const Event& e : events) {
    const Touch* touch = nullptr;
    if (e.kind == Kind::Enter) {
      // Looked up again by key, as a pair that met and parted within the step is already erased;
      // its enter then carries no contact points.
      auto it = touches_.find(e.key);
      if (it != touches_.end()) touch = &it->second;
    }
    addReport(e.kind, e.trigger, e.side[0], e.side[1], touch, nullptr, reports);
    addReport(e.kind, e.trigger, e.side[1], e.side[0], touch, nullptr, reports);
  }
  for (const auto& [key, t] : touches_) {
    if (t.enteredStep == step_) continue;  // reported as an enter
    bool la = t.a->hasListeners(), lb = t.b->hasListeners();
    if (!la && !lb) continue;
    const b2Body* ba = bodyOf(t.a);
    const b2Body* bb = bodyOf(t.b);
    // A pair at rest on both sides goes quiet until something wakes it.
    if (ba && bb && !ba->IsAwake() && !bb->IsAwake()) continue;
    Side a = sideOf(t.a, ba), b = sideOf(t.b, bb);
    size_t before = reports.size();
    if (la) addReport(Kind::Stay, t.trigger, a, b, &t, nullptr, reports);
    // Set only if side a really added a report. The pointer leads into `reports`, which may
    // reallocate on the next push, but addReport copies the contacts before it pushes.
    const Report* mirror = reports.size() > before ? &reports.back() : nullptr;
    if (lb) addReport(Kind::Stay, t.trigger, b, a, &t, mirror, reports);
  }

  for (const Report& r : reports) deliver(r);
  reports.clear();
  if (reports_.empty()) reports_.swap(reports);
}

}  // namespace eng
