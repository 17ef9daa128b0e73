#pragma once
// The home screen ("Home"): starts the services the run needs (ads, banner), offers the
// daily reward while it is due, and carries the handlers of the home buttons: play
// (continue where the player left off), levels and coins.

#include "level/base_controller.h"

namespace douse {

class HomeController : public BaseController {
 public:
  /// Real seconds after the screen starts before a due daily reward is offered.
  static constexpr float kDailyRewardDelay = 0.2f;

  eng::Ref<eng::GameObject> promoteMan;  // the promoted-skin shortcut; hidden unless on offer
  eng::Ref<eng::GameObject> shop;        // the coin shop button

  void awake() override;
  void start() override;
  void onDestroy() override;

  void onPlay();
  void onLevel();
  void onCoinClick();
  /// MAN_PROMOTE_COIN_UNLOCK: the promoted skin has been unlocked, so its shortcut goes.
  void onRewardVideoComplete();

  static void reflect(eng::TypeBuilder<HomeController>& t);
};

}  // namespace douse
