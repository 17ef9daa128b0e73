/*
 * Turns a request for a rewarded video into the publishing of one event. ShowRewardVideoAd stores
 * the event and starts a clip; the platform's completed signal then publishes what is stored and
 * resets it to EMPTY, while the skipped signal just resets it. The pending event lives in the
 * session, not in the component, so the static functions and the listeners share it. The component
 * must exist before a clip ends, since its awake connects the two listeners.
 */
#include "ads/ads_manager.h"

#include "core/engine_slot.h"
#include "core/session.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_builder.h"
#include "ui/localization_manager.h"

namespace douse {

MessageManager::Event& AdsManager::adCallType() {
  return Session::get().adCallType;
}

ENG_COMPONENT(AdsManager, "AdsManager");

namespace {
eng::Ref<AdsManager>& slot() {
  return engineSlot<AdsManager, eng::Ref<AdsManager>>();
}
}  // namespace

AdsManager& AdsManager::Instance() {
  if (AdsManager* m = slot().get()) return *m;
  // A new facade starts with no request pending, so an event left in the session cannot be
  // published by it.
  adCallType() = MessageManager::Event::EMPTY;
  eng::GameObject* o = eng::GameObject::create("AdsManager");
  eng::SceneManager::dontDestroyOnLoad(o);
  AdsManager* m = o->addComponent<AdsManager>();
  slot() = m;
  return *m;
}

void AdsManager::awake() {
  platform_ = &AdPlatform::get();
  completed_ = platform_->rewardedVideoCompleted.connect(
      this,
      [this](const std::string& n, const std::string& p) { RewardAdCompletedListener(n, p); });
  skipped_ = platform_->rewardedVideoSkipped.connect(
      this, [this](const std::string& n, const std::string& p) { RewardAdSkippedListener(n, p); });
}

void AdsManager::onDestroy() {
  // Only while the platform listened to is still the one in use (tests swap it).
  if (platform_ && platform_ == &AdPlatform::get()) {
    platform_->rewardedVideoCompleted.disconnect(completed_);
    platform_->rewardedVideoSkipped.disconnect(skipped_);
  }
  if (slot().get() == this) slot() = nullptr;
}

void AdsManager::ShowRewardVideoAd(MessageManager::Event type) {
  Instance();  // listening before anything can complete
  adCallType() = type;
  AdPlatform& ads = AdPlatform::get();
  if (ads.isRewardedVideoReady()) {
    ads.showRewardedVideo();
    // Loading right after showing readies the next video while this one plays: on the house
    // platform the show has just used up the loaded flag.
    ads.loadRewardedVideo();
    return;
  }
  if (ads.isRewardedVideoReady()) return;
  ads.loadRewardedVideo();
  const LocalizationManager& l10n = LocalizationManager::Instance();
  ads.showNativeAlert(l10n.getLocalizeString("ad_load_fail_title"),
                      l10n.getLocalizeString("ad_load_fail_message"));
  ads.showRewardedVideo();  // shows nothing while none is loaded
}

void AdsManager::ShowInterstitialAd() {
  AdPlatform& ads = AdPlatform::get();
  // The house platform loads at once, so there the show below finds the card ready within the same
  // call.
  if (!ads.isInterstitialReady()) ads.loadInterstitial();
  ads.showInterstitial();
}

void AdsManager::RewardAdCompletedListener(const std::string&, const std::string&) {
  // The listeners run inside the publish, before the reset.
  MessageManager::instance().Publish(adCallType());
  adCallType() = MessageManager::Event::EMPTY;
}

void AdsManager::RewardAdSkippedListener(const std::string&, const std::string&) {
  adCallType() = MessageManager::Event::EMPTY;
}

}  // namespace douse
