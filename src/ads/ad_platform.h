#pragma once
// What the game needs of an ad platform. Desktop has no ad network: the house-ad platform
// (house_ad_platform.h) plays in-game clips instead. Notifications arrive on the main thread.

#include <string>

#include "platform/base/signal.h"

namespace douse {

class AdPlatform {
 public:
  virtual ~AdPlatform() = default;
  virtual bool isRewardedVideoReady() = 0;
  virtual void showRewardedVideo() = 0;
  virtual void loadRewardedVideo() = 0;
  virtual bool isInterstitialReady() = 0;
  virtual void loadInterstitial() = 0;
  virtual void showInterstitial() = 0;
  virtual void showBanner() = 0;  // at the bottom of the screen
  virtual void hideBanner() = 0;
  virtual bool isInitialized() = 0;
  virtual void initialize() = 0;
  /// A modal message with one dismiss button.
  virtual void showNativeAlert(const std::string& title, const std::string& message) = 0;

  /// Raised once per rewarded video watched to the end / closed early (network, placement).
  eng::Signal<const std::string&, const std::string&> rewardedVideoCompleted;
  eng::Signal<const std::string&, const std::string&> rewardedVideoSkipped;

  /// The platform the game uses (the house-ad platform unless a test sets another).
  static AdPlatform& get();
  static void setForTesting(AdPlatform* platform);
};

}  // namespace douse
