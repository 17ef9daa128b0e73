#pragma once
// A running engine for game tests: a scratch assets folder (with the font mapping, and any
// shipped file a test asks for), an empty progress store, a fresh level catalogue and skin
// catalogue (whose pictures belong to one engine).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/scene_anim_cover_manager.h"
#include "level/base_controller.h"
#include "level/level_manager.h"
#include "menus/section_controller.h"
#include "platform/data/paths.h"
#include "platform/data/prefs_store.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "platform/text/font_library.h"
#include "platform/ui/rect_transform.h"
#include "skins/man_style_manager.h"
#include "test_support.h"

namespace game_testing {

class GameTest : public testing_support::EngineTest {
 protected:
  GameTest() {
    file_ = eng::Paths::dataDir() /
            (std::string("game-") + testing::UnitTest::GetInstance()->current_test_info()->name() +
             ".db");
    removeStore();
    eng::PrefsStore::setShared(eng::PrefsStore::open(file_));
    shipped("fonts/fonts.json");
    eng::FontLibrary::get().reset();
  }
  ~GameTest() override {
    eng::PrefsStore::setShared(nullptr);
    removeStore();
  }

  /// Presses and releases the pointer on the middle of a UI object, a frame each.
  void tap(eng::GameObject* o) {
    ASSERT_NE(o, nullptr);
    eng::Vec2 p = eng::RectTransform::on(o).worldCenter();
    eng::Input::injectPointerDown(p);
    frames(1);
    eng::Input::injectPointerUp(p);
    frames(1);
  }
  /// Copies a file of the game's own assets into the scratch folder.
  void shipped(const std::string& relativePath) const {
    std::filesystem::path to = assets.dir() / relativePath;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(std::filesystem::path(DOUSE_SOURCE_ASSETS) / relativePath, to,
                               std::filesystem::copy_options::overwrite_existing);
  }
  /// The persistent root as the game ships it, with its cover art and animation.
  void shippedRoot() const {
    shipped("Templates/PersistentRoot.json");
    shipped("Animations/Cover.controller.json");
    shipped("UI/cover.svg");
  }
  /// Writes the level catalogue and reads it again.
  void catalogue(const std::string& text) const {
    assets.write("LevelConfig/sectionConfig.txt", text);
    douse::LevelManager::reload();
  }
  /// An empty scene named `name`.
  void emptyScene(const std::string& name) const {
    assets.write("Scenes/" + name + ".json", R"({"objects": []})");
  }
  /// Loads a scene directly and runs the frame that swaps it in.
  void enter(const std::string& name) {
    ASSERT_TRUE(eng::SceneManager::loadScene(name)) << name;
    frames(1);
  }
  /// Runs frames until the scene is `name`, for at most `limit` frames.
  bool runUntilScene(const std::string& name, int limit = 120) {
    for (int i = 0; i < limit; ++i) {
      if (eng::SceneManager::activeSceneName() == name) return true;
      frames(1);
    }
    return eng::SceneManager::activeSceneName() == name;
  }
  static eng::PrefsStore& store() { return eng::PrefsStore::shared(); }

  testing_support::TempAssets assets;

 private:
  void removeStore() const {
    for (const char* suffix : {"", "-wal", "-shm"})
      std::filesystem::remove(file_.string() + suffix);
  }
  std::filesystem::path file_;
};

}  // namespace game_testing
