#pragma once
// The skin-unlocked dialog (kind manUnlock): one newly unlocked skin on a figure of the man,
// with "use now" and "later". Openers write unlockManID just before showing it. When the
// unlock came from a level or video goal (set by ManUnlockTipManager), the dialog also
// plays the player's progress towards the next skin of that kind before offering the
// buttons.

#include <functional>
#include <optional>
#include <string>

#include "platform/scene/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "skins/man_config.h"
#include "ui/dialog.h"

namespace douse {

class DialogManUnlock : public Dialog {
 public:
  /// The skin the next copy presents.
  static std::string& unlockManID();
  static constexpr int FROM_OTHER = 0;
  static constexpr int FROM_LEVEL = 1;
  static constexpr int FROM_VIDEO = 2;
  /// Seconds (real time) before the progress towards the next skin starts.
  static constexpr float kProgressDelay = 1.5f;

  int baseOrder = 0;
  eng::Ref<eng::GameObject> man;
  eng::Ref<eng::GameObject> useNowBtn;
  eng::Ref<eng::GameObject> latterBtn;
  eng::Ref<eng::GameObject> levelDesc;
  eng::Ref<eng::Text> levelDescTxt, videoDescTxt;
  eng::Ref<eng::Image> levelProgressImg, videoProgressImg;
  eng::Ref<eng::Text> levelProgressTxt, videoProgressTxt;
  eng::Ref<eng::Image> levelManShortCut, videoManShortCut;
  int unlockFrom = FROM_OTHER;
  std::optional<ManConfig> nextMan;

  /// Dresses the figure below `obj` in skin `manID` once (it does not follow later skin
  /// changes) and lifts it above a canvas of sorting order `baseOrder`. Sprite renderers
  /// get the order baseOrder + own + 1; UI images, drawn in their canvas's order, only
  /// change picture; particle systems are lifted and kept moving in real time.
  static void redeal(eng::GameObject* obj, int baseOrder, const std::string& manID);

  void onUseNow();
  void setNextManValue();
  eng::Routine setNextManLevelValue();
  eng::Routine setNextManVideoValue();

  /// The skin this copy presents: unlockManID as it was when the copy was made, so that a
  /// second unlock shown over this one cannot change what "use now" puts on here.
  const std::string& presentedManID() const { return presented_; }

  void awake() override;
  void start() override;
  void DoClose() override;

  static void reflect(eng::TypeBuilder<DialogManUnlock>& t);

 private:
  eng::Routine showButtons();
  eng::Routine fill(eng::Image* img, float f);
  std::string presented_;
};

}  // namespace douse
