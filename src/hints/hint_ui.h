#pragma once
// The in-level button in the hint place. It skips the level for a rewarded video: it reads
// "SKIP", a tap asks for an ADS_HINT video, and the earned reward ends the level as a
// 3-star win. On a level restarted more than once it shakes every few seconds.

#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/scene/template_ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace douse {

class GameController;

class HintUI : public eng::Component {
 public:
  /// Game seconds between the end of one shake and the next.
  static constexpr float kShakeEvery = 3;

  eng::Ref<GameController> controller;
  eng::Ref<eng::GameObject> hintVideo;  // the video badge
  eng::Ref<eng::GameObject> hintNum;    // the count badge
  eng::Ref<eng::Image> hintImg;
  eng::Ref<eng::Text> hintTxt;
  eng::SpriteRef skipSp;
  eng::TemplateRef hintImgPartical;

  void onHint();
  void onVideoHint();
  void onRewardVideoComplete();
  void updateStatus();
  void shake();
  /// The end of a shake: the next one comes after kShakeEvery game seconds.
  void shakeAgainLater();

  void awake() override;
  void start() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<HintUI>& t);
};

}  // namespace douse
