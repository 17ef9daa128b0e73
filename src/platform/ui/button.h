#pragma once
// A pressable UI element. A click is a press and a release over the same button; it runs
// the listeners in the order they were added. While pressed the button squashes to
// `pressedScale` (over `pressDuration`, real time) and tints its target graphic; the
// squash is drawn only, so tweens of the object's Transform keep working.
//
// In scene files, "onClick" lists calls by name that run after the code listeners:
//   "onClick": [{"target": "Canvas/Menu", "method": "onPlay"}, {"target": "X", "method":
//   "setLevel", "arg": 3}]

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/ui/graphic.h"

namespace eng {

/// A method called by name on every component of `target` that registered it.
struct UiMethodCall {
  Ref<GameObject> target;
  std::string method;
  enum class Arg { None, Number, Text } argKind = Arg::None;
  double number = 0;
  std::string text;

  void invoke() const;
};

template <>
struct FieldCodec<UiMethodCall> {
  static std::string typeName() { return "call"; }
  static void read(const JsonNode& n, UiMethodCall& v, FieldReader& r);
  static void write(const UiMethodCall& v, JsonWriter& w);
};

class Button : public Component {
 public:
  bool interactable = true;
  /// The graphic tinted by the button's state; null: the first graphic of its object.
  Ref<Graphic> targetGraphic;
  Color pressedTint = Color(0.78f, 0.78f, 0.78f, 1);
  Color disabledTint = Color(0.78f, 0.78f, 0.78f, 0.5f);
  float pressedScale = 0.92f;
  float pressDuration = 0.07f;
  std::vector<UiMethodCall> onClick;

  /// Adds a listener that runs on each click; returns an id for removeListener.
  int addListener(std::function<void()> fn);
  bool removeListener(int id);
  void removeAllListeners();
  size_t listenerCount() const { return listeners_.size(); }

  /// Interactable, and no canvas group above turns interaction off.
  bool isInteractable() const;
  /// Held down with the pointer over it.
  bool isPressed() const { return pressed_ && inside_; }
  /// Runs the listeners as a click would; nothing when not interactable.
  void click();
  /// The drawn scale of the press feedback (1 at rest).
  float visualScale() const;

  void awake() override;
  void update() override;
  void onDisable() override;
  static void reflect(TypeBuilder<Button>& t);

 private:
  friend class EventSystem;
  void pointerDown();
  void pointerInside(bool inside);
  void pointerRelease();
  Graphic* target() const;
  /// Pressed now, or the squash of the last press has not yet shown in full: a quick tap
  /// still shows.
  bool showsPressed() const;
  void applyTint();

  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextListener_ = 1;
  bool pressed_ = false;
  bool inside_ = false;
  float squash_ = 0;  // 0 at rest, 1 fully pressed
  bool squashOnce_ = false;
};

}  // namespace eng
