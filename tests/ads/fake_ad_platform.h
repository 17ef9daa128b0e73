#pragma once
// An ad platform for tests: answers readiness from a script, records every call, and
// raises the completed and skipped notifications on demand.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_platform.h"

namespace ads_testing {

class FakeAdPlatform : public douse::AdPlatform {
 public:
  FakeAdPlatform() { setForTesting(this); }
  ~FakeAdPlatform() override { setForTesting(nullptr); }

  /// Answers of isRewardedVideoReady, in order; `videoReady` once they run out.
  std::deque<bool> readyAnswers;
  bool videoReady = true;
  bool interstitialReady = false;
  std::vector<std::string> calls;
  std::vector<std::pair<std::string, std::string>> alerts;

  bool isRewardedVideoReady() override {
    calls.push_back("isReady");
    if (readyAnswers.empty()) return videoReady;
    bool r = readyAnswers.front();
    readyAnswers.pop_front();
    return r;
  }
  void showRewardedVideo() override { calls.push_back("show"); }
  void loadRewardedVideo() override { calls.push_back("load"); }
  bool isInterstitialReady() override { return interstitialReady; }
  void loadInterstitial() override { calls.push_back("loadInterstitial"); }
  void showInterstitial() override { calls.push_back("showInterstitial"); }
  void showBanner() override { calls.push_back("showBanner"); }
  void hideBanner() override { calls.push_back("hideBanner"); }
  bool isInitialized() override { return true; }
  void initialize() override {}
  void showNativeAlert(const std::string& title, const std::string& message) override {
    calls.push_back("alert");
    alerts.emplace_back(title, message);
  }

  void complete() { rewardedVideoCompleted("fake", "DefaultRewardedVideo"); }
  void skip() { rewardedVideoSkipped("fake", "DefaultRewardedVideo"); }
};

}  // namespace ads_testing
