// The consent gate: shown on a fresh install, passed once accepted, shown again after the
// settings dialog sets the key; the policy opens only for web addresses, else the page
// shipped with the game, which the game shows itself when no browser opens.

#include "level/privacy_policy_manager.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/pref_manager.h"
#include "game/game.h"
#include "level/game_fixture.h"
#include "level/policy_page.h"
#include "platform/app/web_page.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_test_files.h"
#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace douse {
namespace {

class ConsentGate : public game_testing::GameTest {
 protected:
  ConsentGate() {
    shippedRoot();
    eng::Audio::setSilent(true);
    // A real, if tiny, music file, so that musicPlaying() has something to report.
    assets.write("Audio/bg_gameplay.wav", audio_test::sineWav(800));
    writeConsentScene("https://douse.example/privacy");
    emptyScene("Loader");
    // The opener captures this fixture, so it must not outlive it; the destructor takes it out
    // again.
    eng::setWebPageOpenerForTesting([this](const std::string& url) {
      opened.push_back(url);
      return browserOpens;
    });
  }
  ~ConsentGate() override { eng::setWebPageOpenerForTesting(nullptr); }

  // Writes the scene file, so a call has an effect only before the scene is entered. The address
  // is pasted into the JSON as it is and must not contain quotes or backslashes. Panel and page
  // both start inactive: when a test sees one of them shown, the code under test has switched it
  // on.
  void writeConsentScene(const std::string& url) const {
    assets.write("Scenes/PrivacyPolicy.json", R"({"objects": [
      {"name": "Gate", "components": {"PrivacyPolicyManager": {
        "DontDestroy": "Templates/PersistentRoot", "PrivacyPolicy": "Canvas/Panel",
        "acceptPrivacy": "Canvas/Panel/Accept", "viewPrivacyPolicy": "Canvas/Panel/View",
        "PrivacyURL": ")" + url + R"(", "policyPage": "Canvas/Policy",
        "policyText": "Canvas/Policy/Page", "closePolicy": "Canvas/Policy/Close"}}},
      {"name": "Canvas", "components": {"Canvas": {}}, "children": [
        {"name": "Panel", "active": false, "children": [
          {"name": "Accept", "components": {"RectTransform": {}, "Image": {}, "Button": {}}},
          {"name": "View", "components": {"RectTransform": {}, "Image": {}, "Button": {}}}]},
        {"name": "Policy", "active": false, "children": [
          {"name": "Page", "components": {"RectTransform": {}, "Text": {}}},
          {"name": "Close", "components": {"RectTransform": {}, "Image": {}, "Button": {}}}]}]}]})");
  }
  // A start of the game: the consent scene, then a second for its start step.
  void startGame() {
    enter("PrivacyPolicy");
    frames(1);
  }
  bool musicPlaying() { return engine.service<eng::Audio>().musicState().playing; }
  // Looks at the object's own active flag and not at its parents. A path that finds nothing counts
  // as not shown.
  static bool shown(const char* path) {
    eng::GameObject* p = eng::SceneManager::activeScene().find(path);
    return p && p->activeSelf();
  }
  bool panelShown() const { return shown("Canvas/Panel"); }
  // The parent path must end in a slash, as the name is appended directly, and the button must
  // exist in the active scene.
  eng::Button* button(const char* name, const char* parent = "Canvas/Panel/") const {
    return eng::SceneManager::activeScene()
        .find(std::string(parent) + name)
        ->getComponent<eng::Button>();
  }
  static std::string pageShown() {
    return eng::SceneManager::activeScene()
        .find("Canvas/Policy/Page")
        ->getComponent<eng::Text>()
        ->text;
  }

  // Addresses in the order they were tried, including those for which the browser then failed to
  // open.
  std::vector<std::string> opened;
  bool browserOpens = true;
};

TEST_F(ConsentGate, FreshInstallShowsThePanelAndWaitsForAccept) {
  startGame();
  EXPECT_TRUE(panelShown());
  EXPECT_FALSE(musicPlaying()) << "quiet while the panel asks";
  // Time alone must not carry the player past the panel.
  seconds(2);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "PrivacyPolicy");

  button("Accept")->click();
  // The fallback of 1 differs from the expected 0, so a key that was never written fails the
  // check.
  EXPECT_EQ(store().getInt("PRIVACYPPSKEY", 1), 0);
  EXPECT_TRUE(runUntilScene("Loader"));
}

TEST_F(ConsentGate, OnceAcceptedLaterStartsPassStraightToTheLoaderUntilTheKeyIsSetAgain) {
  // 0 stands for accepted, the value that the Accept button leaves behind; 1 asks again.
  store().setInt("PRIVACYPPSKEY", 0);
  startGame();
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(musicPlaying());
  EXPECT_TRUE(runUntilScene("Loader"));
  // Remembered to show after the reload that the same root is still in use, although the scene
  // names a persistent root each time it is loaded.
  eng::GameObject* root = BaseController::dontDestroyInstance.get();

  // The settings dialog's privacy entry: the key goes back to 1 and the scene reloads.
  PrefManager::setPrivacyPolicyKey();
  // The change goes through the cover manager and is not immediate, hence the wait for the scene,
  // and then one more frame for its start step.
  SceneAnimCoverManager::Instance->loadScene("PrivacyPolicy");
  ASSERT_TRUE(runUntilScene("PrivacyPolicy"));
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
  // Two taps give exactly two entries: the first does not block the second, and neither opens the
  // address twice.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://douse.example/privacy",
                                              "https://douse.example/privacy"}));
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "PrivacyPolicy");
}

TEST_F(ConsentGate, AnEmptyAddressInTheSceneFallsBackToTheBuildSetting) {
  Settings::set("privacyUrl", "http://policy.example/p");
  // Replaces the scene written by the constructor, whose own address would otherwise be used in
  // place of the setting.
  writeConsentScene("");
  startGame();
  button("View")->click();
  // Settings are shared by the whole process, so the changed value is dropped as soon as the click
  // has used it.
  Settings::reload();
  EXPECT_EQ(opened, (std::vector<std::string>{"http://policy.example/p"}));
}

TEST_F(ConsentGate, WithoutAnAddressTheShippedPageOpensAndIsShownInTheGameWhenNoBrowserDoes) {
  shipped("Privacy/privacy.html");
  Settings::set("privacyUrl", "");
  // With both the scene's address and the setting empty, only the shipped page is left.
  writeConsentScene("");
  startGame();
  browserOpens = false;
  eng::LogCapture logs;
  button("View")->click();
  // Comes before the ASSERT lines, which may leave the test early and would then pass the changed
  // setting on to later tests.
  Settings::reload();
  // The browser is tried first even for the shipped file; the page in the game appears only
  // because that attempt failed.
  EXPECT_EQ(opened, (std::vector<std::string>{eng::fileAddress(shippedPolicyPage())}));
  ASSERT_TRUE(shown("Canvas/Policy")) << logs.all();
  EXPECT_TRUE(logs.contains("no web browser could be opened")) << logs.all();
  // The line break after the title shows that the heading became a line of its own, and the next
  // check that no tags are left in the text.
  EXPECT_NE(pageShown().find("Douse privacy policy\n"), std::string::npos) << pageShown();
  EXPECT_EQ(pageShown().find('<'), std::string::npos) << pageShown();
  EXPECT_FALSE(logs.contains("", eng::LogLevel::Error)) << logs.all();

  eng::Input::injectBack();
  // The injected key is handled in the next frame, unlike click(), which acts at once.
  frames(1);
  EXPECT_FALSE(shown("Canvas/Policy")) << "the back key closes the page";
  EXPECT_TRUE(panelShown()) << "and the consent panel is still there";
  button("View")->click();
  ASSERT_TRUE(shown("Canvas/Policy"));
  button("Close", "Canvas/Policy/")->click();
  EXPECT_FALSE(shown("Canvas/Policy"));
}

TEST_F(ConsentGate, AMissingShippedPageIsOneClearErrorAndNoEmptyPage) {
  // As in the test before, but the page itself is not put among the assets, so the last fallback
  // has nothing to show.
  Settings::set("privacyUrl", "");
  writeConsentScene("");
  startGame();
  browserOpens = false;
  eng::LogCapture logs;
  button("View")->click();
  Settings::reload();
  EXPECT_FALSE(shown("Canvas/Policy"));
  EXPECT_TRUE(logs.contains("privacy.html", eng::LogLevel::Error)) << logs.all();
}

// The shipped consent scene: the page the game shows itself fits its panel whole, at a
// readable size.
TEST_F(ConsentGate, TheShippedPageFitsTheShippedPanel) {
  const std::filesystem::path source(DOUSE_SOURCE_ASSETS);
  for (const char* dir : {"UI", "Menus", "Privacy", "Localization"}) {
    for (const auto& f : std::filesystem::recursive_directory_iterator(source / dir))
      if (f.is_regular_file()) shipped(f.path().lexically_relative(source).string());
  }
  // Takes the place of the small scene from the constructor, which is why the paths below run
  // through SafeArea.
  shipped("Scenes/PrivacyPolicy.json");
  Settings::set("privacyUrl", "");
  // Qualified because the fixture has a startGame() of its own, called on the next line to enter
  // the scene.
  douse::startGame();  // the sorting layers
  startGame();
  browserOpens = false;
  eng::Scene& scene = eng::SceneManager::activeScene();
  scene.find("Canvas/SafeArea/Consent/Panel/View")->getComponent<eng::Button>()->click();
  Settings::reload();
  ASSERT_TRUE(scene.find("Canvas/SafeArea/Policy")->activeSelf());
  eng::Text* page = scene.find("Canvas/SafeArea/Policy/Panel/Page")->getComponent<eng::Text>();
  // Makes sure the text has arrived before it is measured, since an empty page would fit any
  // panel.
  ASSERT_NE(page->text.find("Questions"), std::string::npos) << page->text;
  const eng::TextLayout& l = page->layout(1);
  EXPECT_FALSE(l.truncated) << "the page is cut at the panel's bottom";
  // The text must not get its fit by shrinking too far: 24 is the smallest size accepted here.
  EXPECT_GE(page->shownFontSize(1), 24.0f);
}

// The cases fix the rules of the conversion: the title in the head is dropped, line breaks in the
// source become single spaces, list items get a bullet, tags count in either case, and an h2 has a
// blank line before it. Unknown references stay as written, and a tag cut off at the end
// disappears together with the space before it.
TEST(PolicyPage, HtmlBecomesReadableLines) {
  const struct {
    const char* html;
    const char* text;
  } cases[] = {
      {"<html><head><title>T</title></head><body><h1>Head</h1><p>One\n  two</p></body></html>",
       "Head\nOne two"},
      {"<p>a &amp; b &lt;c&gt; &quot;d&quot; it&#39;s</p>", "a & b <c> \"d\" it's"},
      {"<ul><li>first</li>\n<li>second <b>bold</b></li></ul>", "\u2022 first\n\u2022 second bold"},
      {"<P CLASS=x>Upper</P><BR>next", "Upper\nnext"},
      {"<h1>Title</h1><p>Intro</p><h2>Part</h2><p>Text</p>", "Title\nIntro\n\nPart\nText"},
      {"text with &unknown; reference", "text with &unknown; reference"},
      {"cut <p", "cut"},
  };
  for (const auto& c : cases) EXPECT_EQ(pageText(c.html), c.text) << c.html;
}

TEST(PolicyPage, TheShippedPageReadsAsTextWithItsSections) {
  std::string text = pageText(
      eng::readTextFile(std::filesystem::path(DOUSE_SOURCE_ASSETS) / "Privacy" / "privacy.html"));
  // A search backwards from position 0 can match only at the very start, so this tests that the
  // text begins with the title.
  EXPECT_EQ(text.rfind("Douse privacy policy\n", 0), 0u) << text;
  EXPECT_NE(text.find("~/.local/share/douse"), std::string::npos) << text;
  EXPECT_EQ(text.find_first_of("<>"), std::string::npos) << text;
  // Indentation and line breaks of the HTML source must not survive as runs of spaces.
  EXPECT_EQ(text.find("  "), std::string::npos) << text;
}

TEST_F(ConsentGate, OnlyWebAddressesAreOpened) {
  // An address needs the http or https scheme, in either case, and a host right after the slashes.
  // Blanks and line breaks are refused wherever they stand, as are other schemes and addresses
  // without one.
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
  eng::LogCapture logs;
  button("View")->click();
  // A refused address never reaches the opener, and the shipped page is not tried in its place:
  // the tap ends with the logged error.
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(logs.contains("privacy policy address refused", eng::LogLevel::Error)) << logs.all();
}

}  // namespace
}  // namespace douse
