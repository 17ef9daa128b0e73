// The ad facade: which reward event a watched video publishes, and the free-coin shop.

#include "ads/ads_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/dialog_shop.h"
#include "ads/fake_ad_platform.h"
#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "level/game_fixture.h"
#include "platform/scene/scene_manager.h"
#include "ui/localization_manager.h"

namespace douse {

namespace {

using Event = MessageManager::Event;

// Searches the enum's name list backwards, from value to name; a value without an entry gives "?".
const char* name(Event e) {
  for (const auto& [n, v] : eng::EnumNames<Event>::list())
    if (v == e) return n;
  return "?";
}

// Installs the fake platform and gives each event except STARS_UPDATE its own listener. All
// listeners append to `heard`, so comparing the whole vector checks the order and count of
// publishes and also that no other watched event was raised.
class AdsFacade : public game_testing::GameTest {
 protected:
  AdsFacade() {
    shipped("Localization/Text/English.txt");  // the alert's texts
    LocalizationManager::setDeviceLanguageForTesting("English");
    for (int e = 0; e < MessageManager::EventLength; ++e) {
      auto ev = static_cast<Event>(e);
      if (ev == Event::STARS_UPDATE) continue;
      eng::GameObject* o = eng::GameObject::create(name(ev));
      eng::SceneManager::dontDestroyOnLoad(o);  // they hear across scene loads, as the facade does
      o->addComponent<Listener>()->bind(ev, &heard);
    }
  }
  // One listener per event, so that a publish is known by the event it reached.
  class Listener : public eng::Component {
   public:
    // `out` is kept as a bare pointer, so the vector has to outlive every publish that can reach
    // this listener. The event is stored before subscribing because onEvent() needs it to name
    // what it heard.
    void bind(Event e, std::vector<std::string>* out) {
      event_ = e;
      out_ = out;
      MessageManager::instance().Subscribe(e, funsig<>(this, &Listener::onEvent));
    }
    void onEvent() { out_->push_back(name(event_)); }
    void onDestroy() override {
      // Names the same event, object and method as bind(), so that no subscription is left
      // pointing at a destroyed component.
      MessageManager::instance().Unsubscribe(event_, funsig<>(this, &Listener::onEvent));
    }

   private:
    Event event_ = Event::EMPTY;
    std::vector<std::string>* out_ = nullptr;
  };

  ads_testing::FakeAdPlatform ads;
  std::vector<std::string> heard;
};

using Names = std::vector<std::string>;

TEST_F(AdsFacade, AWatchedVideoPublishesTheRequestedEventOnce) {
  AdsManager::ShowRewardVideoAd(Event::ADS_ADD_COINS);
  // The next video is loaded right after the show, while the request is still pending; the reward
  // waits for complete().
  EXPECT_EQ(ads.calls, (Names{"isReady", "show", "load"}));
  EXPECT_EQ(AdsManager::adCallType(), Event::ADS_ADD_COINS);
  ads.complete();
  EXPECT_EQ(heard, (Names{"ADS_ADD_COINS"}));
  EXPECT_EQ(AdsManager::adCallType(), Event::EMPTY);
  ads.complete();
  EXPECT_EQ(heard, (Names{"ADS_ADD_COINS", "EMPTY"}))
      << "nothing is pending: only EMPTY, which grants nothing";
}

TEST_F(AdsFacade, ALaterRequestReplacesThePendingOne) {
  AdsManager::ShowRewardVideoAd(Event::ADS_DAILY_REWARD);
  AdsManager::ShowRewardVideoAd(Event::ADS_HINT);
  // One request is held, not a queue: ADS_HINT has overwritten ADS_DAILY_REWARD, so this one
  // completion publishes a single name.
  ads.complete();
  EXPECT_EQ(heard, (Names{"ADS_HINT"}));
}

TEST_F(AdsFacade, ASkippedVideoPublishesNothingAndClearsTheRequest) {
  AdsManager::ShowRewardVideoAd(Event::ADS_LOTTERY);
  ads.skip();
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(AdsManager::adCallType(), Event::EMPTY);
  // Completing after the skip shows that the request is really gone: EMPTY is published where
  // ADS_LOTTERY would have been.
  ads.complete();
  EXPECT_EQ(heard, (Names{"EMPTY"}));
}

TEST_F(AdsFacade, WithNoVideoReadyThePlayerIsToldAndTheRequestStaysPending) {
  ads.videoReady = false;
  AdsManager::ShowRewardVideoAd(Event::ADS_UNLOCK_SECTION);
  // The order matters: readiness is asked twice before the player is told, and the platform's show
  // is still called after the alert. A platform therefore has to cope with a show while it has no
  // video.
  EXPECT_EQ(ads.calls, (Names{"isReady", "isReady", "load", "alert", "show"}));
  ASSERT_EQ(ads.alerts.size(), 1u);
  EXPECT_EQ(ads.alerts[0].first, "Can't load Ad");
  EXPECT_EQ(ads.alerts[0].second, "Unable to load Ad from the server, Please try again.");
  EXPECT_EQ(AdsManager::adCallType(), Event::ADS_UNLOCK_SECTION);
  ads.complete();  // a video that completes later still pays
  EXPECT_EQ(heard, (Names{"ADS_UNLOCK_SECTION"}));
}

TEST_F(AdsFacade, AVideoReadyOnTheSecondAskShowsNothingAndNoAlert) {
  // The scripted answers fail the first ask and pass the second. That skips the load and the
  // alert, and no show follows either, yet the request stays pending.
  ads.readyAnswers = {false, true};
  AdsManager::ShowRewardVideoAd(Event::ADS_COLLECT_STARS);
  EXPECT_EQ(ads.calls, (Names{"isReady", "isReady"}));
  EXPECT_EQ(AdsManager::adCallType(), Event::ADS_COLLECT_STARS);
}

TEST_F(AdsFacade, AnInterstitialIsLoadedFirstWhenNoneIsReady) {
  AdsManager::ShowInterstitialAd();
  ads.interstitialReady = true;
  AdsManager::ShowInterstitialAd();
  // The first call, with nothing ready, accounts for the load and one show; the second adds only a
  // show. The fake does not record isInterstitialReady(), so those questions are absent from the
  // list.
  EXPECT_EQ(ads.calls, (Names{"loadInterstitial", "showInterstitial", "showInterstitial"}));
}

TEST_F(AdsFacade, TheFacadeObjectIsMadeOnceAndOutlivesSceneLoads) {
  AdsManager* first = &AdsManager::Instance();
  EXPECT_EQ(first->gameObject()->name(), "AdsManager");
  // The same address after the load shows that the object survived; the completed video below
  // shows that its connection to the platform did too.
  emptyScene("Next");
  enter("Next");
  EXPECT_EQ(&AdsManager::Instance(), first);
  AdsManager::ShowRewardVideoAd(Event::ADS_ADD_COINS);
  ads.complete();
  EXPECT_EQ(heard, (Names{"ADS_ADD_COINS"})) << "still listening to the platform";
}

TEST_F(AdsFacade, TheShopAddsFourHundredCoinsPerWatchedVideoWhileItExists) {
  eng::GameObject* o = eng::GameObject::create("Shop");
  o->addComponent<DialogShop>();
  AdsManager::ShowRewardVideoAd(Event::ADS_ADD_COINS);
  ads.complete();
  // The balance starts at 0 here, so 400 is exactly one reward and 800 below is two.
  EXPECT_EQ(PrefManager::getCoin(), 400);
  AdsManager::ShowRewardVideoAd(Event::ADS_ADD_COINS);
  ads.complete();
  EXPECT_EQ(PrefManager::getCoin(), 800) << "the shop stays open for more";
  AdsManager::ShowRewardVideoAd(Event::ADS_HINT);
  ads.complete();
  EXPECT_EQ(PrefManager::getCoin(), 800) << "another reward is not the shop's";
  eng::GameObject::destroy(o);
  // A frame runs between the destroy and the next reward, so that the reward is published when the
  // shop is gone.
  frames(1);
  AdsManager::ShowRewardVideoAd(Event::ADS_ADD_COINS);
  ads.complete();
  EXPECT_EQ(PrefManager::getCoin(), 800) << "gone with the shop";
}

}  // namespace
}  // namespace douse
