/*
 * Prepares a scene on awake: it creates the persistent object if needed, sets the frame rate and
 * matches the background music to the player's setting. The small second component keeps its own
 * object alive across scene loads.
 */
#include "level/base_controller.h"

#include "core/pref_manager.h"
#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_builder.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(BaseController, "BaseController");
ENG_COMPONENT(DontDestroy, "DontDestroy");

void BaseController::reflect(eng::TypeBuilder<BaseController>& t) {
  t.field("DontDestroy", &BaseController::DontDestroy)
      .field("enableSound", &BaseController::enableSound);
}

void BaseController::awake() {
  // An instance already held is kept, so no second copy is made.
  if (!dontDestroyInstance && !DontDestroy.empty()) {
    dontDestroyInstance = eng::instantiate(DontDestroy);
  }
  eng::Engine::get().setTargetFrameRate(frameRate());
  if (enableSound) {
    if (PrefManager::isBgMusiceEnable())
      SoundManager::Instance().playBg();
    else
      SoundManager::Instance().stopBg();
  }
}

void DontDestroy::awake() {
  eng::SceneManager::dontDestroyOnLoad(gameObject());
}

}  // namespace douse
