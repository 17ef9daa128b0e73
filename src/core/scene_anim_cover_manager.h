#pragma once
// The covered scene change used everywhere but the loader: the cover closes, the callbacks
// in actionBeforeLoadScene run, the time scale returns to 1, the scene loads, the cover
// opens. Lives on the persistent root. StaticBehaviors loads a scene without it.

#include <string>

#include "core/engine_slot.h"
#include "platform/animation/animator.h"
#include "platform/base/signal.h"
#include "platform/scene/component.h"

namespace douse {

class SceneAnimCoverManager : public eng::Component {
 public:
  static inline const EngineRef<SceneAnimCoverManager> Instance;

  /// Run once just before each covered scene load (open dialogs close themselves there).
  eng::Signal<> actionBeforeLoadScene;
  eng::Ref<eng::Animator> coverAnim;  // "start" closes the cover, "end" opens it
  std::string sceneName;
  bool isAnimating = false;

  /// Starts a covered change; dropped while another one is running.
  void loadScene(const std::string& sceneName);
  /// The covered change through Instance; without a transition object (a scene started
  /// on its own by a tool or test) the scene loads directly.
  static void loadCovered(const std::string& sceneName);
  /// Called by the cover's closing animation once the screen is covered.
  void onFadeOutEnd();
  void fadeIn();
  void OnLevelFinishedLoading(const std::string& scene);

  void awake() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<SceneAnimCoverManager>& t);

 private:
  int sceneLoadedListener_ = 0;
};

class StaticBehaviors {
 public:
  /// Loads the named scene now (at the end of the frame), without the cover.
  static void LoadScene(const std::string& name);
};

}  // namespace douse
