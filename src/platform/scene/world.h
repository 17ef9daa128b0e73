#pragma once
// The running scenes and the component lifecycle: which components get updates, which
// wait for their start step, and what is destroyed at the end of the frame.

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace eng {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Scene& activeScene() { return *active_; }
  /// Objects kept across scene loads.
  Scene& persistentScene() { return *persistent_; }

  // Frame phases, called by the engine in this order.
  void runPendingStarts();
  void runFixedUpdate();
  void runUpdate();
  void runLateUpdate();
  /// Destroys what was marked during the frame, then swaps in a scene whose load was asked.
  void endFrame();

  /// Makes `next` the active scene at the end of this frame (replacing an earlier request).
  void setPendingScene(std::unique_ptr<Scene> next);
  bool hasPendingScene() const { return pending_ != nullptr; }
  int addSceneLoadedListener(std::function<void(const std::string&)> fn);
  void removeSceneLoadedListener(int id);
  /// Called during a scene change between the old scene's end and the new one's start, when
  /// none of their objects is alive (the persistent scene's are).
  void setBetweenScenes(std::function<void()> fn) { betweenScenes_ = std::move(fn); }

  /// Moves the root of `object` into the persistent scene.
  void keepAcrossLoads(GameObject* object);

  /// Destroys every object with its callbacks (engine shutdown).
  void destroyAll();

  /// Runs a lifecycle step of `c`; an exception ends that step and is logged.
  template <class F>
  static void guarded(Component* c, const char* step, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      reportFailure(c, step, e.what());
    } catch (...) {
      reportFailure(c, step, "unknown exception");
    }
  }

 private:
  friend class GameObject;
  friend class Component;

  void enable(Component* c);
  void disable(Component* c);
  void requestDestroy(GameObject* o);
  void requestDestroy(Component* c);
  void flushDestroyed();
  void destroyTreeNow(GameObject* o);
  void destroyComponentNow(Component* c);
  void compactLists();
  void commitPendingScene();
  static void reportFailure(Component* c, const char* step, const char* what);

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> pending_;

  std::vector<Component*> update_, lateUpdate_, fixedUpdate_;
  bool listsHaveHoles_ = false;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<ObjectId> destroyQueue_;
  std::map<int, std::function<void(const std::string&)>> sceneLoaded_;
  std::function<void()> betweenScenes_;
  int nextListener_ = 1;
};

}  // namespace eng
