// The home screen: what its start does, and its play, levels and coin buttons.

#include <gtest/gtest.h>

#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "menus/home_controller.h"
#include "menus/menu_fixture.h"
#include "platform/engine.h"

namespace douse {
namespace {

// Runs the home screen in a small scene and watches its effects from outside: the counting ad
// platform, the stored preferences, the dialog on top and the active scene. The constructor writes
// the catalogue, the Home scene and an empty scene for each place a press can lead to. Tests then
// open the screen through openHome(), call the button handlers directly and run a frame before
// reading the scene name, because a scene change shows up only after a frame.
class HomeScreen : public menu_testing::MenuTest {
 protected:
  HomeScreen() {
    catalogue(
        "{\"name\": \"a\", \"sceneName\": [1, 2]}\n"
        "{\"name\": \"b\", \"sceneName\": [1]}\n");
    assets.write("Scenes/Home.json", R"({"objects": [
      {"name": "Home", "components": {"HomeController": {"enableSound": false, "promoteMan": "Promote"}}},
      {"template": "T/DialogController"},
      {"name": "Promote", "active": false}]})");
    for (const char* s : {"a_1", "a_2", "b_1", "Section"}) emptyScene(s);
  }
  HomeController* home() { return find("Home")->getComponent<HomeController>(); }
  void openHome() {
    enter("Home");
    frames(1);
  }
};

TEST_F(HomeScreen, StartingShowsTheBannerAtThirtyFramesAndStampsTheOffer) {
  openHome();
  EXPECT_EQ(ads.banners, 1);
  EXPECT_EQ(engine.targetFrameRate(), BaseController::kMenuFrameRate);
  // The stamp is a time of day that differs per run, so being set at all is what counts.
  EXPECT_NE(PrefManager::getManPromoteBeginTime(), 0);
  EXPECT_FALSE(find("Promote")->activeSelf());
}

TEST_F(HomeScreen, AnAdRuntimeNotReadyYetIsStartedAndTheBannerWaitsForTheNextVisit) {
  // The counting platform's initialize() does not flip this flag, so the runtime stays unready for
  // the whole visit.
  ads.initialized = false;
  openHome();
  EXPECT_EQ(ads.initializations, 2) << "asked when the screen is made, and again at its start";
  EXPECT_EQ(ads.banners, 0);
}

TEST_F(HomeScreen, PlayOnAFreshInstallStartsTheFirstLevel) {
  openHome();
  home()->onPlay();
  frames(1);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "a_1");
}

TEST_F(HomeScreen, LevelsOpensTheSectionMapAndCoinsTheShop) {
  openHome();
  home()->onCoinClick();
  ASSERT_NE(topDialog(), nullptr);
  EXPECT_EQ(topDialog()->dialogType, DialogType::shop);
  EXPECT_EQ(topDialog()->from, "click");
  // The shop dialog is still open here, and it must not keep the levels button from leaving.
  home()->onLevel();
  frames(1);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "Section");
}

TEST_F(HomeScreen, TheShortcutGoesWhenThePromotedSkinIsUnlocked) {
  openHome();
  // The scene starts with the shortcut hidden, so it is shown by hand to make the hiding visible.
  find("Promote")->setActive(true);
  MessageManager::instance().Publish(MessageManager::Event::MAN_PROMOTE_COIN_UNLOCK);
  EXPECT_FALSE(find("Promote")->activeSelf());

  // Gone with the home screen: no subscription is left behind.
  enter("Section");
  frames(1);
  // Nothing is expected after this call: the check is that publishing does not run a handler of
  // the departed controller.
  MessageManager::instance().Publish(MessageManager::Event::MAN_PROMOTE_COIN_UNLOCK);
}

}  // namespace
}  // namespace douse
