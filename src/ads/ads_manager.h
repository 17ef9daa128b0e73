#pragma once
// The one place through which the game asks for a rewarded video and learns that it was
// watched: the reward event named in the request is published when the video completes.

#include "core/message_manager.h"
#include "platform/scene/component.h"

namespace douse {

class AdsManager : public eng::Component {
 public:
  static inline MessageManager::Event adCallType = MessageManager::Event::EMPTY;
  /// The facade, made with its persistent object "AdsManager" on first use.
  static AdsManager& Instance();

  static void ShowRewardVideoAd(MessageManager::Event type);
  static void ShowInterstitialAd();
  void RewardAdCompletedListener(const std::string& network, const std::string& placement);
  void RewardAdSkippedListener(const std::string& network, const std::string& placement);

  void awake() override;
  void onDestroy() override;

 private:
  int completed_ = 0, skipped_ = 0;
};

}  // namespace douse
