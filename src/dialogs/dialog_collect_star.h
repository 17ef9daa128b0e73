#pragma once
// The star collection dialog (kind collectStar): between a finish with fewer than three
// stars and the win dialog. It shows the stars earned and offers all three for a video
// (ADS_COLLECT_STARS); declining or watching leads on to the win dialog, which stores the
// result. The back key declines too: a level won must never be thrown away by it. Its
// reveal shows the headline and the stars before the video button that asks for something.

#include <vector>

#include "platform/scene/component.h"
#include "platform/time/routine.h"
#include "ui/dialog.h"

namespace douse {

class DialogCollectStar : public Dialog {
 public:
  /// Real seconds between this dialog's close and the win dialog.
  static constexpr float kWinDelaySeconds = 0.05f;

  std::vector<eng::Ref<eng::GameObject>> stars;  // shown while their index < starCount
  eng::Ref<eng::GameObject> headline;            // "Saved!"
  eng::Ref<eng::GameObject> videoBtn;            // the offer, shown after the stars

  /// Real seconds from the dialog's start to its video button.
  static constexpr float kRevealSeconds = 0.75f;

  /// The decline button: closes the dialog, then opens the win dialog.
  void onSkip();
  /// ADS_COLLECT_STARS: three stars for today's offer, then on as onSkip.
  void onRewardVideoComplete();
  /// As onSkip, so that the win is stored.
  void OnBackPressed() override;

  void awake() override;
  void start() override;
  void onDestroy() override;
  eng::Routine reveal();
  static void reflect(eng::TypeBuilder<DialogCollectStar>& t);
};

}  // namespace douse
