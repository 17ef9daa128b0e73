/*
 * Turns a press on a UI button into an action: a scene change, a dialog, a sound, a rewarded video
 * or a stored on/off setting. The base start step hooks the virtual OnClick to the button on the
 * same object, so a subclass that overrides start has to call the base version, or that listener
 * is not added. Toggles add a second layer: a press flips the state, redraws the image and then
 * runs onToggle, where the two switches write the new state to PrefManager.
 */
#include "ui/buttons.h"

#include "ads/ads_manager.h"
#include "core/pref_manager.h"
#include "core/scene_anim_cover_manager.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/ui/button.h"
#include "ui/dialog_controller.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(ButtonBase, "ButtonBase");
ENG_COMPONENT(ButtonGoToScene, "ButtonGoToScene");
ENG_COMPONENT(ButtonOpenDialog, "ButtonOpenDialog");
ENG_COMPONENT(ButtonSound, "ButtonSound");
ENG_COMPONENT(ButtonVideo, "ButtonVideo");
ENG_COMPONENT(ButtonToggle, "ButtonToggle");
ENG_COMPONENT(ButtonToggleBgMusic, "ButtonToggleBgMusic");
ENG_COMPONENT(ButtonToggleSound, "ButtonToggleSound");

// ButtonBase ------------------------------------------------------------------------------

void ButtonBase::reflect(eng::TypeBuilder<ButtonBase>& t) {
  t.method("OnClick", &ButtonBase::OnClick);
}

void ButtonBase::start() {
  if (auto* button = gameObject()->getComponent<eng::Button>()) {
    // The listener holds a Ref and looks the component up at each press, so a press that comes
    // after the component is gone does nothing instead of calling through a dead pointer.
    eng::Ref<ButtonBase> self(this);
    button->addListener([self] {
      if (ButtonBase* b = self.get()) b->OnClick();
    });
  }
}

// ButtonGoToScene -------------------------------------------------------------------------

void ButtonGoToScene::reflect(eng::TypeBuilder<ButtonGoToScene>& t) {
  t.inherit<ButtonBase>();
  t.field("scene", &ButtonGoToScene::scene).field("acceptKeyBack", &ButtonGoToScene::acceptKeyBack);
}

void ButtonGoToScene::OnClick() {
  if (SceneAnimCoverManager* cover = SceneAnimCoverManager::Instance.get()) {
    cover->loadScene(scene);
  } else {
    StaticBehaviors::LoadScene(scene);
  }
}

void ButtonGoToScene::update() {
  if (!acceptKeyBack || !eng::Input::backDown()) return;
  // A showing dialog handles the key itself, also one that took it earlier in this frame.
  if (const DialogController* c = DialogController::instance.get()) {
    // Both tests are needed: a dialog without a hiding animation is closed within its own update,
    // so the controller may already report none showing while the same key press is still down.
    if (c->IsDialogShowing() || c->backTakenThisFrame()) return;
  }
  OnClick();
}

// ButtonOpenDialog ------------------------------------------------------------------------

void ButtonOpenDialog::reflect(eng::TypeBuilder<ButtonOpenDialog>& t) {
  t.inherit<ButtonBase>();
  t.field("type", &ButtonOpenDialog::type)
      .field("showType", &ButtonOpenDialog::showType)
      .field("from", &ButtonOpenDialog::from);
}

void ButtonOpenDialog::OnClick() {
  DialogController* c = DialogController::instance.get();
  if (!c) {
    eng::Log::error("no DialogController in the scene to open the ", dialogTypeName(type),
                    " dialog (", gameObject()->path(), ")");
    return;
  }
  // The copy is made before ShowDialog decides about it; with DONT_SHOW_IF_OTHERS_SHOWING over
  // another dialog it is destroyed again. GetDialog throws when the kind has no template.
  c->ShowDialog(c->GetDialog(type, from), showType);
}

// ButtonSound, ButtonVideo ----------------------------------------------------------------

void ButtonSound::reflect(eng::TypeBuilder<ButtonSound>& t) {
  t.inherit<ButtonBase>();
}

void ButtonSound::OnClick() {
  SoundManager::Instance().playSound(SoundManager::Sound::button);
}

void ButtonVideo::reflect(eng::TypeBuilder<ButtonVideo>& t) {
  t.inherit<ButtonBase>();
  t.field("VideoFrom", &ButtonVideo::VideoFrom);
}

void ButtonVideo::OnClick() {
  AdsManager::ShowRewardVideoAd(VideoFrom);
}

// Toggles ---------------------------------------------------------------------------------

void ButtonToggle::reflect(eng::TypeBuilder<ButtonToggle>& t) {
  t.inherit<ButtonBase>();
  t.field("on", &ButtonToggle::on)
      .field("off", &ButtonToggle::off)
      .field("isOn", &ButtonToggle::isOn);
  t.method("Toggle", &ButtonToggle::Toggle);
}

// Finds the image but does not draw, so a plain toggle keeps the sprite it was given until the
// first setIsOn.
void ButtonToggle::start() {
  ButtonBase::start();
  img = gameObject()->getComponent<eng::Image>();
}

// Does not run onToggle, so the switches can show their stored state at start without writing it
// back or touching the music.
void ButtonToggle::setIsOn(bool value) {
  isOn = value;
  redraw();
}

void ButtonToggle::redraw() {
  if (eng::Image* image = img.get()) image->sprite = isOn ? on : off;
}

void ButtonToggle::Toggle() {
  setIsOn(!isOn);
  // Runs after the flip, because the overrides read isOn as the new state.
  onToggle();
}

void ButtonToggle::OnClick() {
  Toggle();
}

void ButtonToggleBgMusic::reflect(eng::TypeBuilder<ButtonToggleBgMusic>& t) {
  t.inherit<ButtonToggle>();
}

void ButtonToggleBgMusic::start() {
  // Has to come before setIsOn: redraw skips silently while img is not set.
  ButtonToggle::start();
  setIsOn(PrefManager::isBgMusiceEnable());
}

void ButtonToggleBgMusic::onToggle() {
  PrefManager::setBgMusiceEnable(isOn);
  if (isOn) {
    SoundManager::Instance().playBg();
  } else {
    SoundManager::Instance().stopBg();
  }
}

void ButtonToggleSound::reflect(eng::TypeBuilder<ButtonToggleSound>& t) {
  t.inherit<ButtonToggle>();
}

void ButtonToggleSound::start() {
  ButtonToggle::start();
  // The stored setting replaces whatever isOn the scene file gave.
  setIsOn(PrefManager::isSoundEnable());
}

void ButtonToggleSound::onToggle() {
  PrefManager::setSoundEnable(isOn);
}

}  // namespace douse
