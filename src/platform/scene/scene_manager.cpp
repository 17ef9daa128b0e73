/*
 * Static front for the engine's World, which holds the running scene, the pending one and the
 * listeners; nothing is stored here. Loading builds a scene and queues it, so activeScene() still
 * gives the old one until the World switches.
 */
#include "platform/scene/scene_manager.h"

#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/data/resources.h"
#include "platform/engine.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/world.h"

namespace eng {

bool SceneManager::loadScene(const std::string& name) {
  try {
    // The build finishes before the hand-over, so a DataError leaves any scene already pending in
    // place.
    Engine::get().world().setPendingScene(SceneBuilder::buildScene(name));
    return true;
  } catch (const DataError& e) {
    Log::error("scene \"", name, "\" not loaded: ", e.what());
    return false;
  }
}

bool SceneManager::sceneExists(const std::string& name) {
  // The path check runs first, so a name that fails it never reaches the file lookup.
  return Resources::isSafePath("Scenes/" + name) && Resources::exists("Scenes/" + name, {".json"});
}

const std::string& SceneManager::activeSceneName() {
  return Engine::get().world().activeScene().name();
}

Scene& SceneManager::activeScene() {
  return Engine::get().world().activeScene();
}

int SceneManager::addSceneLoadedListener(std::function<void(const std::string&)> fn) {
  return Engine::get().world().addSceneLoadedListener(std::move(fn));
}

void SceneManager::removeSceneLoadedListener(int id) {
  // Does nothing once the engine is gone, so late destructors can call it.
  if (Engine::exists()) Engine::get().world().removeSceneLoadedListener(id);
}

void SceneManager::dontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Engine::get().world().keepAcrossLoads(object);
}

}  // namespace eng
