/*
 * Runs the pause screen and supplies the sound and music switches that the settings dialog uses
 * too. SoundSwitches keeps no state: its toggles read and write PrefManager, and the images are
 * then redrawn from the stored values, so picture and setting agree. Resume closes the dialog
 * directly, while level and home start a covered scene change and leave the closing to the handler
 * connected in awake.
 */
#include "dialogs/dialog_pause.h"

#include "core/pref_manager.h"
#include "core/scene_anim_cover_manager.h"
#include "level/level_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "ui/localization_manager.h"
#include "ui/sound_manager.h"
#include "ui/text_extension.h"

namespace douse {

ENG_COMPONENT(DialogPause, "DialogPause");

void SoundSwitches::draw(eng::Image* image, bool isOn, const eng::SpriteRef& on,
                         const eng::SpriteRef& off) {
  // An image that is not set is skipped, so a layout may leave a switch out.
  if (image) image->sprite = isOn ? on : off;
}

// Only the stored flag changes; unlike toggleMusic, nothing is started or stopped here.
bool SoundSwitches::toggleSound() {
  bool on = !PrefManager::isSoundEnable();
  PrefManager::setSoundEnable(on);
  return on;
}

bool SoundSwitches::toggleMusic() {
  bool on = !PrefManager::isBgMusiceEnable();
  // Stored before the track starts or stops, so that a read of the preference from here on finds
  // the new state.
  PrefManager::setBgMusiceEnable(on);
  if (on) {
    SoundManager::Instance().playBg();
  } else {
    SoundManager::Instance().stopBg();
  }
  return on;
}

void DialogPause::reflect(eng::TypeBuilder<DialogPause>& t) {
  t.inherit<Dialog>();
  t.field("title", &DialogPause::title)
      .field("sound", &DialogPause::sound)
      .field("music", &DialogPause::music)
      .field("soundOn", &DialogPause::soundOn)
      .field("soundOff", &DialogPause::soundOff)
      .field("musicOn", &DialogPause::musicOn)
      .field("musicOff", &DialogPause::musicOff);
  t.method("onResume", &DialogPause::onResume)
      .method("onLevel", &DialogPause::onLevel)
      .method("onHome", &DialogPause::onHome)
      .method("onSound", &DialogPause::onSound)
      .method("onMusic", &DialogPause::onMusic);
}

void DialogPause::awake() {
  Dialog::awake();
  if (SceneAnimCoverManager* cover = SceneAnimCoverManager::Instance.get()) {
    // Restores the game's time scale before another scene loads.
    beforeLoadConnection_ = cover->actionBeforeLoadScene.connect(this, [this] {
      if (!isClosing()) Close();
    });
  }
}

void DialogPause::onDestroy() {
  // The manager may be gone before the dialog, so it is looked up again and checked.
  if (SceneAnimCoverManager* cover = SceneAnimCoverManager::Instance.get())
    cover->actionBeforeLoadScene.disconnect(beforeLoadConnection_);
}

void DialogPause::start() {
  Dialog::start();
  TextExtension::SetLocalizedText(title.get(),
                                  LocalizationManager::Instance().getLocalizeStringFormat(
                                      "LEVEL_dialog_title", LevelManager::getLevelName()));
  redraw();
}

void DialogPause::redraw() {
  SoundSwitches::draw(sound.get(), PrefManager::isSoundEnable(), soundOn, soundOff);
  SoundSwitches::draw(music.get(), PrefManager::isBgMusiceEnable(), musicOn, musicOff);
}

void DialogPause::onResume() {
  // A second press during the hiding animation must not start another close.
  if (!isClosing()) Close();
}

void DialogPause::onLevel() {
  leave("Level");
}

void DialogPause::onHome() {
  leave("Home");
}

void DialogPause::leave(const std::string& scene) {
  if (leaving_) return;
  // Shared by level and home: the first press decides the scene and later ones are ignored.
  leaving_ = true;
  // The close that the scene change asks for then destroys the dialog at once.
  hidingAnimation.clear();
  // Must come after the clearing of hidingAnimation, because the load triggers the handler that
  // calls Close.
  SceneAnimCoverManager::loadCovered(scene);
}

void DialogPause::onSound() {
  SoundSwitches::toggleSound();
  redraw();
}

void DialogPause::onMusic() {
  SoundSwitches::toggleMusic();
  redraw();
}

}  // namespace douse
