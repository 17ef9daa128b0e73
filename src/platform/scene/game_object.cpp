/*
 * Builds and maintains the object tree: creation, lookup, reparenting, activation, message sending
 * and deferred destruction. Each object is owned once, by its parent's children_ or by its scene's
 * roots, and raw-pointer lists mirror those owners for iteration, so a change to an owner list is
 * followed by a rebuild of its mirror. Changes that can affect whether an object is active end in
 * refreshActive, which compares the new state with the stored one and runs the component callbacks
 * on a difference. Those callbacks can change the tree while it is being walked, so the loops here
 * recheck state or work on copies.
 */
#include "platform/scene/game_object.h"

#include "platform/base/log.h"
#include "platform/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace eng {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

// The object is attached to the scene before refreshActive, because a root counts as active only
// through a live scene.
GameObject* GameObject::create(std::string name) {
  Scene& scene = Engine::get().world().activeScene();
  std::unique_ptr<GameObject> o(new GameObject(std::move(name)));
  GameObject* raw = o.get();
  scene.addRoot(std::move(o));
  raw->refreshActive();
  return raw;
}

GameObject* GameObject::create(std::string name, GameObject* parent) {
  if (!parent) return create(std::move(name));
  std::unique_ptr<GameObject> o(new GameObject(std::move(name)));
  GameObject* raw = o.get();
  o->parent_ = parent;
  o->setSceneRecursive(parent->scene_);
  parent->children_.push_back(std::move(o));
  parent->rebuildChildList();
  raw->refreshActive();
  return raw;
}

// Flags the whole subtree at once but frees nothing.
void GameObject::markDestroying() {
  // Components and children share the flag so that no update reaches them any more.
  destroying_ = true;
  for (const auto& c : components_) c->destroying_ = true;
  for (GameObject* ch : childList_) ch->markDestroying();
}

// The flag makes a repeated request harmless, and also a request for a child whose ancestor is
// already being destroyed, since markDestroying has reached it.
void GameObject::destroy(GameObject* object) {
  if (!object || object->destroying_) return;
  object->markDestroying();
  Engine::get().world().requestDestroy(object);
}

void GameObject::destroy(GameObject* object, float seconds) {
  if (!object) return;
  // The callback holds a Ref rather than a raw pointer, so an object that has gone in the meantime
  // yields null and nothing happens.
  Ref<GameObject> target(object);
  Engine::get().scheduler().add(seconds, TimeMode::Scaled, [target] {
    if (GameObject* o = target.get()) destroy(o);
  });
}

// Depth first, parents before children. An inactive object ends the search of its whole subtree,
// since nothing below it can be active.
static GameObject* findActiveByName(GameObject* o, std::string_view name) {
  if (!o->activeInHierarchy()) return nullptr;
  if (o->name() == name) return o;
  for (GameObject* c : o->children())
    if (GameObject* f = findActiveByName(c, name)) return f;
  return nullptr;
}

GameObject* GameObject::find(std::string_view nameOrPath) {
  World& w = Engine::get().world();
  for (Scene* s : {&w.activeScene(), &w.persistentScene()}) {
    // A slash selects path lookup. Only the one object that the scene returns for the path is
    // tested, and if it is inactive the search moves on to the next scene.
    if (nameOrPath.find('/') != std::string_view::npos) {
      GameObject* o = s->find(nameOrPath);
      if (o && o->activeInHierarchy()) return o;
      continue;
    }
    for (GameObject* r : s->roots())
      if (GameObject* f = findActiveByName(r, nameOrPath)) return f;
  }
  return nullptr;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive();
}

// Recomputes the effective state from the object's own flag and its parent's state, or the scene's
// live flag for a root. For example, setActive(true) under an inactive parent changes only
// activeSelf_; the callbacks run later, when the parent activates and its call reaches this child.
// An unchanged state returns early, as the children depend on nothing else here.
void GameObject::refreshActive() {
  bool now = activeSelf_ && !destroying_ &&
             (parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->live()));
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  World& world = Engine::get().world();
  if (now) {
    // Index loops: callbacks may add components and children.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
      Component* c = components_[i].get();
      if (c->destroying_) continue;
      if (!c->awoken_) {
        // Set before the call, so that a nested refresh caused by awake cannot run awake a second
        // time.
        c->awoken_ = true;
        World::guarded(c, "awake", [c] { c->awake(); });
      }
      // Tested again because awake may have deactivated, disabled or destroyed this component, or
      // already had it enabled.
      if (activeInHierarchy_ && c->enabled_ && !c->enabledNow_ && !c->destroying_) world.enable(c);
    }
  } else {
    // Their delayed work waits (the owner rule), it is not stopped.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->enabledNow_) world.disable(c);
    }
  }
  // A copy, because callbacks may add, move or reorder children. A child that has moved elsewhere
  // is skipped by the parent test, as setParent refreshes it itself.
  std::vector<GameObject*> kids = childList_;
  for (GameObject* k : kids) {
    if (k->parent_ == this) k->refreshActive();
  }
}

void GameObject::setSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->setSceneRecursive(scene);
}

void GameObject::rebuildChildList() {
  childList_.clear();
  for (auto& c : children_) childList_.push_back(c.get());
}

// Strict: an object is not its own descendant, so setParent tests that case separately.
bool GameObject::isDescendantOf(const GameObject* ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
  if (parent == this || (parent && parent->isDescendantOf(this))) {
    Log::error("cannot parent \"", path(), "\" under itself or its own descendant");
    return;
  }
  // Naming the current parent again changes nothing, not even the sibling order. A null parent
  // does not stop here, so a root is taken out and added again.
  if (parent == parent_ && parent) return;
  // The world pose must be read while the old parent is still linked.
  Vec3 pos = transform_.position();
  float rot = transform_.rotation();
  Vec3 scale = transform_.lossyScale();

  std::unique_ptr<GameObject> self;
  if (parent_) {
    for (auto it = parent_->children_.begin(); it != parent_->children_.end(); ++it) {
      if (it->get() == this) {
        self = std::move(*it);
        parent_->children_.erase(it);
        break;
      }
    }
    parent_->rebuildChildList();
  } else if (scene_) {
    self = scene_->removeRoot(this);
  }
  if (!self) return;  // not attached anywhere: nothing to move

  if (parent) {
    parent_ = parent;
    setSceneRecursive(parent->scene_);
    parent->children_.push_back(std::move(self));
    parent->rebuildChildList();
  } else {
    Scene* scene = scene_;
    scene->addRoot(std::move(self));
  }
  transform_.forceDirty();
  if (keepWorldPose) {
    Vec3 parentScale = parent ? parent->transform_.lossyScale() : Vec3{1, 1, 1};
    // Turns a world scale into a local one: 4 under a parent scaled by 2 becomes 2. A zero parent
    // scale keeps the world value instead of dividing by zero.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.setLocalScale(
        {div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)});
    transform_.setRotation(rot);
    transform_.setPosition(pos);
  }
  // Comes last, so callbacks see the new parent and the final pose.
  refreshActive();
}

int GameObject::siblingIndex() const {
  const std::vector<GameObject*>& list = parent_ ? parent_->childList_ : scene_->roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == this) return static_cast<int>(i);
  return -1;
}

void GameObject::setSiblingIndex(int index) {
  auto& owners = parent_ ? parent_->children_ : scene_->roots_;
  auto it = owners.begin();
  for (; it != owners.end(); ++it)
    if (it->get() == this) break;
  if (it == owners.end()) return;
  std::unique_ptr<GameObject> self = std::move(*it);
  owners.erase(it);
  // Clamped after the removal, so the index counts the other siblings only. Moving A in [A, B, C]
  // to index 5 leaves two, clamps to 2 and gives [B, C, A].
  index = std::clamp(index, 0, static_cast<int>(owners.size()));
  owners.insert(owners.begin() + index, std::move(self));
  if (parent_)
    parent_->rebuildChildList();
  else
    scene_->rebuildRootList();
}

GameObject* GameObject::findChild(std::string_view path) const {
  // An empty remainder means this object, which ends the recursion for a path with a trailing
  // slash.
  if (path.empty()) return const_cast<GameObject*>(this);
  size_t slash = path.find('/');
  std::string_view part = path.substr(0, slash);
  for (GameObject* c : childList_) {
    if (c->name_ != part) continue;
    if (slash == std::string_view::npos) return c;
    // With several children of the same name the first that continues the path wins.
    if (GameObject* deeper = c->findChild(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

Component* GameObject::addComponent(const ComponentType& type) {
  std::unique_ptr<Component> c = type.create();
  if (!c) return nullptr;
  return attachComponent(std::move(c));
}

// The owner is set before awake, which may use it. On an inactive object awake is left to
// refreshActive at the first activation.
Component* GameObject::attachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  if (activeInHierarchy_) {
    raw->awoken_ = true;
    World::guarded(raw, "awake", [raw] { raw->awake(); });
    if (activeInHierarchy_ && raw->enabled_ && !raw->destroying_ && !raw->enabledNow_) {
      Engine::get().world().enable(raw);
    }
  }
  return raw;
}

// Returns true once a method with the matching argument kind was called. A mismatch is logged and
// does not count.
static bool send(const GameObject& o, std::string_view name, const MethodArg& arg) {
  bool any = false;
  // A copy of the list: a handler may add components.
  std::vector<Component*> comps;
  for (const auto& c : o.components()) comps.push_back(c.get());
  for (Component* c : comps) {
    const MethodInfo* m = c->type().method(name);
    if (!m) continue;
    if (m->arg != arg.kind) {
      Log::error("message \"", std::string(name), "\" to ", c->type().name(), " on \"", o.path(),
                 "\" has the wrong argument");
      continue;
    }
    any = true;
    World::guarded(c, "message", [&] { m->call(*c, arg); });
  }
  return any;
}

bool GameObject::sendMessage(std::string_view method) const {
  return send(*this, method, {});
}
// Float and int are separate kinds with no conversion: an int sent to a method registered for
// float is reported as a wrong argument.
bool GameObject::sendMessage(std::string_view method, float arg) const {
  MethodArg a;
  a.kind = MethodArg::Kind::Float;
  a.f = arg;
  return send(*this, method, a);
}
bool GameObject::sendMessage(std::string_view method, int arg) const {
  MethodArg a;
  a.kind = MethodArg::Kind::Int;
  a.i = arg;
  return send(*this, method, a);
}
bool GameObject::sendMessage(std::string_view method, const std::string& arg) const {
  MethodArg a;
  a.kind = MethodArg::Kind::String;
  a.s = arg;
  return send(*this, method, a);
}

}  // namespace eng
