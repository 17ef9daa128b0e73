// The menus as the game ships them: the catalogue, every menu and level scene builds, and
// every section and level has its picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game.h"
#include "level/level_manager.h"
#include "menus/level_controller.h"
#include "menus/section_controller.h"
#include "platform/data/paths.h"
#include "platform/render/sprite.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_builder.h"
#include "platform/ui/canvas.h"
#include "test_support.h"

namespace douse {
namespace {

using LM = LevelManager;

class ShippedMenus : public testing_support::EngineTest {
 protected:
  ShippedMenus() : previous_(eng::Paths::assetsDir()) {
    eng::Paths::setAssetsDir(DOUSE_SOURCE_ASSETS);
    eng::SceneBuilder::clearTemplateCache();
    startGame();  // the sorting layers the scenes name
  }
  ~ShippedMenus() override {
    eng::Paths::setAssetsDir(previous_);
    eng::SceneBuilder::clearTemplateCache();
  }
  // Builds a scene file without running it; the error names the file, line and field.
  static std::string buildError(const std::string& scene) {
    try {
      std::unique_ptr<eng::Scene> s = eng::SceneBuilder::buildScene(scene);
      if (s->roots().empty()) return "no objects";
      return "";
    } catch (const std::exception& e) {
      return e.what();
    }
  }

 private:
  std::filesystem::path previous_;
};

TEST_F(ShippedMenus, TheCatalogueListsItsWorldsInOrderWithRisingUnlocks) {
  // The worlds in catalogue order; a world not built yet is left out, the rest keep order.
  const std::vector<std::string> order = {"fall",   "seesaw", "fan",  "catapult", "rope",
                                          "slider", "shower", "glue", "portal",   "balloon"};
  ASSERT_GE(LM::getSectionCount(), 3);
  EXPECT_EQ(LM::getSection(0).name, "fall");
  EXPECT_EQ(LM::getSection(0).unlockStarCount, 0);
  size_t at = 0;
  for (int s = 0; s < LM::getSectionCount(); ++s) {
    const LM::Section& sec = LM::getSection(s);
    auto found = std::find(order.begin() + static_cast<long>(at), order.end(), sec.name);
    ASSERT_NE(found, order.end()) << sec.name << " is out of order or unknown";
    at = static_cast<size_t>(found - order.begin()) + 1;
    EXPECT_GE(sec.sceneName.size(), 1u) << sec.name;
    EXPECT_LE(sec.sceneName.size(), 10u) << sec.name;
    if (s > 0) {
      EXPECT_GT(sec.unlockStarCount, LM::getSection(s - 1).unlockStarCount) << sec.name;
    }
  }
}

TEST_F(ShippedMenus, EveryScreenAndLevelBuildsAndHasItsPictures) {
  for (const char* scene : {"PrivacyPolicy", "Loader", "Home", "Section", "Level"})
    EXPECT_EQ(buildError(scene), "") << scene;
  for (int s = 0; s < LM::getSectionCount(); ++s) {
    const LM::Section& sec = LM::getSection(s);
    EXPECT_TRUE(eng::Sprite::exists(SectionItem::pictureOf(sec.name))) << sec.name;
    for (size_t l = 0; l < sec.sceneName.size(); ++l) {
      std::string scene = LM::sceneNameOf(s, static_cast<int>(l));
      EXPECT_EQ(buildError(scene), "") << scene;
      EXPECT_TRUE(eng::Sprite::exists(LevelItem::pictureOf(sec.name, sec.sceneName[l]))) << scene;
    }
  }
}

TEST_F(ShippedMenus, EachSceneControllerIsTheFirstObjectOfItsScene) {
  // Their creation step makes the persistent root before anything else in the scene runs.
  struct Case {
    const char* scene;
    const char* component;
  } cases[] = {{"PrivacyPolicy", "PrivacyPolicyManager"},
               {"Loader", "RemoteConfigLoader"},
               {"Home", "HomeController"},
               {"Section", "SectionController"},
               {"Level", "LevelController"},
               {"fall_1", "GameController"}};
  for (const Case& c : cases) {
    std::unique_ptr<eng::Scene> s = eng::SceneBuilder::buildScene(c.scene);
    ASSERT_FALSE(s->roots().empty()) << c.scene;
    bool found = false;
    for (const auto& comp : s->roots().front()->components())
      found = found || comp->type().name() == c.component;
    EXPECT_TRUE(found) << c.scene << " starts with " << s->roots().front()->name();
  }
}

TEST_F(ShippedMenus, TheScreensDrawUnderTheirDialogs) {
  // An overlay canvas would draw over every dialog, which sits in front of the camera.
  for (const char* scene : {"PrivacyPolicy", "Loader", "Home", "Section", "Level", "fall_1"}) {
    std::unique_ptr<eng::Scene> s = eng::SceneBuilder::buildScene(scene);
    int canvases = 0;
    for (eng::GameObject* root : s->roots()) {
      for (eng::Canvas* c : root->getComponentsInChildren<eng::Canvas>(true)) {
        ++canvases;
        EXPECT_EQ(c->renderMode, eng::RenderMode::ScreenSpaceCamera)
            << scene << " " << c->gameObject()->path();
      }
    }
    EXPECT_GT(canvases, 0) << scene;
  }
}

}  // namespace
}  // namespace douse
