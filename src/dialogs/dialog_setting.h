#pragma once
// The settings dialog of the menus (kind setting): the sound and music switches, the
// language step, the way back to the privacy consent screen, and a hidden control that
// turns on the developer test mode after kTestModePresses presses.

#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/dialog.h"

namespace douse {

class DialogSetting : public Dialog {
 public:
  /// Presses of the hidden control, in one opening of the dialog, that turn the test mode on.
  static constexpr int kTestModePresses = 7;
  static constexpr int kTestModeCoins = 1000;

  eng::Ref<eng::Image> sound, music;
  eng::SpriteRef soundOn, soundOff, musicOn, musicOff;
  eng::Ref<eng::Text> language;  // the current language's own name
  int testModeCount = 0;

  void onSound();
  void onMusic();
  void onChangeLanguage();
  /// Shows the consent screen again, now and at later starts until it is accepted.
  void onPrivacyPolicy();
  /// From the threshold on, every press turns the test mode on (HintHelper::openEdit(): every
  /// section and level open, locked skins unlock on a press, hint recording) and adds
  /// 1000 coins.
  void openTestMode();

  void start() override;
  static void reflect(eng::TypeBuilder<DialogSetting>& t);

 private:
  void redraw();
};

/// Kinds videoLoading and noInternet: notices with nothing beyond the base dialog.
class DialogVideoLoading : public Dialog {
 public:
  static void reflect(eng::TypeBuilder<DialogVideoLoading>& t);
};

class DialogNoInternet : public Dialog {
 public:
  static void reflect(eng::TypeBuilder<DialogNoInternet>& t);
};

}  // namespace douse
