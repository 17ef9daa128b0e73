// The reusable button behaviours: toggles and their stored switches, the back key shared by
// scene buttons and dialogs, dialog openers and video buttons.

#include "ui/buttons.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/ads_manager.h"
#include "ads/fake_ad_platform.h"
#include "core/pref_manager.h"
#include "level/game_fixture.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_test_files.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "ui/dialog_controller.h"
#include "ui/localization_manager.h"

namespace douse {
namespace {

// Puts each button behaviour on a bare object and checks what a press does to the store, the
// sound, the scene, the dialogs or the ads. button() builds the object with its Image and Button,
// but the behaviour adds its click handler only when a frame starts it, so tests run frames(1)
// before click(). click() presses the engine's Button directly, without any pointer input.
// dialogs() supplies a controller for tests that open dialogs, and stored switches are read back
// through store().
class Buttons : public game_testing::GameTest {
 protected:
  Buttons() {
    eng::Audio::setSilent(true);
    assets.write("Audio/bg_gameplay.wav", audio_test::sineWav(800));
    assets.write("Audio/button.wav", audio_test::sineWav(200));
    assets.write("T/Dialog.json", R"({"name": "D", "components": {"Canvas": {}, "Dialog": {}}})");
  }

  /// An object with an Image and a Button, and the behaviour T, started.
  template <class T>
  T* button(const char* name) {
    eng::GameObject* o = eng::GameObject::create(name);
    o->addComponent<eng::Image>();
    o->addComponent<eng::Button>();
    // The behaviour goes on last, so the Image and Button it works with are already on the object.
    T* t = o->addComponent<T>();
    return t;
  }
  void click(eng::Component* c) { c->gameObject()->getComponent<eng::Button>()->click(); }

  DialogController* dialogs() {
    auto* c = eng::GameObject::create("DialogController")->addComponent<DialogController>();
    // Every dialog type gets the same bare template, so any type can open without the shipped
    // assets. Tests tell the dialogs apart by type, not by content.
    for (const auto& [name, kind] : eng::EnumNames<DialogType>::list())
      c->baseDialogs[kind] = eng::TemplateRef{"T/Dialog"};
    return c;
  }
  eng::Audio& audio() { return engine.service<eng::Audio>(); }
};

TEST_F(Buttons, TheMusicSwitchStoresItsStateAndStartsOrStopsTheTrack) {
  // Stored before the frame in which the button starts, since that is when it reads its state.
  PrefManager::setBgMusiceEnable(false);
  auto* music = button<ButtonToggleBgMusic>("Music");
  music->on = eng::SpriteRef("T/music_on");
  music->off = eng::SpriteRef("T/music_off");
  frames(1);
  EXPECT_FALSE(music->IsOn()) << "read from \"BgMusiceEnable\" at start";
  EXPECT_EQ(music->img->sprite.path(), "T/music_off");
  click(music);
  // The default of -1 is neither on nor off, so a value that was never written cannot pass for a
  // stored one.
  EXPECT_EQ(store().getInt("BgMusiceEnable", -1), 1);
  EXPECT_EQ(music->img->sprite.path(), "T/music_on");
  EXPECT_TRUE(audio().isMusicPlaying("Audio/bg_gameplay"));
  click(music);
  EXPECT_EQ(store().getInt("BgMusiceEnable", -1), 0);
  EXPECT_EQ(music->img->sprite.path(), "T/music_off");
  EXPECT_FALSE(audio().isMusicPlaying());
}

TEST_F(Buttons, TheSoundSwitchPressedTwiceComesBackAndStoresIt) {
  auto* sound = button<ButtonToggleSound>("Sound");
  sound->on = eng::SpriteRef("T/sound_on");
  sound->off = eng::SpriteRef("T/sound_off");
  frames(1);
  ASSERT_TRUE(sound->IsOn()) << "sound is on in a fresh store";
  click(sound);
  EXPECT_FALSE(sound->IsOn());
  EXPECT_EQ(store().getInt("SoundEnable", -1), 0);
  EXPECT_FALSE(PrefManager::isSoundEnable());
  // Calling Toggle() directly must leave the same trace as a click: state, stored value and
  // picture all change together.
  sound->Toggle();  // the same as a press
  EXPECT_TRUE(sound->IsOn());
  EXPECT_EQ(store().getInt("SoundEnable", -1), 1);
  EXPECT_EQ(sound->img->sprite.path(), "T/sound_on");
}

TEST_F(Buttons, HandlersAreAddedAtStartAndOnlyByEnabledBehaviours) {
  auto* sound = button<ButtonSound>("Click");
  auto* muted = sound->gameObject()->addComponent<ButtonSound>();
  // Both behaviours sit on the same Button. Had the disabled one added its handler too, the click
  // after the frame would count 2 plays.
  muted->setEnabled(false);
  click(sound);
  EXPECT_EQ(audio().effectPlays("Audio/button"), 0) << "before its scene-start step";
  frames(1);
  click(sound);
  EXPECT_EQ(audio().effectPlays("Audio/button"), 1) << "the disabled one added nothing";
}

TEST_F(Buttons, TheBackKeyChangesSceneOnlyWhenNoDialogIsOpen) {
  // The dialog's update may run before or after the scene button's in the frame.
  for (bool buttonFirst : {true, false}) {
    // The second round starts in the scene the first one ended in. With the same target twice, the
    // check that the scene has not changed yet would fail at once.
    std::string target = buttonFirst ? "Home" : "Menu";
    emptyScene(target);
    DialogController* c = dialogs();
    // Making the button before or after the dialog varies which of the two is created first, and
    // the result must not depend on it.
    ButtonGoToScene* back = buttonFirst ? button<ButtonGoToScene>("Back") : nullptr;
    // A Ref turns false once its dialog is destroyed, which the check after the first back press
    // relies on. A raw pointer would dangle there.
    eng::Ref<Dialog> d = c->GetDialog(DialogType::pause, "");
    c->ShowDialog(d.get(), DialogShow::REPLACE_CURRENT);
    if (!back) back = button<ButtonGoToScene>("Back");
    back->scene = target;
    back->acceptKeyBack = true;
    frames(1);
    // The first press must be used up by the dialog alone; if the button also acted on it, the
    // scene would change too early. Only the second press, with no dialog left, may reach the
    // button.
    eng::Input::injectBack();
    frames(2);
    EXPECT_NE(eng::SceneManager::activeSceneName(), target);
    EXPECT_FALSE(d) << "the dialog closed instead";
    eng::Input::injectBack();
    frames(2);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), target);
  }
}

TEST_F(Buttons, ADialogOpenerWithDefaultSettingsReplacesTheCurrentDialog) {
  DialogController* c = dialogs();
  auto* opener = button<ButtonOpenDialog>("Open");
  opener->type = DialogType::setting;
  frames(1);
  Dialog* first = c->GetDialog(DialogType::pause, "");
  // The opener's show mode is left at its default, so the test needs a dialog already open to see
  // whether it is replaced or covered.
  c->ShowDialog(first, DialogShow::REPLACE_CURRENT);
  click(opener);
  EXPECT_TRUE(first->isClosing());
  ASSERT_TRUE(c->isTopDialog(DialogType::setting));
  // The replaced dialog is still closing at this point but has already left the list, so only the
  // new one counts.
  EXPECT_EQ(c->dialogs.size(), 1u);
  EXPECT_EQ(c->current->from, "");
}

TEST_F(Buttons, AVideoButtonRequestsItsRewardEvent) {
  ads_testing::FakeAdPlatform ads;
  auto* video = button<ButtonVideo>("Video");
  // The event chosen here is what AdsManager keeps as the ad's call type, so a reward can be
  // matched to the button that asked for it.
  video->VideoFrom = MessageManager::Event::ADS_LOTTERY;
  frames(1);
  click(video);
  EXPECT_EQ(AdsManager::adCallType(), MessageManager::Event::ADS_LOTTERY);
  // The order is part of the check: readiness is asked first, then the ad is shown, then the next
  // one is loaded.
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"isReady", "show", "load"}));
}

}  // namespace
}  // namespace douse
