#pragma once
// The shipped dialog templates over an empty scene named after a level of the shipped
// catalogue, with the shipped DialogController, a fake ad platform and a remote
// configuration a test can set.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ads/ads_manager.h"
#include "ads/fake_ad_platform.h"
#include "config/remote_config.h"
#include "core/path_helper.h"
#include "core/pref_manager.h"
#include "game/game.h"
#include "level/game_fixture.h"
#include "level/level_manager.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "skins/man_style_manager.h"
#include "ui/dialog_controller.h"
#include "ui/localization_manager.h"

namespace dialog_testing {

class ShippedDialogs : public game_testing::GameTest {
 protected:
  ShippedDialogs() {
    for (const char* dir : {"Dialogs", "UI", "Animations", "Templates", "Localization", "Man",
                            "Hints", "LevelConfig"}) {
      std::filesystem::copy(std::filesystem::path(DOUSE_SOURCE_ASSETS) / dir, assets.dir() / dir,
                            std::filesystem::copy_options::recursive);
    }
    eng::Audio::setSilent(true);
    std::filesystem::remove(douse::PathHelper::CACHE_REMOTE_CONFIG_FILE());
    douse::RemoteConfig::init();
  }
  ~ShippedDialogs() override {
    std::filesystem::remove(douse::PathHelper::CACHE_REMOTE_CONFIG_FILE());
  }

  /// The remote configuration of this run: `json` over the defaults.
  static void remote(const std::string& json) {
    std::ofstream(douse::PathHelper::CACHE_REMOTE_CONFIG_FILE(), std::ios::binary) << json;
    douse::RemoteConfig::init();
  }
  /// Makes (section, level) the current level and runs its (empty) scene with a dialog
  /// controller, as a level scene would have.
  void enterLevel(int section, int level) {
    douse::LevelManager::sectionIndex() = section;
    douse::LevelManager::levelIndex() = level;
    const std::string name = douse::LevelManager::sceneNameOf(section, level);
    emptyScene(name);
    enter(name);
    douse::startGame();  // the sorting layers
    eng::GameObject* o = eng::instantiate(eng::TemplateRef{"Templates/DialogController"});
    controller = o ? o->getComponent<douse::DialogController>() : nullptr;
    ASSERT_NE(controller, nullptr);
  }
  douse::Dialog* top() const { return controller ? controller->current.get() : nullptr; }

  douse::DialogController* controller = nullptr;
  ads_testing::FakeAdPlatform ads;
};

}  // namespace dialog_testing
