#pragma once
// The daily reward (dialog kind dailyReward): a cycle of 16 reward days, one claim per 24
// hours. Coin days pay plainly or tripled for a rewarded video; lottery days open the wheel
// with a free spin; skin days give a daily skin. The cycle position and the hour of the last
// claim live in "DailyRewardClaimCount" and "LastDailyRewardClaim". A claim ticks the day off
// and, on a coin day, sends coins flying from it to the coin display.

#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/scene/template_ref.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/dialog.h"

namespace douse {

class DialogDailyReward : public Dialog {
 public:
  // Reward kinds, also the index of a day's template in `templates`.
  static constexpr int COIN_ADD = 0;
  static constexpr int HINT_ADD = 1;
  static constexpr int MAN = 2;
  static constexpr int LOTTERY = 3;
  static constexpr int kDays = 16;
  static constexpr float kCloseDelay = 0.8f;  // real seconds after a coin claim

  eng::Ref<eng::GameObject> btn1;  // plain claim and video (coin days)
  eng::Ref<eng::GameObject> btn2;  // the single claim (lottery and skin days)
  eng::Ref<eng::Button> claim1, claim2;
  eng::Ref<eng::Button> video;  // requests ADS_DAILY_REWARD
  eng::Ref<eng::GameObject> group;
  std::vector<eng::TemplateRef> templates;  // day entries by reward kind
  std::vector<int> types = {COIN_ADD, COIN_ADD, COIN_ADD, LOTTERY, COIN_ADD, COIN_ADD,
                            COIN_ADD, COIN_ADD, COIN_ADD, LOTTERY, COIN_ADD, COIN_ADD,
                            LOTTERY,  COIN_ADD, COIN_ADD, COIN_ADD};
  /// An amount for coin and hint days, a skin id for skin days (filled in at start), empty
  /// for lottery days.
  std::vector<std::string> values = {"100", "200", "300", "",     "400", "500",  "600",  "700",
                                     "800", "",    "900", "1000", "",    "2000", "5000", "10000"};
  bool doubled = false;  // claimed through the video: coins x3

  /// Whether the reward is due: 24 hours or more since the last claim.
  static bool isShouldShow();

  void onClaim();
  void onRewardVideoComplete();
  void init();

  /// onClaim has run for this copy (a copy claims once).
  bool claimed() const { return claimed_; }

  void awake() override;
  void start() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<DialogDailyReward>& t);

 private:
  bool claimed_ = false;
};

/// One day of the daily reward, drawn claimed (dimmed), claimable today, or to come.
class DailyRewardItem : public eng::Component {
 public:
  static constexpr float kClaimedAlpha = 0.3f;

  std::vector<eng::Ref<eng::Image>> imgs;  // dimmed once claimed
  std::vector<eng::Ref<eng::Text>> txts;   // dimmed once claimed
  eng::Ref<eng::Image> bg;
  eng::SpriteRef hasClaimed, canClaim, futureClaim;
  int index = 0;  // cycle position, written by the dialog
  eng::Ref<eng::Text> day;
  eng::Ref<eng::GameObject> valueObj;  // an image (skin) or a text (amount); may be empty
  std::string value;                   // written by the dialog
  eng::Ref<eng::GameObject> tick;      // shown on a claimed day; may be empty

  void init();
  /// Today's day as it is claimed: drawn claimed, its tick popping in.
  void markClaimed();
  void changeColors();
  void setValue();

  void start() override;
  static void reflect(eng::TypeBuilder<DailyRewardItem>& t);
};

}  // namespace douse
