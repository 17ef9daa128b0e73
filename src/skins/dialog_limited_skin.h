#pragma once
// The time-limited offer of the promoted skin (kind limitedSkin), raised by the win dialog
// at configured levels: the man in the promoted skin, the offer's time left and a video
// button. It closes itself as soon as the promoted skin is unlocked, by coins or by video.

#include "platform/scene/component.h"
#include "ui/dialog.h"

namespace douse {

class DialogLimitedSkin : public Dialog {
 public:
  eng::Ref<eng::GameObject> man;       // the figure, dressed in the promoted skin
  eng::Ref<eng::GameObject> partical;  // an effect drawn above the figure

  /// MAN_PROMOTE_COIN_UNLOCK: closes the offer (once).
  void onPromoteUnlocked();

  void awake() override;
  void start() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<DialogLimitedSkin>& t);
};

}  // namespace douse
