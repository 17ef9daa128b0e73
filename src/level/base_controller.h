#pragma once
// The base of every scene controller but the loader's: makes the persistent root once per
// process and sets the background music and the frame rate when the scene's controller is
// created (menus run at 30 frames per second to spare the battery, levels at 60 for
// smooth physics).

#include "core/engine_slot.h"
#include "platform/scene/component.h"
#include "platform/scene/template_ref.h"

namespace douse {

class BaseController : public eng::Component {
 public:
  eng::TemplateRef DontDestroy;  // the persistent root's template
  static inline const EngineRef<eng::GameObject, BaseController> dontDestroyInstance;
  bool enableSound = true;

  static constexpr int kMenuFrameRate = 30;
  static constexpr int kLevelFrameRate = 60;
  /// The frame rate this scene runs at.
  virtual int frameRate() const { return kMenuFrameRate; }

  void awake() override;
  static void reflect(eng::TypeBuilder<BaseController>& t);
};

/// Marks its object to survive every later scene load.
class DontDestroy : public eng::Component {
 public:
  void awake() override;
};

}  // namespace douse
