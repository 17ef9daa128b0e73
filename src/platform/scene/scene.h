#pragma once
// A scene: the root objects of one loaded scene file (or of the objects kept across scene
// loads). A scene that is not live is being built: its objects run no lifecycle yet.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

class Scene {
 public:
  Scene(std::string name, bool live);
  ~Scene();  // frees the objects without callbacks; World destroys live ones properly
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool live() const { return live_; }
  const std::vector<GameObject*>& roots() const { return rootList_; }
  /// Finds an object by its path from a root ("Canvas/Panel/Button"), active or not.
  GameObject* find(std::string_view path) const;
  size_t objectCount() const;

 private:
  friend class GameObject;
  friend class World;
  friend class SceneBuilder;
  friend class Build;
  void addRoot(std::unique_ptr<GameObject> o, int index = -1);
  std::unique_ptr<GameObject> removeRoot(GameObject* o);
  void rebuildRootList();

  std::string name_;
  bool live_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<GameObject*> rootList_;
};

}  // namespace eng
