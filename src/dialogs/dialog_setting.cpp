/*
 * Runs the settings dialog and registers two notices that add nothing to the base dialog. The
 * switches work through SoundSwitches, and each press redraws both images from the stored
 * preferences. The language and privacy buttons change stored choices, and the latter also leaves
 * for another scene.
 */
#include "dialogs/dialog_setting.h"

#include "core/pref_manager.h"
#include "core/scene_anim_cover_manager.h"
#include "dialogs/coins.h"
#include "dialogs/dialog_pause.h"
#include "hints/hint_helper.h"
#include "platform/base/log.h"
#include "platform/scene/type_builder.h"
#include "ui/localization_manager.h"
#include "ui/text_extension.h"

namespace douse {

ENG_COMPONENT(DialogSetting, "DialogSetting");
ENG_COMPONENT(DialogVideoLoading, "DialogVideoLoading");
ENG_COMPONENT(DialogNoInternet, "DialogNoInternet");

void DialogSetting::reflect(eng::TypeBuilder<DialogSetting>& t) {
  t.inherit<Dialog>();
  t.field("sound", &DialogSetting::sound)
      .field("music", &DialogSetting::music)
      .field("soundOn", &DialogSetting::soundOn)
      .field("soundOff", &DialogSetting::soundOff)
      .field("musicOn", &DialogSetting::musicOn)
      .field("musicOff", &DialogSetting::musicOff)
      .field("language", &DialogSetting::language);
  t.method("onSound", &DialogSetting::onSound)
      .method("onMusic", &DialogSetting::onMusic)
      .method("onChangeLanguage", &DialogSetting::onChangeLanguage)
      .method("onPrivacyPolicy", &DialogSetting::onPrivacyPolicy)
      .method("openTestMode", &DialogSetting::openTestMode);
}

void DialogVideoLoading::reflect(eng::TypeBuilder<DialogVideoLoading>& t) {
  t.inherit<Dialog>();
}

void DialogNoInternet::reflect(eng::TypeBuilder<DialogNoInternet>& t) {
  t.inherit<Dialog>();
}

void DialogSetting::start() {
  Dialog::start();
  redraw();
  TextExtension::SetLocalizedText(language.get(),
                                  LocalizationManager::Instance().getLanguageName());
}

void DialogSetting::redraw() {
  SoundSwitches::draw(sound.get(), PrefManager::isSoundEnable(), soundOn, soundOff);
  SoundSwitches::draw(music.get(), PrefManager::isBgMusiceEnable(), musicOn, musicOff);
}

void DialogSetting::onSound() {
  SoundSwitches::toggleSound();
  redraw();
}

void DialogSetting::onMusic() {
  SoundSwitches::toggleMusic();
  redraw();
}

void DialogSetting::onChangeLanguage() {
  LocalizationManager& l = LocalizationManager::Instance();
  l.changeLanguage();
  // The name is read after the change, so the label shows the new language.
  TextExtension::SetLocalizedText(language.get(), l.getLanguageName());
}

void DialogSetting::onPrivacyPolicy() {
  if (isClosing()) return;
  PrefManager::setPrivacyPolicyKey();
  // Closing before the scene change makes the isClosing check above stop a second press.
  Close();
  SceneAnimCoverManager::loadCovered("PrivacyPolicy");
}

void DialogSetting::openTestMode() {
  // The count belongs to this dialog object and is not reset at the threshold: presses 1 to 6
  // return below, the 7th turns the mode on and adds 1000 coins, and the 8th adds 1000 more.
  ++testModeCount;
  if (testModeCount < kTestModePresses) return;
  // openEdit() returns a reference, so the assignment sets the shared flag itself.
  HintHelper::openEdit() = true;
  eng::Log::error("open test mode");
  // Goes through Economy like other coin changes, so the Coins displays alive count up to the new
  // balance.
  Coins::updateCoin(kTestModeCoins, "Administrator");
}

}  // namespace douse
