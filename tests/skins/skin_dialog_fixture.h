/*
 * Starts the game on a scratch copy of the shipped assets, so that tests work on the real dialogs
 * and may change files freely. The constructor copies the folders, starts the game and builds a
 * DialogController from its template; open() then shows a dialog through it, and child() and
 * shown() look inside the result. These helpers pass null along, so a dialog that failed to open
 * ends in a failed check and not in a crash.
 */
#pragma once
// The shipped dialogs, UI kit and skins in a scratch assets folder, the dialog controller of
// every scene, and a fake ad platform: for the character and skin-unlock dialog tests.

#include <filesystem>
#include <string>

#include "ads/fake_ad_platform.h"
#include "core/pref_manager.h"
#include "game/game.h"
#include "level/game_fixture.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"
#include "skins/man_style_manager.h"
#include "ui/dialog_controller.h"
#include "ui/localization_manager.h"

namespace skins_testing {

class SkinDialogTest : public game_testing::GameTest {
 protected:
  SkinDialogTest() {
    // The copy has to come first, because the controller's template is loaded from these folders.
    for (const char* dir : {"Dialogs", "UI", "Animations", "Templates", "Localization", "Man",
                            "Hints", "LevelConfig", "Settings"})
      std::filesystem::copy(std::filesystem::path(DOUSE_SOURCE_ASSETS) / dir, assets.dir() / dir,
                            std::filesystem::copy_options::recursive);
    eng::Audio::setSilent(true);
    douse::LocalizationManager::setDeviceLanguageForTesting("English");
    douse::startGame();
    eng::GameObject* o = eng::instantiate(eng::TemplateRef{"Templates/DialogController"});
    controller = o ? o->getComponent<douse::DialogController>() : nullptr;
  }
  douse::Dialog* open(douse::DialogType type, const std::string& from = "") {
    if (!controller) return nullptr;
    controller->ShowDialog(type, douse::DialogShow::OVER_CURRENT, from);
    // Gives the dialog time to open. The return value is whatever dialog is current by then, which
    // need not be of the type asked for.
    frames(30);
    return controller->current.get();
  }
  static eng::GameObject* child(douse::Dialog* d, const std::string& path) {
    return d ? d->gameObject()->findChild(path) : nullptr;
  }
  static bool shown(eng::GameObject* o) { return o && o->activeSelf(); }

  ads_testing::FakeAdPlatform ads;
  douse::DialogController* controller = nullptr;
};

}  // namespace skins_testing
