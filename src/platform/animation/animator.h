#pragma once
// Plays an animator controller (animator_controller.h) on its object and descendants.
//
// Each time the animator becomes enabled it enters the default state at time 0, with no
// triggers set, and poses its objects at once. A trigger stays set until a transition from
// the current state (or from "*") uses it; it is then consumed. Triggers are looked at when
// set and again each frame, so a transition shows in the same frame as setTrigger. A
// trigger of a transition from "*" into the current state is used up without a restart.
// A state plays its clip at `speed` times the state's speed: looping, or to its end, where
// it enters the state's "next" state (carrying the time left over) or holds the last pose.
// Events fire exactly once each time the playhead passes them, also when a long frame
// jumps over them; an event at the clip's end fires as the clip ends.
// updateMode UnscaledTime animates by real time, so dialogs move while the game's time
// scale is 0.

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/scene/component.h"

namespace eng {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
 public:
  AnimatorControllerRef controller;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1;

  /// Swaps the controller (and restarts in its default state when enabled). Logs and
  /// returns false when it does not load.
  bool setController(const std::string& path);

  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  bool isTriggerSet(std::string_view name) const;
  /// Jumps to a state at its start. False (and logged) for an unknown state.
  bool play(const std::string& state);

  /// The current state's name ("" without a controller). There is one layer: 0.
  const std::string& currentStateName(int layer = 0) const;
  bool isInState(std::string_view name) const;
  /// Seconds into the current state's clip.
  float stateTime() const { return time_; }
  /// A clip's length in seconds, by clip name or else by the name of a state that plays
  /// it; 0 (logged) when there is none.
  float clipLength(const std::string& name) const;

  /// Advances by `seconds` of animation time (before speeds); update() calls it.
  void advance(float seconds);

  void onEnable() override;
  void onDisable() override;
  void update() override;
  static void reflect(TypeBuilder<Animator>& t);

 private:
  struct Binding {
    Ref<GameObject> target;
    bool reported = false;  // a missing object is logged once
    long lastKey = -1;      // stepped tracks write only when the key changes
  };
  const AnimatorController* ctl() const { return controller.get(); }
  void playByMessage(const std::string& state) { play(state); }
  /// Binds every track and poses the default state.
  void restart();
  void enter(int state);
  bool takeTransition();
  void applyPose();
  GameObject* bind(Binding& b, const AnimationTrack& t);
  /// Fires events with times in [from, to), or [from, to] when `toEnd`; false when one of
  /// them changed the state or turned the animator off.
  bool fireEvents(const AnimationClip& clip, float from, float to, bool toEnd);

  std::vector<std::vector<Binding>> bindings_;  // per clip, per track
  std::vector<std::string> triggers_;
  int state_ = -1;
  float time_ = 0;
  bool finished_ = false;  // a clip without a next state has ended: hold, fire nothing
  unsigned entered_ = 0;   // counts state changes, to notice one made by an event
};

}  // namespace eng
