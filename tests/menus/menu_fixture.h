#pragma once
// Menu screens under test: small scenes in the scratch assets, a dialog controller whose
// every kind is one plain dialog, and an ad platform that only counts what it is asked.

#include <string>

#include "ads/ad_platform.h"
#include "level/game_fixture.h"
#include "platform/audio/audio.h"
#include "platform/scene/game_object.h"
#include "ui/dialog_controller.h"
#include "ui/localization_manager.h"

namespace menu_testing {

class CountingAds : public douse::AdPlatform {
 public:
  int banners = 0, bannersHidden = 0, initializations = 0;
  bool initialized = true;  // initialize() only counts: the runtime gets ready later
  bool isRewardedVideoReady() override { return false; }
  void showRewardedVideo() override {}
  void loadRewardedVideo() override {}
  bool isInterstitialReady() override { return false; }
  void loadInterstitial() override {}
  void showInterstitial() override {}
  void showBanner() override { ++banners; }
  void hideBanner() override { ++bannersHidden; }
  bool isInitialized() override { return initialized; }
  void initialize() override { ++initializations; }
  void showNativeAlert(const std::string&, const std::string&) override {}
};

class MenuTest : public game_testing::GameTest {
 protected:
  MenuTest() {
    douse::AdPlatform::setForTesting(&ads);
    eng::Audio::setSilent(true);
    assets.write("Localization/Text/English.txt", "Level|Level\nfall|Free Fall\n");
    douse::LocalizationManager::setDeviceLanguageForTesting("English");
    assets.write("T/Dialog.json",
                 R"({"name": "Dialog", "components": {"Canvas": {}, "Dialog": {}}})");
    std::string list;
    for (int i = 0; i < douse::kDialogTypeCount; ++i)
      list += std::string(i ? ", " : "") + "\"" +
              douse::dialogTypeName(static_cast<douse::DialogType>(i)) + "\": " + "\"T/Dialog\"";
    assets.write(
        "T/DialogController.json",
        R"({"name": "DialogController", "components": {"DialogController": {"baseDialogs": {)" +
            list + "}}}}");
  }
  ~MenuTest() override { douse::AdPlatform::setForTesting(nullptr); }

  /// The dialog on top, or null.
  static douse::Dialog* topDialog() {
    douse::DialogController* c = douse::DialogController::instance.get();
    return c ? c->current.get() : nullptr;
  }
  static eng::GameObject* find(const std::string& path) {
    return eng::SceneManager::activeScene().find(path);
  }

  CountingAds ads;
};

}  // namespace menu_testing
