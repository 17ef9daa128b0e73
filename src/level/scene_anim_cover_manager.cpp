#include "level/scene_anim_cover_manager.h"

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
  sceneLoadedListener_ =
      eng::SceneManager::addSceneLoadedListener([this](const std::string& scene) { OnLevelFinishedLoading(scene); });
}

void SceneAnimCoverManager::onDestroy() {
  eng::SceneManager::removeSceneLoadedListener(sceneLoadedListener_);
  if (Instance.get() == this) Instance = nullptr;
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
  actionBeforeLoadScene();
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
  if (scene != sceneName) return;
  if (eng::Animator* a = coverAnim.get()) a->setTrigger("end");
  isAnimating = false;
}

}  // namespace douse
