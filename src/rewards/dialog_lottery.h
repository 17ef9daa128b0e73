#pragma once
// The prize wheel (dialog kind lottery): eight slots, one spin per copy. A spin picks a slot
// by fixed chances (the first two spins of an installation are scripted), turns the wheel
// until that slot stops under the pointer and pays it: coins, hints or a lottery skin. Coin
// prizes of 500 or more (but the first scripted one) are offered tripled for a video in
// DialogLotteryTripple, which then pays.
//
// With the wheel at angle 0 the centre of slot t lies 45 t + 22.5 degrees from the pointer,
// counterclockwise (the positive rotation); the wheel art is drawn to match.

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/dialog.h"

namespace douse {

class DialogLottery : public Dialog {
 public:
  // Prize kinds.
  static constexpr int COIN_ADD = 0;
  static constexpr int HINT_ADD = 1;
  static constexpr int MAN = 2;
  static constexpr int kSkinSlot = 7;
  static constexpr int kSkinSlotCoins = 1200;  // slot 7 once no lottery skin is left
  static constexpr int kTripleFrom = 500;      // coin prizes offered tripled
  static constexpr float kSpinSeconds = 5;     // real time
  static constexpr float kTurns = 1800;        // whole turns before the slot, in degrees

  eng::Ref<eng::GameObject> btnLater;  // leaves the wheel; shown once the wheel has stopped
  eng::Ref<eng::GameObject> btnSpin;   // the free spin
  eng::Ref<eng::GameObject> btnSpin1;  // the video spin (ADS_LOTTERY)
  eng::Ref<eng::GameObject> btnClose;  // hidden while the wheel turns
  eng::Ref<eng::GameObject> result;    // "+N" of the prize, shown once the wheel stops
  eng::Ref<eng::Text> resultAmount;
  eng::Ref<eng::GameObject> resultCoin;  // shown for a coin prize
  eng::Ref<eng::GameObject> lottery;     // the wheel that turns
  eng::Ref<eng::Image> skin;             // the skin prize's thumbnail on slot 7
  eng::Ref<eng::GameObject> skinObj;
  eng::Ref<eng::GameObject> replaceObj;  // slot 7 as the 1200-coin prize
  std::vector<int> types = {COIN_ADD, COIN_ADD, COIN_ADD, COIN_ADD,
                            COIN_ADD, COIN_ADD, COIN_ADD, MAN};
  std::vector<std::string> values = {"200", "300", "400", "500", "700", "100", "1000", "0"};
  std::vector<int> chance = {10, 25, 35, 50, 65, 73, 88, 100};  // cumulative, out of 100

  /// Replaces the current engine's draw of 0..99 (tests); empty: a uniform random draw.
  static std::function<int()>& randomForTesting();

  void init();
  void refreshManItem();
  void onSpin();
  void onSpinComplete(int index);
  void onRewardVideoComplete();
  /// The back key waits until the wheel has stopped, so a spin is never left unpaid.
  void OnBackPressed() override;

  /// The slot the wheel is turning to or stopped at; -1 before the spin.
  int target() const { return target_; }
  /// The wheel's rotation at the end of a spin to `slot`, in degrees.
  static float stopAngle(int slot, int slots = 8);
  /// Whether the wheel offers the video spin only: the free prize is switched on, the wheel
  /// has been spun before, and it was not opened by the daily reward.
  bool videoMode() const;

  void awake() override;
  void start() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<DialogLottery>& t);

 private:
  int draw() const;
  void showResult(int kind, const std::string& value);
  int target_ = -1;
  int spinCount_ = 0;  // the spin counter once this spin is paid
  bool spinning_ = false;
  bool paid_ = false;
};

}  // namespace douse
