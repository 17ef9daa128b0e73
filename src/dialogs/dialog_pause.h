#pragma once
// The pause dialog (kind pause), opened by the level's menu button: the level stands still
// while it shows (the base dialog holds the time scale at 0). It shows the level title,
// switches sound effects and music, and leads back to the level, the level grid or home.

#include <string>

#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/dialog.h"

namespace douse {

/// The sound and music switches shared by the pause and settings dialogs.
struct SoundSwitches {
  /// `image` shows `on` or `off`.
  static void draw(eng::Image* image, bool isOn, const eng::SpriteRef& on,
                   const eng::SpriteRef& off);
  /// Stores the opposite of "SoundEnable"; returns the new state.
  static bool toggleSound();
  /// Stores the opposite of "BgMusiceEnable" and starts or stops the track; returns the
  /// new state.
  static bool toggleMusic();
};

class DialogPause : public Dialog {
 public:
  eng::Ref<eng::Text> title;
  eng::Ref<eng::Image> sound, music;
  eng::SpriteRef soundOn, soundOff, musicOn, musicOff;

  void onResume();
  void onLevel();
  void onHome();
  void onSound();
  void onMusic();

  void awake() override;
  void start() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<DialogPause>& t);

 private:
  void redraw();
  void leave(const std::string& scene);
  int beforeLoadConnection_ = 0;
  bool leaving_ = false;
};

}  // namespace douse
