#pragma once
// The kinds of dialog and how a new dialog relates to the one already showing. Both are
// named in scene files by their enumerator names ("shop", "OVER_CURRENT").

#include "platform/scene/field_codec.h"

namespace douse {

/// Scene files name the kinds (DialogController's templates are keyed by these names), so
/// the numbers carry no meaning outside the code and new kinds may go anywhere.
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

/// What happens to the current dialog when a new one is shown. Values above 4 (from code)
/// act as if no dialog were current.
enum class DialogShow {
  DONT_SHOW_IF_OTHERS_SHOWING = 0,
  REPLACE_CURRENT = 1,
  STACK = 2,
  SHOW_PREVIOUS = 3,
  OVER_CURRENT = 4,
};

/// The enumerator's name, for messages.
const char* dialogTypeName(DialogType type);

}  // namespace douse

ENG_ENUM_NAMES(
    douse::DialogType, {"shop", douse::DialogType::shop}, {"Loading", douse::DialogType::Loading},
    {"win", douse::DialogType::win}, {"lose", douse::DialogType::lose},
    {"pause", douse::DialogType::pause}, {"starUnlockTip", douse::DialogType::starUnlockTip},
    {"setting", douse::DialogType::setting}, {"videoLoading", douse::DialogType::videoLoading},
    {"noInternet", douse::DialogType::noInternet}, {"dailyReward", douse::DialogType::dailyReward},
    {"lottery", douse::DialogType::lottery}, {"manUnlock", douse::DialogType::manUnlock},
    {"charactor", douse::DialogType::charactor}, {"collectStar", douse::DialogType::collectStar},
    {"levelUnlockTip", douse::DialogType::levelUnlockTip},
    {"hintGuide", douse::DialogType::hintGuide}, {"hintDes", douse::DialogType::hintDes},
    {"limitedSkin", douse::DialogType::limitedSkin},
    {"lotteryTripple", douse::DialogType::lotteryTripple},
    {"adBreaker", douse::DialogType::adBreaker});

ENG_ENUM_NAMES(douse::DialogShow,
               {"DONT_SHOW_IF_OTHERS_SHOWING", douse::DialogShow::DONT_SHOW_IF_OTHERS_SHOWING},
               {"REPLACE_CURRENT", douse::DialogShow::REPLACE_CURRENT},
               {"STACK", douse::DialogShow::STACK},
               {"SHOW_PREVIOUS", douse::DialogShow::SHOW_PREVIOUS},
               {"OVER_CURRENT", douse::DialogShow::OVER_CURRENT});
