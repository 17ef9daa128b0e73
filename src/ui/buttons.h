#pragma once
// Reusable behaviours for UI buttons, placed on the object that has the eng::Button: going
// to a scene, opening a dialog, the click sound, a rewarded video, and the sound and music
// switches. Several may sit on one button; each adds its press handler at its scene-start
// step, and the handlers run in the order the button holds them.

#include <string>

#include "core/message_manager.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"
#include "ui/dialog_types.h"

namespace douse {

class ButtonBase : public eng::Component {
 public:
  /// Adds OnClick to the press listeners of the button on this object, if there is one.
  void start() override;
  virtual void OnClick() {}
  static void reflect(eng::TypeBuilder<ButtonBase>& t);
};

class ButtonGoToScene : public ButtonBase {
 public:
  std::string scene;
  /// The back key triggers it too, while no dialog is showing.
  bool acceptKeyBack = false;

  void OnClick() override;
  void update() override;
  static void reflect(eng::TypeBuilder<ButtonGoToScene>& t);
};

class ButtonOpenDialog : public ButtonBase {
 public:
  DialogType type = DialogType::shop;
  DialogShow showType = DialogShow::REPLACE_CURRENT;
  std::string from;

  void OnClick() override;
  static void reflect(eng::TypeBuilder<ButtonOpenDialog>& t);
};

class ButtonSound : public ButtonBase {
 public:
  void OnClick() override;
  static void reflect(eng::TypeBuilder<ButtonSound>& t);
};

class ButtonVideo : public ButtonBase {
 public:
  /// The reward event published when the video has been watched to the end.
  MessageManager::Event VideoFrom = MessageManager::Event::EMPTY;

  void OnClick() override;
  static void reflect(eng::TypeBuilder<ButtonVideo>& t);
};

class ButtonToggle : public ButtonBase {
 public:
  eng::SpriteRef on, off;
  bool isOn = false;
  eng::Ref<eng::Image> img;  // the image on this object, found at scene start

  bool IsOn() const { return isOn; }
  /// Sets the state and redraws.
  void setIsOn(bool value);
  /// The same as a press: flips the state, redraws, then runs onToggle.
  void Toggle();

  void start() override;
  void OnClick() override;
  virtual void onToggle() {}
  static void reflect(eng::TypeBuilder<ButtonToggle>& t);

 protected:
  /// Shows `on` in img while on, `off` otherwise.
  void redraw();
};

/// The music switch: "BgMusiceEnable", and the track started or stopped with it.
class ButtonToggleBgMusic : public ButtonToggle {
 public:
  void start() override;
  void onToggle() override;
  static void reflect(eng::TypeBuilder<ButtonToggleBgMusic>& t);
};

/// The sound effects switch: "SoundEnable".
class ButtonToggleSound : public ButtonToggle {
 public:
  void start() override;
  void onToggle() override;
  static void reflect(eng::TypeBuilder<ButtonToggleSound>& t);
};

}  // namespace douse
