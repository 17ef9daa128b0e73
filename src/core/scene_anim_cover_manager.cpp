#include "core/scene_anim_cover_manager.h"

#include <exception>

#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_builder.h"
#include "platform/time/time.h"

namespace douse {

ENG_COMPONENT(SceneAnimCoverManager, "SceneAnimCoverManager");

void SceneAnimCoverManager::reflect(eng::TypeBuilder<SceneAnimCoverManager>& t) {
  t.field("coverAnim", &SceneAnimCoverManager::coverAnim);
  t.method("onFadeOutEnd", &SceneAnimCoverManager::onFadeOutEnd);
}

void SceneAnimCoverManager::awake() {
  Instance = this;
  sceneLoadedListener_ = eng::SceneManager::addSceneLoadedListener(
      [this](const std::string& scene) { OnLevelFinishedLoading(scene); });
}

void SceneAnimCoverManager::onDestroy() {
  eng::SceneManager::removeSceneLoadedListener(sceneLoadedListener_);
  if (Instance.get() == this) Instance = nullptr;
}

void SceneAnimCoverManager::loadCovered(const std::string& name) {
  if (SceneAnimCoverManager* cover = Instance.get()) {
    cover->loadScene(name);
  } else {
    eng::Log::warning("no scene cover: \"", name, "\" loads directly");
    eng::SceneManager::loadScene(name);
  }
}

void SceneAnimCoverManager::loadScene(const std::string& name) {
  if (isAnimating) return;  // the running change keeps its target
  isAnimating = true;
  sceneName = name;
  if (eng::Animator* a = coverAnim.get()) {
    a->setTrigger("start");
  } else {
    onFadeOutEnd();  // no cover to play: change at once
  }
}

void SceneAnimCoverManager::onFadeOutEnd() {
  try {
    actionBeforeLoadScene();
  } catch (const std::exception& e) {
    // A failing callback must not strand the game under a closed cover: the change goes on.
    eng::Log::error("a callback before loading \"", sceneName, "\" failed: ", e.what());
  }
  fadeIn();
}

void SceneAnimCoverManager::fadeIn() {
  eng::Time::setTimeScale(1);
  if (!eng::SceneManager::loadScene(sceneName)) {
    // A scene that cannot load would leave the game covered for good: open the cover over
    // the scene that is still running and accept new requests.
    eng::Log::error("the cover opens again over \"", eng::SceneManager::activeSceneName(), "\"");
    if (eng::Animator* a = coverAnim.get()) a->setTrigger("end");
    isAnimating = false;
  }
}

void SceneAnimCoverManager::OnLevelFinishedLoading(const std::string& scene) {
  // Only the covered change's own target opens the cover; a direct load of that name later
  // (when idle) would otherwise replay the opening over a scene that was never covered.
  if (!isAnimating || scene != sceneName) return;
  if (eng::Animator* a = coverAnim.get()) a->setTrigger("end");
  isAnimating = false;
}

void StaticBehaviors::LoadScene(const std::string& name) {
  eng::SceneManager::loadScene(name);
}

}  // namespace douse
