#pragma once
// Hides its object for a while: onClick deactivates it, and `disAppearTime` seconds of
// game time later it comes back. Levels bind onClick to a control or an animation event,
// or let a TimeDismissAppearDriver call it on a beat (a part that blinks in and out).
// While it is away a dashed ghost outline shows where it will come back.

#include "platform/scene/component.h"
#include "platform/time/routine.h"

namespace douse {

class TimeDismissAppear : public eng::Component {
 public:
  float disAppearTime = 2;

  void onClick();
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<TimeDismissAppear>& t);

 private:
  void showGhost(bool on);
  eng::Ref<eng::GameObject> ghost_;  // at the scene's root: the part's own children hide with it
};

/// Blinks a TimeDismissAppear part: it stays shown for `shownTime`, then hides for the
/// part's own disAppearTime, and again, counted in game time from the level's start
/// (`firstDelay` is the first shown span). It lives on an object that stays active, since a
/// hidden part runs nothing of its own; once the part is gone it stops.
class TimeDismissAppearDriver : public eng::Component {
 public:
  eng::Ref<TimeDismissAppear> target;
  float shownTime = 2;
  float firstDelay = -1;  // below 0: the same as shownTime

  void start() override;
  static void reflect(eng::TypeBuilder<TimeDismissAppearDriver>& t);

 private:
  eng::Routine blink();
};

}  // namespace douse
