#pragma once
// The kinds of dialog and how a new dialog relates to the one already showing.

namespace douse {

/// The number is also the index of the kind's template in DialogController::baseDialogs.
enum class DialogType {
  shop = 0,
  Loading = 1,
  win = 2,
  lose = 3,
  pause = 4,
  starUnlockTip = 5,
  setting = 6,
  videoLoading = 7,
  noInternet = 8,
  dailyReward = 9,
  lottery = 10,
  manUnlock = 11,
  charactor = 12,
  collectStar = 13,
  levelUnlockTip = 14,
  hintGuide = 15,
  hintDes = 16,
  limitedSkin = 17,
  lotteryTripple = 18,
  adBreaker = 19,
};
inline constexpr int kDialogTypeCount = 20;

enum class DialogShow {
  DONT_SHOW_IF_OTHERS_SHOWING = 0,
  REPLACE_CURRENT = 1,
  STACK = 2,
  SHOW_PREVIOUS = 3,
  OVER_CURRENT = 4,
};

}  // namespace douse
