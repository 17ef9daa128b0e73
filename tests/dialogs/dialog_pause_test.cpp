// The pause and settings dialogs: their sound and music switches, the ways out of a paused
// level, the language step, the privacy entry and the hidden test mode.

#include "dialogs/dialog_pause.h"

#include "core/pref_manager.h"
#include "core/scene_anim_cover_manager.h"
#include "dialogs/dialog_setting.h"
#include "hints/hint_helper.h"
#include "level_dialogs_fixture.h"
#include "menus/level_controller.h"
#include "menus/section_controller.h"
#include "platform/base/log.h"
#include "platform/scene/scene_manager.h"

namespace douse {
namespace {

// Opens the pause and settings dialogs from their shipped templates and checks each control by
// what it changes: a stored switch, the time scale, the loaded scene, the language or HintHelper's
// edit flag. Tests whose button leads to another scene call enterWithCover first. It brings in the
// persistent root with the covered scene change and replaces the controller made by the fixture's
// constructor, so dialogs must be opened after it.
class PauseAndSettings : public level_dialog_testing::LevelDialogTest {
 protected:
  // The edit flag is shared by all tests of the process, and a destructor also runs after a failed
  // ASSERT, so the test mode cannot leak into the next test.
  ~PauseAndSettings() override { HintHelper::openEdit() = false; }
};

TEST_F(PauseAndSettings, TheSwitchesStoreTheirStateAndBothDialogsDrawIt) {
  // Each round switches off in one dialog and on again in the other, which shows that both work on
  // the same stored state.
  for (DialogType type : {DialogType::pause, DialogType::setting}) {
    SCOPED_TRACE(dialogTypeName(type));
    eng::Ref<Dialog> d = open(type);
    EXPECT_EQ(spriteOf(d.get(), "Panel/MusicRow/Toggle"), "UI/round_music");
    EXPECT_EQ(spriteOf(d.get(), "Panel/SoundRow/Toggle"), "UI/round_sound");
    press(d.get(), "Panel/MusicRow/Toggle");
    press(d.get(), "Panel/SoundRow/Toggle");
    EXPECT_FALSE(PrefManager::isBgMusiceEnable());
    EXPECT_FALSE(PrefManager::isSoundEnable());
    EXPECT_EQ(spriteOf(d.get(), "Panel/MusicRow/Toggle"), "UI/round_music_off");
    EXPECT_EQ(spriteOf(d.get(), "Panel/SoundRow/Toggle"), "UI/round_sound_off");
    d->Close();
    seconds(0.5);

    // Off the next time either dialog opens; a press turns it on again.
    eng::Ref<Dialog> again =
        open(type == DialogType::pause ? DialogType::setting : DialogType::pause);
    EXPECT_EQ(spriteOf(again.get(), "Panel/MusicRow/Toggle"), "UI/round_music_off");
    EXPECT_EQ(spriteOf(again.get(), "Panel/SoundRow/Toggle"), "UI/round_sound_off");
    press(again.get(), "Panel/MusicRow/Toggle");
    press(again.get(), "Panel/SoundRow/Toggle");
    // Both switches end up on, which the first checks of the second round depend on.
    EXPECT_TRUE(PrefManager::isBgMusiceEnable());
    EXPECT_TRUE(PrefManager::isSoundEnable());
    again->Close();
    seconds(0.5);
  }
}

TEST_F(PauseAndSettings, ResumeRestoresTheLevelsTimeScale) {
  eng::Time::setTimeScale(1);
  eng::Ref<Dialog> d = open(DialogType::pause);
  EXPECT_EQ(textOf(d.get(), "Panel/Header/Title"), "Level 1");
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0);
  press(d.get(), "Panel/Resume");
  // The scale is back one frame after the press, while the dialog object may take the next half
  // second to go.
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  seconds(0.5);
  EXPECT_FALSE(d);
}

TEST_F(PauseAndSettings, LeavingAPausedLevelClosesThePauseBeforeTheSceneLoads) {
  for (const char* button : {"Home", "Levels"}) {
    SCOPED_TRACE(button);
    // Entered anew in each round, because the round before ended in another scene.
    enterWithCover("fall_1");
    eng::Time::setTimeScale(1);
    eng::Ref<Dialog> d = open(DialogType::pause);
    // A value no time scale takes, so a signal that never fires fails the check instead of passing
    // by chance.
    float scaleBeforeLoad = -1;
    int seen = SceneAnimCoverManager::Instance->actionBeforeLoadScene.connect(
        [&] { scaleBeforeLoad = eng::Time::timeScale(); });
    press(d.get(), std::string("Panel/") + button);
    // The button is called Levels but the scene it leads to is Level.
    ASSERT_TRUE(runUntilScene(button == std::string("Home") ? "Home" : "Level"));
    // The slot writes to a local of this round by reference, so it is removed before that local
    // goes away.
    SceneAnimCoverManager::Instance->actionBeforeLoadScene.disconnect(seen);
    EXPECT_FLOAT_EQ(scaleBeforeLoad, 1) << "the pause had closed and restored the level's scale";
    EXPECT_FALSE(d);
  }
}

TEST_F(PauseAndSettings, TheLanguageStepShowsEachLanguagesOwnName) {
  // A fixed start, since the positions checked in `seen` are counted from English.
  LocalizationManager::Instance().setLanguage("English");
  eng::Ref<Dialog> d = open(DialogType::setting);
  const std::string name = "Panel/LanguageRow/LanguageButton/Name";
  EXPECT_EQ(textOf(d.get(), name), LocalizationManager::Instance().getLanguageName());
  std::vector<std::string> seen{LocalizationManager::Instance().getLanguage()};
  // The list is a ring of 11 languages: `seen` holds the start plus 11 presses, so seen[10] is the
  // last language before the wrap and seen[11] is English again.
  for (int i = 0; i < 11; ++i) {
    press(d.get(), "Panel/LanguageRow/LanguageButton");
    seen.push_back(LocalizationManager::Instance().getLanguage());
    EXPECT_EQ(textOf(d.get(), name), LocalizationManager::Instance().getLanguageName());
  }
  EXPECT_EQ(seen[1], "Hindi");
  EXPECT_EQ(seen[2], "Portuguese");
  EXPECT_EQ(seen[10], "ChineseTraditional");
  EXPECT_EQ(seen[11], "English");
  // The step also stores its choice, not just the language in use.
  EXPECT_EQ(PrefManager::getLocalizetion(), "English");
}

TEST_F(PauseAndSettings, ThePrivacyEntryShowsTheConsentScreenAgain) {
  enterWithCover("Home");
  store().setInt("PRIVACYPPSKEY", 0);  // accepted at an earlier start
  eng::Ref<Dialog> d = open(DialogType::setting);
  press(d.get(), "Panel/Privacy");
  // The press puts the key back from 0 to 1; the default of -1 would reveal a key that had been
  // removed instead.
  EXPECT_EQ(store().getInt("PRIVACYPPSKEY", -1), 1);
  // The dialog may already be gone or still be closing after the press, and either is right.
  EXPECT_TRUE(!d || d->isClosing());
  EXPECT_TRUE(runUntilScene("PrivacyPolicy"));
}

TEST_F(PauseAndSettings, SevenPressesOfTheHiddenControlTurnOnTheTestMode) {
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    HintHelper::openEdit() = false;
    // Read again in each round, because the first opening leaves the player 2000 coins richer.
    int coins = PrefManager::getCoin();
    eng::LogCapture logs;
    eng::Ref<Dialog> d = open(DialogType::setting);
    // Starting at 1 makes this one press fewer than the threshold, so the next press is the one
    // that switches the mode on.
    for (int i = 1; i < DialogSetting::kTestModePresses; ++i) press(d.get(), "Panel/TestMode");
    EXPECT_FALSE(HintHelper::openEdit()) << "each opening counts from 0";
    EXPECT_EQ(PrefManager::getCoin(), coins);
    press(d.get(), "Panel/TestMode");
    EXPECT_TRUE(HintHelper::openEdit());
    EXPECT_TRUE(logs.contains("open test mode", eng::LogLevel::Error));
    // The press that reaches the threshold already pays the first 1000.
    EXPECT_EQ(PrefManager::getCoin(), coins + 1000);
    press(d.get(), "Panel/TestMode");
    EXPECT_EQ(PrefManager::getCoin(), coins + 2000) << "every further press adds 1000 more";
    d->Close();
    seconds(0.5);
  }
}

TEST_F(PauseAndSettings, TheTestModeOpensLockedSectionsAndLevels) {
  emptyScene("Level");
  // The scene of section 2, level 1: seesaw is the third section, and the second entry of its
  // sceneName is 2.
  emptyScene("seesaw_2");
  HintHelper::openEdit() = true;
  eng::GameObject* o = eng::GameObject::create("Item");
  auto* section = o->addComponent<SectionItem>();
  section->sectionIndex = 2;
  // Locked by hand, so that the edit flag alone can let the click through; the same goes for the
  // level below.
  section->unlocked = false;
  section->onItemClick();
  EXPECT_EQ(LevelManager::sectionIndex(), 2);
  auto* level = o->addComponent<LevelItem>();
  level->levelIndex = 1;
  level->unlocked = false;
  // Follows the section click, whose index 2 together with level 1 leads to seesaw_2.
  level->onClick();
  EXPECT_EQ(LevelManager::levelIndex(), 1);
  EXPECT_FALSE(controller->IsDialogShowing()) << "no lock tip";
}

}  // namespace
}  // namespace douse
