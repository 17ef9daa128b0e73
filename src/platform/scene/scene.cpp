/*
 * Owns the root objects of a scene and finds objects by path from them. Ownership sits in roots_,
 * while rootList_ repeats the order as plain pointers and is rebuilt after each change.
 */
#include "platform/scene/scene.h"

#include "platform/scene/game_object.h"

namespace eng {

Scene::Scene(std::string name, bool live) : name_(std::move(name)), live_(live) {}
Scene::~Scene() = default;

void Scene::rebuildRootList() {
  rootList_.clear();
  for (auto& r : roots_) rootList_.push_back(r.get());
}

void Scene::addRoot(std::unique_ptr<GameObject> o, int index) {
  // The links are set before insertion, but activation is not refreshed; that is left to the
  // caller.
  o->parent_ = nullptr;
  o->setSceneRecursive(this);
  // A negative or too large index appends.
  if (index < 0 || index >= static_cast<int>(roots_.size())) {
    roots_.push_back(std::move(o));
  } else {
    roots_.insert(roots_.begin() + index, std::move(o));
  }
  rebuildRootList();
}

// Passes ownership to the caller, or returns null if the object is not a root here; scene_ stays
// set.
std::unique_ptr<GameObject> Scene::removeRoot(GameObject* o) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    if (it->get() == o) {
      std::unique_ptr<GameObject> out = std::move(*it);
      roots_.erase(it);
      rebuildRootList();
      return out;
    }
  }
  return nullptr;
}

GameObject* Scene::find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* r : rootList_) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    // If the rest of the path fails here, the next root of the same name is tried.
    if (GameObject* g = r->findChild(path.substr(slash + 1))) return g;
  }
  return nullptr;
}

static size_t countTree(const GameObject* o) {
  size_t n = 1;
  for (const GameObject* c : o->children()) n += countTree(c);
  return n;
}

size_t Scene::objectCount() const {
  size_t n = 0;
  for (const GameObject* r : rootList_) n += countTree(r);
  return n;
}

}  // namespace eng
