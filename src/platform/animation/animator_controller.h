#pragma once
// Animator controllers: the states an Animator moves through and the clips they play, read
// from a JSON file under assets/ ("Animations/Dialog.controller.json"):
//   {
//     "defaultState": "Idle",            // left out: the first state
//     "clips": {
//       "Idle": { ...clip... },           // inline (see animation_clip.h)
//       "Hide": "Animations/DialogHide.clip"   // or a clip file of its own
//     },
//     "states": [
//       {"name": "Idle", "clip": "Idle"},
//       {"name": "Show", "clip": "Show", "next": "Idle", "speed": 1}   // next: at the clip's end
//     ],
//     "transitions": [
//       {"from": "Idle", "trigger": "show", "to": "Show"},
//       {"from": "*", "trigger": "hide", "to": "Hide"}          // "*": from any other state
//     ]
//   }
// Any error (an unknown key or property, a broken path, bad keys, a name that names
// nothing) is a DataError at its file, line and column.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/scene/field_codec.h"

namespace eng {

struct AnimatorState {
  std::string name;
  int clip = -1;  // index into clips; -1: nothing animated
  float speed = 1;
  int next = -1;  // entered when a clip that does not loop ends; -1: hold the last pose
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  std::string trigger;
  int to = 0;
};

class AnimatorController {
 public:
  /// The controller at a path under assets/, read once and again when the file changes.
  /// Throws DataError.
  static std::shared_ptr<const AnimatorController> load(const std::string& path);
  /// Reads a parsed controller; clip files it names are read from assets/. Throws DataError.
  static std::shared_ptr<const AnimatorController> parse(const JsonNode& root, std::string path);
  static void clearCache();

  const std::string& path() const { return path_; }
  const std::vector<AnimationClip>& clips() const { return clips_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }
  int findState(std::string_view name) const;
  int findClip(std::string_view name) const;
  bool hasTrigger(std::string_view name) const;

 private:
  std::string path_;
  std::vector<AnimationClip> clips_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  int defaultState_ = 0;
};

/// A controller field: its path in files, loaded (and so checked) when the file is read.
struct AnimatorControllerRef {
  std::string path;
  std::shared_ptr<const AnimatorController> controller;
  bool empty() const { return path.empty(); }
  const AnimatorController* get() const { return controller.get(); }
};

template <>
struct FieldCodec<AnimatorControllerRef> {
  static std::string typeName() { return "animatorController"; }
  static void read(const JsonNode& n, AnimatorControllerRef& v, FieldReader& r);
  static void write(const AnimatorControllerRef& v, JsonWriter& w) {
    if (v.empty())
      w.null();
    else
      w.string(v.path);
  }
};

}  // namespace eng
