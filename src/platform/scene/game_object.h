#pragma once
// Scene objects: a tree of named, tagged objects with a transform and components.
//
// Lifecycle of a component (written down here because the game relies on it):
//   awake      once, when the component exists on an object that is active in the hierarchy
//              (at once for an active object; else at the object's first activation)
//   onEnable   after awake, and each time it becomes enabled and active again
//   start      once, before its first update (at the start of the next frame), and only
//              after every object of the scene being loaded has had awake and onEnable
//   fixedUpdate, update, lateUpdate   each frame while enabled and active
//   onDisable  when disabled, deactivated or destroyed while enabled
//   onDestroy  when destroyed, at the end of the frame in which destroy was asked
// A scene object created into a scene that is being built (a scene or template file)
// runs none of these until the build is complete and it joins the running scene.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/object.h"
#include "platform/scene/transform.h"

namespace eng {

class Component;
class Scene;
class ComponentType;

class GameObject final : public Object {
 public:
  /// Creates an active, empty object at the root of the running scene.
  static GameObject* create(std::string name = "GameObject");
  /// Creates an object as the last child of `parent` (local pose at the origin).
  static GameObject* create(std::string name, GameObject* parent);

  /// Marks the object (with its children and components) for destruction at frame end.
  static void destroy(GameObject* object);
  /// Destroys it `seconds` later in scaled game time; no effect if it is gone by then.
  static void destroy(GameObject* object, float seconds);
  /// Finds an active object by name, or by a path "A/B/C" from a root, in every scene.
  static GameObject* find(std::string_view nameOrPath);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  /// Work owned by an object (tweens of it) runs while it is active in the hierarchy.
  bool runsOwnedWork() const override { return activeInHierarchy_ && !destroying_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  // Hierarchy ---------------------------------------------------------------------------
  GameObject* parent() const { return parent_; }
  /// Moves the object under `parent` (null: to the root of its scene), as the last child.
  /// With `keepWorldPose` the world position, rotation and scale stay as they were.
  void setParent(GameObject* parent, bool keepWorldPose = true);
  const std::vector<GameObject*>& children() const { return childList_; }
  size_t childCount() const { return childList_.size(); }
  GameObject* child(size_t i) const { return i < childList_.size() ? childList_[i] : nullptr; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  /// Finds a descendant by a relative path of names ("Arm/Hand"), active or not.
  GameObject* findChild(std::string_view path) const;
  /// Names from the root down, joined with "/".
  std::string path() const;
  bool isDescendantOf(const GameObject* ancestor) const;

  // Components --------------------------------------------------------------------------
  template <class T, class... Args>
  T* addComponent(Args&&... args);
  /// Adds a component of a registered type by its type record.
  Component* addComponent(const ComponentType& type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  /// Searches this object, then its descendants depth first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  /// Searches this object, then its ancestors.
  template <class T>
  T* getComponentInParent() const;

  /// Calls the method registered under `method` on every component that has one; returns
  /// whether any did. The argument must match the method's registered kind.
  bool sendMessage(std::string_view method) const;
  bool sendMessage(std::string_view method, float arg) const;
  bool sendMessage(std::string_view method, int arg) const;
  bool sendMessage(std::string_view method, const std::string& arg) const;

 private:
  friend class Scene;
  friend class World;
  friend class Component;
  friend class SceneBuilder;
  friend class Build;

  explicit GameObject(std::string name);
  Component* attachComponent(std::unique_ptr<Component> c);
  void refreshActive();
  void markDestroying();
  void setSceneRecursive(Scene* scene);
  void rebuildChildList();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  Transform transform_{this};
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<GameObject*> childList_;  // same order as children_, for cheap iteration
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng

#include "platform/scene/component.h"

namespace eng {

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from eng::Component");
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  c->type_ = &ComponentType::of<T>();
  return static_cast<T*>(attachComponent(std::move(c)));
}

template <class T>
T* GameObject::getComponent() const {
  for (const auto& c : components_)
    if (T* t = c->template as<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (T* t = c->template as<T>()) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (GameObject* c : childList_)
    if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : getComponents<T>()) out.push_back(t);
  for (GameObject* c : childList_)
    for (T* t : c->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* t = o->getComponent<T>()) return t;
  return nullptr;
}

}  // namespace eng
