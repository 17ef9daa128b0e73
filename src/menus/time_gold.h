#pragma once
// Time gold: a coin box that fills with real time, on a panel (the win dialog carries one).
// It shows the coins accrued since the last claim, the time left until it is full and the
// current 10-second cycle; a press pays what has accrued, and half a full box or more is
// offered tripled for a rewarded video (the lotteryTripple dialog pays then). The one
// persisted state is the time of the last claim ("TimeGoldBeginTime"); a player who never
// claimed has a full box.

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/template_ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace douse {

class TimeGold : public eng::Component {
 public:
  static constexpr int oneCircleTime = 10;     // seconds of one fill cycle
  static constexpr int kSpanSeconds = 432000;  // five days
  static constexpr const char* kClaimSource = "timeGold";

  int maxTime = 0;                  // seconds for a full box
  float oneCircleAddCoin = 0;       // coins per completed cycle
  eng::Ref<eng::Text> time;         // the time left, or "full"
  eng::Ref<eng::Text> value;        // the coins accrued
  eng::Ref<eng::GameObject> claim;  // shown while something can be claimed
  eng::Ref<eng::Image> progress;    // fill: the current cycle
  eng::Ref<eng::GameObject> shine;  // shown while full
  eng::TemplateRef particalOne;     // a cycle's coins arrived
  eng::TemplateRef particalFull;    // shown while full
  eng::Ref<eng::GameObject> particalAnchor;
  double timeUsed = 0;
  double timeStart = 0;
  int coinAdd = 0;
  eng::Ref<eng::GameObject> fullParitcal;
  int canvasLayer = 0;

  void onClaim();
  void setValue();
  void setTimeLeftValue();
  void setCoinValue();
  int getCanvasLayers() const;

  bool isFull() const { return timeUsed >= maxTime; }
  /// Coins of `cycles` completed cycles: the ceiling of oneCircleAddCoin x cycles, computed
  /// exactly from the configuration (a float product would give 101 for a full box of 100).
  int coinsForCycles(int64_t cycles) const;
  /// The least that can be claimed: oneCircleAddCoin cut to a whole number.
  int claimThreshold() const { return static_cast<int>(oneCircleAddCoin); }

  /// "h:mm:ss" with at least two digits of hours ("09:59:59", "120:00:00").
  static std::string formatTimeLeft(int64_t seconds);
  /// Below 1000 as it is, from 1000 on as thousands, the hundreds digit and "k" ("1.2k").
  static std::string formatCoins(int coins);

  void start() override;
  void update() override;
  static void reflect(eng::TypeBuilder<TimeGold>& t);

 private:
  void configure();
  void showEffect(const eng::TemplateRef& effect, bool keep);
  int total_ = 0;  // timeGold_total and timeGold_count as used
  int count_ = 1;
};

}  // namespace douse
