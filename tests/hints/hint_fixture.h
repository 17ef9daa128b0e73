#pragma once
// Small levels for the hint tests, in the scratch assets: a catalogue with section "t"
// (scenes t_1 and t_2) and level scenes built on the level convention (controller, camera,
// time limit 5/5/5 s after the increase, tap handler and hint replay, "sprites", hand,
// mask, dialogs).

#include <string>

#include "game/game.h"
#include "hints/hint_helper.h"
#include "mechanisms/click_dismiss.h"
#include "menus/menu_fixture.h"
#include "platform/audio/audio_test_files.h"
#include "platform/render/camera.h"
#include "platform/scene/find.h"
#include "ui/dialog_types.h"

namespace hint_testing {

/// A pin holding the man above the pool: tapping the pin wins, doing nothing loses.
inline const char* kPinnedMan = R"(
  {"name": "Pin", "tag": "clickable", "position": [0, 0],
   "components": {"Rigidbody2D": {"bodyType": "Static"}, "BoxCollider2D": {"size": [1.2, 0.4]}}},
  {"name": "Man", "position": [0, 0.6], "components": {"Man": {}}, "children": [
    {"name": "Body", "tag": "Man",
     "components": {"Rigidbody2D": {}, "BoxCollider2D": {"size": [0.5, 0.8]}}}]},
  {"name": "Water", "position": [0, -4],
   "components": {"Water": {}, "BoxCollider2D": {"isTrigger": true, "size": [6, 1]}}})";

/// A tappable static box named `name` at (x, y).
inline std::string part(const std::string& name, float x, float y, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "tag": "clickable", "position": [)" + std::to_string(x) +
         ", " + std::to_string(y) +
         R"(], "components": {"Rigidbody2D": {"bodyType": "Static"}, "BoxCollider2D": {"size": [1, 1]}})" +
         extra + "}";
}

/// A level scene whose "sprites" holds `sprites` (object nodes joined by commas), with
/// `extraRoots` after the dialogs.
inline std::string levelScene(const std::string& sprites, const std::string& extraRoots = "") {
  return R"({"objects": [
    {"name": "GameController", "components": {"GameController": {}}},
    {"name": "Main Camera", "tag": "MainCamera", "components": {"Camera": {}}},
    {"name": "TimeLimit", "components": {"TimeLimit": {"Time1": 0, "Time2": 0, "Time3": 0}}},
    {"name": "Level", "components": {"ClickDismiss": {},
      "HintHelper": {"hintHand": "HintHand", "hintMask": "HintMask"}}},
    {"name": "sprites", "children": [)" +
         sprites + R"(]},
    {"name": "HintHand", "active": false},
    {"name": "HintMask", "active": false},
    {"template": "T/DialogController", "name": "Dialogs"})" +
         (extraRoots.empty() ? "" : "," + extraRoots) + "]}";
}

/// A hint file of (time, index, generator, path) steps.
struct Step {
  float time;
  int index;
  int generator = -1;
  const char* path = "";
};
inline std::string hintFile(std::initializer_list<Step> steps) {
  douse::HintBeanList list;
  for (const Step& s : steps) list.hints.push_back({s.time, s.index, s.generator, s.path});
  return list.toJson();
}

class HintTest : public menu_testing::MenuTest {
 protected:
  HintTest() {
    douse::startGame();  // the sorting layers
    eng::Audio::setSilent(true);
    for (const char* n : {"ballon", "hints", "boom", "jumpinwater"})
      assets.write(std::string("Audio/") + n + ".wav", audio_test::sineWav(40));
    catalogue(R"({"unlockStarCount": 0, "name": "t", "sceneName": [1, 2]})"
              "\n");
    douse::HintHelper::reloadFromHintClick() = false;
    douse::HintHelper::openEdit() = false;
  }
  ~HintTest() override {
    douse::HintHelper::reloadFromHintClick() = false;
    douse::HintHelper::openEdit() = false;
    eng::Time::setTimeScale(1);
  }

  /// Copies a whole folder of the game's own assets into the scratch folder.
  void shippedFolder(const std::string& relativePath) const {
    std::filesystem::path from = std::filesystem::path(DOUSE_SOURCE_ASSETS) / relativePath;
    for (const auto& e : std::filesystem::recursive_directory_iterator(from))
      if (e.is_regular_file())
        shipped((std::filesystem::path(relativePath) / e.path().lexically_relative(from)).string());
  }
  /// The shipped hint offer (hintGuide) in the dialog controller; every other kind is the
  /// plain test dialog.
  void shipHintOffer() const {
    for (const char* f : {"Dialogs/HintGuide.json", "Dialogs/Parts/Backdrop.json",
                          "Dialogs/Parts/Header.json", "Dialogs/Parts/PrimaryButton.json",
                          "Dialogs/Parts/CloseButton.json", "Animations/Dialog.controller.json"})
      shipped(f);
    std::string list;
    for (int i = 0; i < douse::kDialogTypeCount; ++i)
      list += std::string(i ? ", " : "") + "\"" +
              douse::dialogTypeName(static_cast<douse::DialogType>(i)) + "\": " +
              (i == static_cast<int>(douse::DialogType::hintGuide) ? "\"Dialogs/HintGuide\""
                                                                   : "\"T/Dialog\"");
    assets.write(
        "T/DialogController.json",
        R"({"name": "DialogController", "components": {"DialogController": {"baseDialogs": {)" +
            list + "}}}}");
  }
  void writeLevel(const std::string& scene, const std::string& sprites,
                  const std::string& extraRoots = "") const {
    assets.write("Scenes/" + scene + ".json", levelScene(sprites, extraRoots));
  }
  void writeHint(const std::string& scene, const std::string& text) const {
    assets.write("Hints/Release/t/" + scene + ".json", text);
  }
  /// Loads `scene` as a hint restart does and runs the frame that starts it.
  void enterForHint(const std::string& scene) {
    douse::HintHelper::reloadFromHintClick() = true;
    enter(scene);
  }

  static douse::HintHelper* helper() { return eng::findObjectOfType<douse::HintHelper>(true); }
  static douse::ClickDismiss* tapper() { return eng::findObjectOfType<douse::ClickDismiss>(true); }
  static eng::GameObject* sprite(const std::string& name) {
    return find("sprites")->findChild(name);
  }
  static eng::GameObject* hand() { return find("HintHand"); }
  /// The screen point of a scene object, for taps.
  static eng::Vec2 screenOf(eng::GameObject* o) {
    return eng::Camera::main()->worldToScreenPoint(o->transform().position());
  }
  static bool paused() { return eng::Time::timeScale() == 0; }
};

}  // namespace hint_testing
