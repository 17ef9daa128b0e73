// The house ads as the game ships them: the rewarded clip, the interstitial, the banner and
// the alert, over the real templates under Ads/.

#include "ads/house_ad_platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "config/settings.h"
#include "level/game_fixture.h"
#include "platform/app/options.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "ui/localization_manager.h"

namespace douse {
namespace {

// Runs the real house platform over copies of the shipped folders. Both outcome signals write to
// one vector, so a test sees their order and any repeat.
class HouseAds : public game_testing::GameTest {
 protected:
  HouseAds() {
    for (const char* dir : {"Ads", "UI", "Localization"}) {
      std::filesystem::copy(std::filesystem::path(DOUSE_SOURCE_ASSETS) / dir, assets.dir() / dir,
                            std::filesystem::copy_options::recursive);
    }
    // The reload comes first, so the override lands on freshly read settings. Three seconds keeps
    // the clip short and is the figure behind the waits in the tests below.
    Settings::reload();
    Settings::set("houseAdsVideoSeconds", "3");
    AdPlatform::setForTesting(&house);
    house.rewardedVideoCompleted.connect(
        [this](const std::string&, const std::string&) { outcomes.push_back("completed"); });
    house.rewardedVideoSkipped.connect(
        [this](const std::string&, const std::string&) { outcomes.push_back("skipped"); });
  }
  // This body runs before the members are destroyed, so the platform pointer is cleared while
  // `house` still exists. The reload and the empty flags keep this test's overrides from reaching
  // the next one.
  ~HouseAds() override {
    AdPlatform::setForTesting(nullptr);
    Settings::reload();
    eng::setGameFlags({});
  }
  // Taps through the input system instead of calling the button, so whatever lies in front at that
  // point receives the tap. Press and release get a frame each, so that both are processed.
  void tapObject(eng::GameObject* o) {
    eng::Vec2 p = eng::RectTransform::on(o).worldCenter();
    eng::Input::injectPointerDown(p);
    frames(1);
    eng::Input::injectPointerUp(p);
    frames(1);
  }

  HouseAdPlatform house;
  std::vector<std::string> outcomes;
  eng::LogCapture logs;
};

TEST_F(HouseAds, AClipWatchedToTheEndCompletesOnceInRealTime) {
  // With the time scale at 0 game time stands still, so the clip can only end if its countdown
  // runs on real time.
  eng::Time::setTimeScale(0);  // a dialog holds the game
  ASSERT_TRUE(house.isRewardedVideoReady());
  house.showRewardedVideo();
  eng::GameObject* clip = house.videoShowing();
  ASSERT_NE(clip, nullptr);
  EXPECT_FALSE(house.isRewardedVideoReady()) << "the loaded clip is used up";
  house.loadRewardedVideo();
  EXPECT_TRUE(house.isRewardedVideoReady());
  house.showRewardedVideo();
  EXPECT_EQ(house.videoShowing(), clip) << "one clip at a time";
  // Of the 3 seconds 0.1 is left here, and the label reads "1": it rounds up and does not show 0
  // while the clip runs. The next 0.2 seconds bring the total to 3.1, past the end.
  seconds(2.9);
  EXPECT_TRUE(outcomes.empty());
  EXPECT_EQ(clip->findChild("Safe/Countdown/Seconds")->getComponent<eng::Text>()->text, "1");
  seconds(0.2);
  EXPECT_EQ(outcomes, (std::vector<std::string>{"completed"}));
  EXPECT_EQ(house.videoShowing(), nullptr);
  // Waits on after the end to catch a second completion.
  seconds(1);
  EXPECT_EQ(outcomes.size(), 1u);
  EXPECT_FALSE(logs.contains("", eng::LogLevel::Warning)) << logs.all();
}

TEST_F(HouseAds, ClosingTheClipEarlySkipsIt) {
  house.showRewardedVideo();
  seconds(1);
  tapObject(house.videoShowing()->findChild("Safe/Close"));
  // One second into a clip of three, the outcome is expected as soon as the tap is done; the
  // overlay gets one more frame to disappear.
  EXPECT_EQ(outcomes, (std::vector<std::string>{"skipped"}));
  frames(1);
  EXPECT_EQ(house.videoShowing(), nullptr);
}

TEST_F(HouseAds, TheSettingOrTheFlagLeaveNoVideoReadyAndThePlayerSeesTheAlertInHisLanguage) {
  struct Case {
    bool byFlag;
    const char* language;
    const char* title;
    const char* message;
  };
  const Case cases[] = {
      {false, "English", "Can't load Ad", "Unable to load Ad from the server, Please try again."},
      {true, "German", "Werbung kann nicht geladen werden",
       "Die Werbung konnte nicht vom Server geladen werden. Bitte versuche es erneut."},
      {true, "Japanese", "広告を読み込めません",
       "サーバーから広告を読み込めませんでした。もう一度お試しください。"}};
  for (const auto& [byFlag, language, title, message] : cases) {
    LocalizationManager::Instance().setLanguage(language);
    if (byFlag) {
      // The setting is put back to "true" because the first case left it "false"; this way the
      // flag alone has to hold the video back.
      Settings::set("houseAdsVideoReady", "true");
      eng::setGameFlags({"--no-ad-video"});
    } else {
      Settings::set("houseAdsVideoReady", "false");
    }
    // Loading first makes sure that the missing video is due to the setting or the flag, and not
    // to a clip that was never requested.
    house.loadRewardedVideo();
    EXPECT_FALSE(house.isRewardedVideoReady()) << byFlag;
    AdsManager::ShowRewardVideoAd(MessageManager::Event::ADS_ADD_COINS);
    // The facade calls show even after the alert, so the platform itself must refuse to open a
    // clip when none is ready.
    EXPECT_EQ(house.videoShowing(), nullptr) << byFlag;
    eng::GameObject* alert = house.alertShowing();
    ASSERT_NE(alert, nullptr) << byFlag;
    EXPECT_EQ(alert->findChild("Box/Title")->getComponent<eng::Text>()->text, title);
    EXPECT_EQ(alert->findChild("Box/Message")->getComponent<eng::Text>()->text, message);
    // The alert is dismissed in each round, so the next language is checked on a new alert and not
    // on one left open.
    tapObject(alert->findChild("Box/Ok"));
    frames(1);
    EXPECT_EQ(house.alertShowing(), nullptr) << byFlag;
  }
  EXPECT_TRUE(outcomes.empty());
}

TEST_F(HouseAds, OverlaysCatchTapsAboveDialogsAndSurviveSceneLoads) {
  // A dialog-like canvas in front of the camera with a button over the whole screen.
  eng::GameObject* ui = eng::GameObject::create("Dialog");
  auto* canvas = ui->addComponent<eng::Canvas>();
  canvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
  canvas->sortingOrder = 500;
  eng::GameObject* under = eng::GameObject::create("Under", ui);
  eng::RectTransform::on(under).stretch();
  under->addComponent<eng::Image>();
  int pressed = 0;
  under->addComponent<eng::Button>()->addListener([&] { ++pressed; });
  frames(1);
  // Proves first that the button does react to a tap at this spot. Without it, the unchanged count
  // further down could just mean that the button never worked.
  tapObject(under);
  ASSERT_EQ(pressed, 1);

  house.showRewardedVideo();
  frames(1);
  std::vector<eng::Canvas*> order = eng::EventSystem::get().canvasesFrontToBack();
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front()->gameObject(), house.videoShowing()) << "in front of every dialog";
  tapObject(under);
  EXPECT_EQ(pressed, 1) << "the clip catches the tap";

  emptyScene("Next");
  enter("Next");
  ASSERT_NE(house.videoShowing(), nullptr) << "kept across the scene load";
  // The clip is not restarted after the scene load: 3.1 seconds are enough to finish it, and it
  // still reports to the same platform.
  seconds(3.1);
  EXPECT_EQ(outcomes, (std::vector<std::string>{"completed"}));
}

TEST_F(HouseAds, TheInterstitialClosesOnlyAfterAMoment) {
  house.showInterstitial();
  EXPECT_EQ(house.interstitialShowing(), nullptr) << "nothing loaded yet";
  house.loadInterstitial();
  ASSERT_TRUE(house.isInterstitialReady());
  house.showInterstitial();
  eng::GameObject* card = house.interstitialShowing();
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(house.isInterstitialReady());
  frames(1);
  EXPECT_FALSE(card->findChild("Card/Close")->activeSelf());
  // Calls the handler directly, past the hidden button: the delay has to be enforced in onClose()
  // too, not just by hiding Close.
  card->getComponent<HouseAdInterstitial>()->onClose();
  frames(1);
  EXPECT_NE(house.interstitialShowing(), nullptr) << "too early to close";
  // After this wait Close has taken the place of Wait, and the same card can be closed by a tap.
  seconds(2);
  ASSERT_TRUE(card->findChild("Card/Close")->activeSelf());
  EXPECT_FALSE(card->findChild("Card/Wait")->activeSelf());
  tapObject(card->findChild("Card/Close"));
  frames(1);
  EXPECT_EQ(house.interstitialShowing(), nullptr);
}

TEST_F(HouseAds, TheBannerShowsAtTheBottomAndHides) {
  // Reserves 68 pixels at the bottom of the screen. The strip's lower edge must then lie from 68
  // up to below 200, so it clears the inset but stays near the bottom.
  eng::Screen::setSafeInsets(0, 0, 0, 68);
  house.showBanner();
  frames(1);
  eng::GameObject* banner = house.bannerShowing();
  ASSERT_NE(banner, nullptr);
  eng::Rect strip = eng::RectTransform::on(banner->findChild("Safe/Strip")).worldRect();
  EXPECT_GE(strip.y, 68) << "above the home bar";
  EXPECT_LT(strip.y, 200);
  house.hideBanner();
  // Null right after hiding, without a frame in between, although the object is kept: the next
  // showBanner() returns the same pointer.
  EXPECT_EQ(house.bannerShowing(), nullptr);
  house.showBanner();
  EXPECT_EQ(house.bannerShowing(), banner) << "the same strip comes back";
  // The insets are set through a static call, not on this fixture, so they are put back to zero
  // for the tests that follow.
  eng::Screen::setSafeInsets(0, 0, 0, 0);
}

}  // namespace
}  // namespace douse
