#pragma once
// The one place through which the game asks for a rewarded video and learns that it was
// watched: the reward event named in the request is published when the video completes; a
// skipped video publishes nothing. The facade knows nothing of the rewards themselves.
//
// Scene files name the events by their enumerator names ("ADS_ADD_COINS").

#include <string>

#include "ads/ad_platform.h"
#include "core/message_manager.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"

namespace douse {

class AdsManager : public eng::Component {
 public:
  /// The reward event of the pending request; EMPTY when none is pending.
  static MessageManager::Event& adCallType();
  /// The facade, made with its persistent object "AdsManager" on first use.
  static AdsManager& Instance();

  /// Asks for a rewarded video whose completion publishes `type` (replacing any request
  /// still pending). With none ready the player is told so in an alert.
  static void ShowRewardVideoAd(MessageManager::Event type);
  /// Shows an interstitial now, loading one first if none is ready.
  static void ShowInterstitialAd();
  void RewardAdCompletedListener(const std::string& network, const std::string& placement);
  void RewardAdSkippedListener(const std::string& network, const std::string& placement);

  void awake() override;
  void onDestroy() override;

 private:
  AdPlatform* platform_ = nullptr;  // the one listened to
  int completed_ = 0, skipped_ = 0;
};

}  // namespace douse

ENG_ENUM_NAMES(douse::MessageManager::Event,
               {"STARS_UPDATE", douse::MessageManager::Event::STARS_UPDATE},
               {"COIN_UPDATE", douse::MessageManager::Event::COIN_UPDATE},
               {"HINT_UPDATE", douse::MessageManager::Event::HINT_UPDATE},
               {"MAN_CHANGE", douse::MessageManager::Event::MAN_CHANGE},
               {"NEW_LEVEL_PASSED", douse::MessageManager::Event::NEW_LEVEL_PASSED},
               {"MAN_PROMOTE_COIN_UNLOCK", douse::MessageManager::Event::MAN_PROMOTE_COIN_UNLOCK},
               {"ADS_COINS_TRIPPLE_LOTTERY",
                douse::MessageManager::Event::ADS_COINS_TRIPPLE_LOTTERY},
               {"ADS_DAILY_REWARD", douse::MessageManager::Event::ADS_DAILY_REWARD},
               {"ADS_CHARACTOR_ITEM_VIDEO", douse::MessageManager::Event::ADS_CHARACTOR_ITEM_VIDEO},
               {"ADS_LOTTERY", douse::MessageManager::Event::ADS_LOTTERY},
               {"ADS_HINT", douse::MessageManager::Event::ADS_HINT},
               {"ADS_ADD_COINS", douse::MessageManager::Event::ADS_ADD_COINS},
               {"ADS_COLLECT_STARS", douse::MessageManager::Event::ADS_COLLECT_STARS},
               {"ADS_UNLOCK_SECTION", douse::MessageManager::Event::ADS_UNLOCK_SECTION},
               {"EMPTY", douse::MessageManager::Event::EMPTY});
