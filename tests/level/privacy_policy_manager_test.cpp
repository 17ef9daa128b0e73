// The consent gate: shown on a fresh install, passed once accepted, shown again after the
// settings dialog sets the key; the policy opens only for web addresses.

#include "level/privacy_policy_manager.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/pref_manager.h"
#include "level/game_fixture.h"
#include "platform/app/web_page.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_test_files.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"

namespace douse {
namespace {

// Enters a consent scene whose panel starts inactive and swaps the web page opener for one that
// records addresses. A test presets the stored key or rewrites the scene file, calls startGame,
// then clicks the panel's buttons and checks the active scene, the panel, the music and the
// recorded addresses. The key and the scene file have to be ready before startGame, since that
// call enters the scene and runs its start step.
class ConsentGate : public game_testing::GameTest {
 protected:
  ConsentGate() {
    shippedRoot();
    eng::Audio::setSilent(true);
    assets.write("Audio/bg_gameplay.wav", audio_test::sineWav(800));
    writeConsentScene("https://douse.example/privacy");
    emptyScene("Loader");
    // The lambda keeps a pointer to this fixture, so it must be removed before the fixture dies;
    // the destructor does that. It returns true to report the page as opened.
    eng::setWebPageOpenerForTesting([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  ~ConsentGate() override { eng::setWebPageOpenerForTesting(nullptr); }

  // The address is pasted into the JSON unescaped, so it must not hold quotes or backslashes. The
  // panel is written inactive, which means a visible panel is the manager's doing.
  void writeConsentScene(const std::string& url) const {
    assets.write("Scenes/PrivacyPolicy.json", R"({"objects": [
      {"name": "Gate", "components": {"PrivacyPolicyManager": {
        "DontDestroy": "Templates/PersistentRoot", "PrivacyPolicy": "Canvas/Panel",
        "acceptPrivacy": "Canvas/Panel/Accept", "viewPrivacyPolicy": "Canvas/Panel/View",
        "PrivacyURL": ")" + url + R"("}}},
      {"name": "Canvas", "components": {"Canvas": {}}, "children": [
        {"name": "Panel", "active": false, "children": [
          {"name": "Accept", "components": {"RectTransform": {}, "Image": {}, "Button": {}}},
          {"name": "View", "components": {"RectTransform": {}, "Image": {}, "Button": {}}}]}]}]})");
  }
  // A start of the game: the consent scene, then a second for its start step.
  void startGame() {
    enter("PrivacyPolicy");
    frames(1);
  }
  bool musicPlaying() { return engine.service<eng::Audio>().musicState().playing; }
  // Reads the panel's own active flag. Once another scene without this path is active the lookup
  // finds nothing and the answer is false.
  bool panelShown() const {
    eng::GameObject* p = eng::SceneManager::activeScene().find("Canvas/Panel");
    return p && p->activeSelf();
  }
  // Needs the consent scene to be the active one, because the object found is used without a null
  // check.
  eng::Button* button(const char* name) const {
    return eng::SceneManager::activeScene()
        .find(std::string("Canvas/Panel/") + name)
        ->getComponent<eng::Button>();
  }

  std::vector<std::string> opened;
};

TEST_F(ConsentGate, FreshInstallShowsThePanelAndWaitsForAccept) {
  startGame();
  EXPECT_TRUE(panelShown());
  EXPECT_FALSE(musicPlaying()) << "quiet while the panel asks";
  // Gives an unwanted automatic pass to the loader time to happen before the scene name is
  // checked.
  seconds(2);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "PrivacyPolicy");

  button("Accept")->click();
  // The fallback is 1, so the check fails if the click stored nothing; the 0 has to come from the
  // store.
  EXPECT_EQ(store().getInt("PRIVACYPPSKEY", 1), 0);
  EXPECT_TRUE(runUntilScene("Loader"));
}

TEST_F(ConsentGate, OnceAcceptedLaterStartsPassStraightToTheLoaderUntilTheKeyIsSetAgain) {
  store().setInt("PRIVACYPPSKEY", 0);
  startGame();
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(musicPlaying());
  EXPECT_TRUE(runUntilScene("Loader"));
  eng::GameObject* root = BaseController::dontDestroyInstance.get();

  // The settings dialog's privacy entry: the key goes back to 1 and the scene reloads.
  PrefManager::setPrivacyPolicyKey();
  SceneAnimCoverManager::Instance->loadScene("PrivacyPolicy");
  ASSERT_TRUE(runUntilScene("PrivacyPolicy"));
  // The panel is decided in the scene's start step, which needs one frame after the scene becomes
  // active.
  frames(1);
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(BaseController::dontDestroyInstance.get(), root) << "no second persistent root";
  seconds(2);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "PrivacyPolicy");
}

TEST_F(ConsentGate, EveryTapOnViewOpensThePolicyOnce) {
  startGame();
  button("View")->click();
  button("View")->click();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://douse.example/privacy",
                                              "https://douse.example/privacy"}));
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "PrivacyPolicy");
}

TEST_F(ConsentGate, AnEmptyAddressInTheSceneFallsBackToTheBuildSetting) {
  Settings::set("privacyUrl", "http://policy.example/p");
  // Replaces the scene written by the constructor, so it has to come before startGame.
  writeConsentScene("");
  startGame();
  button("View")->click();
  Settings::reload();
  EXPECT_EQ(opened, (std::vector<std::string>{"http://policy.example/p"}));
}

TEST_F(ConsentGate, OnlyWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool web;
  } cases[] = {
      {"https://douse.example/privacy", true},
      {"HTTP://douse.example", true},
      {"http://douse.example/p?a=1&b=2#x", true},
      {"", false},
      {"douse.example/privacy", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://douse.example", false},
      {"https://", false},
      {"https:///path", false},
      {"https://douse.example/a b", false},
      {"https://douse.example/\n--x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::isWebAddress(c.url), c.web) << c.url;

  writeConsentScene("file:///etc/passwd");
  startGame();
  // Capturing starts after the scene is up, so the refusal looked for below comes from the click.
  eng::LogCapture logs;
  button("View")->click();
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(logs.contains("privacy policy address refused", eng::LogLevel::Error)) << logs.all();
}

}  // namespace
}  // namespace douse
