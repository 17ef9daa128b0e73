#pragma once
// Loading scenes by name, and objects that survive scene loads.

#include <functional>
#include <string>

namespace eng {

class GameObject;
class Scene;

class SceneManager {
 public:
  /// Reads and builds "Scenes/<name>" now and makes it the running scene at the end of this
  /// frame. A file with any error leaves the current scene running untouched: the error is
  /// logged and false returned.
  static bool loadScene(const std::string& name);
  static bool sceneExists(const std::string& name);
  /// Name of the running scene ("" before the first load).
  static const std::string& activeSceneName();
  static Scene& activeScene();
  /// Called after each scene load, once its objects have had awake and onEnable and before
  /// their start steps. Returns an id for removeSceneLoadedListener.
  static int addSceneLoadedListener(std::function<void(const std::string&)> fn);
  static void removeSceneLoadedListener(int id);
  /// Keeps the object's root (and so the object) alive across every later scene load.
  static void dontDestroyOnLoad(GameObject* object);
};

}  // namespace eng
