#pragma once
// A level scene under test, laid out as the game's levels are: the controller first, the
// camera, the time limit, the tap handler, "sprites" with the shipped man (and, when asked
// for, the shipped water), a small HUD named by LevelHud, and dialogs whose every kind is
// one plain dialog. Audio is silent and counts the effects played.

#include <filesystem>
#include <string>

#include "game/game.h"
#include "level/game_controller.h"
#include "level/man.h"
#include "mechanisms/water.h"
#include "menus/menu_fixture.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_test_files.h"
#include "platform/physics/hinge_joint2d.h"
#include "platform/scene/find.h"
#include "platform/time/time.h"
#include "ui/dialog_controller.h"

namespace level_testing {

class LevelTest : public menu_testing::MenuTest {
 protected:
  LevelTest() {
    douse::startGame();  // the sorting layers
    for (const char* n : {"boom", "rain", "jumpinwater"})
      assets.write(std::string("Audio/") + n + ".wav", audio_test::sineWav(40));
    assets.write("Localization/Text/English.txt", "Level|Level\ntime|{0}\nfall|Free Fall\n");
    for (const char* dir : {"Man/man0", "Templates/Man", "Templates/Effects", "Level"})
      shippedTree(dir);
    shipped("Templates/Level/Water.json");
    catalogue("{\"name\": \"fall\", \"sceneName\": [1, 2, 3]}\n");
    douse::LevelManager::sectionIndex() = 0;
    douse::LevelManager::levelIndex() = 0;
    douse::GameController::starCount() = 0;
  }

  /// Copies a folder of the game's own assets into the scratch folder.
  void shippedTree(const std::string& dir) const {
    namespace fs = std::filesystem;
    fs::path from = fs::path(DOUSE_SOURCE_ASSETS) / dir;
    for (const auto& e : fs::recursive_directory_iterator(from)) {
      if (e.is_regular_file()) shipped((fs::path(dir) / fs::relative(e.path(), from)).string());
    }
  }

  static std::string manAt(float x, float y) {
    return R"({"template": "Templates/Man/Man", "name": "Man", "position": [)" + std::to_string(x) +
           ", " + std::to_string(y) + "]}";
  }
  /// A floor whose top is at `top`, across the view.
  static std::string floorAt(float top) {
    return R"({"name": "Floor", "position": [0, )" + std::to_string(top - 0.25f) +
           R"(], "components": {"BoxCollider2D": {"size": [12, 0.5]}}})";
  }
  static std::string waterAt(float x, float y) {
    return R"({"template": "Templates/Level/Water", "name": "Water", "position": [)" +
           std::to_string(x) + ", " + std::to_string(y) + "]}";
  }

  /// Writes the level scene `name` with `sprites` (object nodes joined by commas) under
  /// "sprites", `roots` after the dialogs and `leading` before the controller, and enters it;
  /// its components start with the next frame. A dialog of the level before may have left
  /// the game paused: a covered scene change would have set the time scale back to 1.
  void level(const std::string& sprites, const std::string& roots = "",
             const std::string& name = "fall_1", const std::string& leading = "") {
    writeLevel(sprites, roots, name, leading);
    eng::Time::setTimeScale(1);
    enter(name);
  }
  void writeLevel(const std::string& sprites, const std::string& roots = "",
                  const std::string& name = "fall_1", const std::string& leading = "") const {
    assets.write("Scenes/" + name + ".json", R"({"objects": [)" +
                                                 (leading.empty() ? "" : leading + ",") + R"(
      {"name": "GameController", "components": {"GameController": {"enableSound": false}}},
      {"name": "Main Camera", "tag": "MainCamera", "components": {"Camera": {}}},
      {"name": "TimeLimit", "components": {"TimeLimit": {"Time1": 10, "Time2": 10, "Time3": 10}}},
      {"name": "Level", "components": {"ClickDismiss": {}, "HintHelper": {}}},
      {"name": "sprites", "children": [)" + sprites +
                                                 R"(]},
      {"name": "Hud", "components": {"Canvas": {}, "LevelHud": {"timeLeft": "Hud/Count",
         "progress": "Hud/Bar", "stars": ["Hud/Bar/S1", "Hud/Bar/S2", "Hud/Bar/S3"],
         "spark": "Hud/Bar/Spark", "sparkEnd": "Hud/Bar/End", "failTry": "Hud/Try"}},
       "children": [
        {"name": "Count", "components": {"RectTransform": {}, "Text": {}}},
        {"name": "Bar", "components": {"RectTransform": {"sizeDelta": [300, 40]},
           "Image": {"type": "Filled", "fillMethod": "Horizontal"}}, "children": [
          {"name": "S1", "components": {"RectTransform": {}}},
          {"name": "S2", "components": {"RectTransform": {}}},
          {"name": "S3", "components": {"RectTransform": {}}},
          {"name": "End", "components": {"RectTransform": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5]}}},
          {"name": "Spark", "components": {"RectTransform": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5]}}}]},
        {"name": "Try", "active": false, "components": {"RectTransform": {}, "FailToTry": {"txt": "Hud/Try/Count"}},
         "children": [{"name": "Count", "components": {"RectTransform": {}, "Text": {}}}]}]},
      {"template": "T/DialogController", "name": "Dialogs"})" +
                                                 (roots.empty() ? "" : ", " + roots) + "]}");
  }

  static douse::GameController* controller() {
    return eng::findObjectOfType<douse::GameController>(true);
  }
  static douse::Man* man() { return eng::findObjectOfType<douse::Man>(true); }
  static douse::Water* water() { return eng::findObjectOfType<douse::Water>(true); }
  /// A part of the man by its object name, wherever it is now (torn-off parts leave him).
  static eng::GameObject* part(const std::string& name) {
    for (eng::GameObject* r : eng::SceneManager::activeScene().roots()) {
      if (r->name() == name) return r;
      if (eng::GameObject* sprites = r->name() == "sprites" ? r : nullptr)
        if (eng::GameObject* p = sprites->findChild("Man/" + name)) return p;
    }
    return nullptr;
  }
  /// The kind of the dialog on top, or -1 without one.
  static int topKind() {
    douse::Dialog* d = topDialog();
    return d ? static_cast<int>(d->dialogType) : -1;
  }
  static int kind(douse::DialogType t) { return static_cast<int>(t); }
  static int plays(const std::string& sound) {
    return eng::Audio::get().effectPlays("Audio/" + sound);
  }
  /// Joints still holding the man together.
  static int jointsOfMan() {
    int n = 0;
    for (eng::GameObject* c : man()->gameObject()->children())
      if (auto* j = c->getComponent<eng::HingeJoint2D>(); j && j->enabled()) ++n;
    return n;
  }
};

}  // namespace level_testing
