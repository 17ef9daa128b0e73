// Every template the game ships builds on its own, as the scenes that use it (or the code
// that instantiates it at run time) would: each field, reference and button call checks out.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/game.h"
#include "platform/data/json.h"
#include "platform/data/paths.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_builder.h"
#include "test_support.h"

namespace douse {
namespace {

class ShippedTemplates : public testing_support::EngineTest {
 protected:
  ShippedTemplates() : previous_(eng::Paths::assetsDir()) {
    eng::Paths::setAssetsDir(DOUSE_SOURCE_ASSETS);
    eng::SceneBuilder::clearTemplateCache();
    startGame();  // the sorting layers the templates name
  }
  ~ShippedTemplates() override {
    eng::Paths::setAssetsDir(previous_);
    eng::SceneBuilder::clearTemplateCache();
  }

 private:
  std::filesystem::path previous_;
};

TEST_F(ShippedTemplates, EveryTemplateBuilds) {
  const std::filesystem::path root = std::filesystem::path(DOUSE_SOURCE_ASSETS);
  int built = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root / "Templates")) {
    if (e.path().extension() != ".json") continue;
    std::string path = std::filesystem::relative(e.path(), root).replace_extension().string();
    SCOPED_TRACE(path);
    std::string doc = R"({"objects": [{"template": ")" + path + R"("}]})";
    try {
      eng::JsonDocument d = eng::JsonDocument::parse(doc, "instance of " + path);
      std::unique_ptr<eng::Scene> s = eng::SceneBuilder::buildScene("TemplateCheck", d.root());
      EXPECT_EQ(s->roots().size(), 1u);
      ++built;
    } catch (const std::exception& ex) {
      ADD_FAILURE() << ex.what();
    }
  }
  EXPECT_GT(built, 0);
}

}  // namespace
}  // namespace douse
