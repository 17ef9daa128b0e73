#pragma once
// The game's own templates of the fail, star, pause and settings dialogs under a dialog
// controller whose other kinds (the win dialog, the lottery...) are one plain dialog, so
// that a test sees which kind a dialog opens. The ad platform is a fake; audio is silent.

#include <filesystem>
#include <fstream>
#include <string>

#include "ads/fake_ad_platform.h"
#include "config/remote_config.h"
#include "core/path_helper.h"
#include "game/game.h"
#include "level/game_fixture.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/dialog_controller.h"
#include "ui/localization_manager.h"

namespace level_dialog_testing {

class LevelDialogTest : public game_testing::GameTest {
 protected:
  LevelDialogTest() {
    for (const char* dir : {"Dialogs", "UI", "Animations", "Localization", "Man", "Hints"}) {
      std::filesystem::copy(std::filesystem::path(DOUSE_SOURCE_ASSETS) / dir, assets.dir() / dir,
                            std::filesystem::copy_options::recursive);
    }
    eng::Audio::setSilent(true);
    douse::startGame();  // the sorting layers
    catalogue(
        "{\"unlockStarCount\": 0, \"name\": \"fall\", \"sceneName\": [1, 2, 3]}\n"
        "{\"unlockStarCount\": 6, \"name\": \"fan\", \"sceneName\": [1, 2, 3]}\n"
        "{\"unlockStarCount\": 12, \"name\": \"seesaw\", \"sceneName\": [1, 2]}\n");
    assets.write("T/Plain.json",
                 R"({"name": "Plain", "components": {"Canvas": {}, "Dialog": {}}})");
    std::string list;
    for (int i = 0; i < douse::kDialogTypeCount; ++i) {
      std::string t = "T/Plain";
      for (auto [type, file] : {std::pair{douse::DialogType::lose, "Dialogs/Lose"},
                                {douse::DialogType::collectStar, "Dialogs/CollectStar"},
                                {douse::DialogType::starUnlockTip, "Dialogs/StarUnlockTip"},
                                {douse::DialogType::pause, "Dialogs/Pause"},
                                {douse::DialogType::setting, "Dialogs/Setting"}}) {
        if (static_cast<int>(type) == i) t = file;
      }
      list += std::string(i ? ", " : "") + "\"" +
              douse::dialogTypeName(static_cast<douse::DialogType>(i)) + "\": " + "\"" + t + "\"";
    }
    assets.write(
        "T/DialogController.json",
        R"({"name": "DialogController", "components": {"DialogController": {"baseDialogs": {)" +
            list + "}}}}");
    eng::GameObject* o = eng::instantiate(eng::TemplateRef{"T/DialogController"});
    controller = o ? o->getComponent<douse::DialogController>() : nullptr;
    EXPECT_NE(controller, nullptr);
  }
  ~LevelDialogTest() override { setFreePrize(-1); }

  /// Writes the cached remote configuration with this "freePrize_status" and reads it; -1
  /// goes back to the defaults.
  static void setFreePrize(int status) {
    std::filesystem::path cache = douse::PathHelper::CACHE_REMOTE_CONFIG_FILE();
    std::filesystem::remove(cache);
    if (status >= 0) {
      std::filesystem::create_directories(cache.parent_path());
      std::ofstream(cache, std::ios::binary) << "{\"freePrize_status\": " << status << "}";
    }
    douse::RemoteConfig::init();
  }

  /// Enters a scene `name` with the persistent root (the covered scene change) and this
  /// dialog controller; the scenes the dialogs lead to are empty.
  void enterWithCover(const std::string& name) {
    shippedRoot();
    assets.write("Scenes/" + name + ".json",
                 R"({"objects": [{"name": "Controller", "components": {"BaseController": )"
                 R"({"DontDestroy": "Templates/PersistentRoot", "enableSound": false}}}, )"
                 R"({"template": "T/DialogController"}]})");
    for (const std::string to : {"Home", "Level", "PrivacyPolicy"}) {
      if (to != name) emptyScene(to);
    }
    enter(name);
    controller = douse::DialogController::instance.get();
  }

  /// Opens a dialog of `type` with REPLACE_CURRENT and lets it start; a tip gets
  /// `sectionForTip` first unless it is -2. A handle: the dialog may close itself in
  /// those frames.
  eng::Ref<douse::Dialog> open(douse::DialogType type, int sectionForTip = -2) {
    if (!controller) {
      ADD_FAILURE() << "no dialog controller";
      return nullptr;
    }
    eng::Ref<douse::Dialog> d = controller->GetDialog(type, "");
    if (sectionForTip != -2) d->gameObject()->sendMessage("setSectionIndex", sectionForTip);
    controller->ShowDialog(d.get(), douse::DialogShow::REPLACE_CURRENT);
    frames(2);
    return d;
  }
  douse::Dialog* top() const { return controller->current.get(); }
  int topKind() const { return top() ? static_cast<int>(top()->dialogType) : -1; }
  static int kind(douse::DialogType t) { return static_cast<int>(t); }
  /// The object at `path` under the dialog's root.
  static eng::GameObject* part(douse::Dialog* d, const std::string& path) {
    eng::GameObject* o = d->gameObject()->findChild(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  /// A press of the button at `path`, as the player makes it.
  void press(douse::Dialog* d, const std::string& path) {
    eng::GameObject* b = part(d, path);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->activeInHierarchy()) << path;
    b->getComponent<eng::Button>()->click();
    frames(1);
  }
  static std::string textOf(douse::Dialog* d, const std::string& path) {
    eng::GameObject* o = part(d, path);
    return o ? o->getComponent<eng::Text>()->text : "";
  }
  static std::string spriteOf(douse::Dialog* d, const std::string& path) {
    eng::GameObject* o = part(d, path);
    return o ? o->getComponent<eng::Image>()->sprite.path() : "";
  }

  ads_testing::FakeAdPlatform ads;
  douse::DialogController* controller = nullptr;
};

}  // namespace level_dialog_testing
