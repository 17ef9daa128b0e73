#pragma once
// The reward dialogs as the game ships them (templates, art, texts), a pinned clock, an ad
// platform under the test's control and a fresh skin catalogue.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "ads/fake_ad_platform.h"
#include "config/remote_config.h"
#include "core/path_helper.h"
#include "core/time_util.h"
#include "game/game.h"
#include "level/game_fixture.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "skins/dialog_man_unlock.h"
#include "skins/man_style_manager.h"
#include "ui/dialog_controller.h"
#include "ui/localization_manager.h"

namespace rewards_testing {

class RewardsTest : public game_testing::GameTest {
 protected:
  RewardsTest() {
    for (const char* dir : {"Dialogs", "UI", "Animations", "Templates", "Localization", "Man",
                            "Hints", "LevelConfig"})
      std::filesystem::copy(std::filesystem::path(DOUSE_SOURCE_ASSETS) / dir, assets.dir() / dir,
                            std::filesystem::copy_options::recursive);
    eng::Audio::setSilent(true);
    douse::LocalizationManager::setDeviceLanguageForTesting("English");
    setHours(500000);
    douse::startGame();
    eng::GameObject* o = eng::instantiate(eng::TemplateRef{"Templates/DialogController"});
    controller = o ? o->getComponent<douse::DialogController>() : nullptr;
  }
  ~RewardsTest() override {
    if (remoteConfigWritten_)
      std::filesystem::remove(douse::PathHelper::CACHE_REMOTE_CONFIG_FILE());
  }

  /// Pins the clock so that TimeUtil::GetCurrentTimeInHours() reads `hours` (the local
  /// offset is whatever the machine's is, so the Unix time is moved back by it).
  void setHours(double hours) {
    douse::TimeUtil::setClockForTesting([] { return int64_t(0); });
    double offsetHours = douse::TimeUtil::GetCurrentTimeInHours();
    int64_t ms = static_cast<int64_t>((hours - offsetHours) * 3600.0 * 1000.0);
    douse::TimeUtil::setClockForTesting([ms] { return ms; });
  }
  void setFreePrize(int status) {
    std::ofstream(douse::PathHelper::CACHE_REMOTE_CONFIG_FILE(), std::ios::binary)
        << "{\"freePrize_status\": " << status << "}";
    remoteConfigWritten_ = true;
    douse::RemoteConfig::init();
  }
  /// Shows a dialog as its openers do and runs it until its opening animation is over.
  douse::Dialog* open(douse::DialogType type, const std::string& from = "") {
    controller->ShowDialog(type, douse::DialogShow::OVER_CURRENT, from);
    frames(30);
    return controller->current.get();
  }
  static eng::GameObject* child(douse::Dialog* d, const std::string& path) {
    return d ? d->gameObject()->findChild(path) : nullptr;
  }
  static bool shown(douse::Dialog* d, const std::string& path) {
    eng::GameObject* o = child(d, path);
    return o && o->activeInHierarchy();
  }
  douse::DialogType topType() const {
    return controller->current ? controller->current->dialogType : douse::DialogType::adBreaker;
  }

  ads_testing::FakeAdPlatform ads;
  douse::DialogController* controller = nullptr;

 private:
  bool remoteConfigWritten_ = false;
};

}  // namespace rewards_testing
