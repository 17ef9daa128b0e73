#pragma once
// Starting tweens. Each returns a handle to set it up further (see tween.h); the tween
// first advances in the next frame and reads its start values when it starts, after its
// delay. Object tweens die silently (no callbacks) with their object or component.
//
//   tween::rotate(wheel, 1260, 3, RotateMode::Beyond360).setEase(Ease::OutCubic);
//   tween::to([&] { return shown; }, [&](int v) { shown = v; }, coins, 0.5f);
//   Sequence s = tween::sequence();
//   s.append(tween::scale(panel, 1.2f, 0.12f)).append(tween::scale(panel, 1, 0.083f));
//   s.setRealTime();

#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/base/math.h"
#include "platform/tween/tween.h"

namespace eng {

class Component;
class GameObject;

/// How a rotation tween reads an absolute end angle.
enum class RotateMode {
  Shortest,   // turns the short way to the same heading (350 to 10 is +20)
  Beyond360,  // turns all the way to that number of degrees (0 to 1260 is 3.5 turns)
};

namespace tween {

// World position; x and y tweens leave the other axes free for other tweens.
Tween moveX(GameObject* object, float x, float duration);
Tween moveY(GameObject* object, float y, float duration);
Tween moveXY(GameObject* object, Vec2 xy, float duration);
Tween move(GameObject* object, Vec3 position, float duration);
Tween moveLocal(GameObject* object, Vec3 position, float duration);
Tween moveLocalX(GameObject* object, float x, float duration);
Tween moveLocalY(GameObject* object, float y, float duration);

/// Local scale.
Tween scale(GameObject* object, Vec3 scale, float duration);
Tween scale(GameObject* object, float uniform, float duration);

/// Rotation about z in degrees. A relative rotation turns by exactly `degrees`.
Tween rotate(GameObject* object, float degrees, float duration,
             RotateMode mode = RotateMode::Shortest);
Tween rotateLocal(GameObject* object, float degrees, float duration,
                  RotateMode mode = RotateMode::Shortest);

/// The alpha or colour of a component that implements ColorTarget (an empty handle and
/// an error otherwise).
Tween fade(Component* target, float alpha, float duration);
Tween color(Component* target, Color color, float duration);

/// Shakes of the local position, rotation (about z: only strength.z counts, in degrees)
/// or scale, ending exactly at the start values. `vibrato` is shakes per second,
/// `randomness` (0..180) how far each new direction strays from straight back.
Tween shakePosition(GameObject* object, float duration, Vec3 strength, int vibrato = 10,
                    float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween shakeRotation(GameObject* object, float duration, Vec3 strength, int vibrato = 10,
                    float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween shakeScale(GameObject* object, float duration, Vec3 strength, int vibrato = 10,
                 float randomness = 90, bool snapping = false, bool fadeOut = true);

/// The registered field `name` of `target` (see component_type.h), through the field's
/// getter and setter: tween::field(image, "fillAmount", 1.0f, 0.5f). An empty handle and
/// an error when the type has no settable field of that name and kind.
Tween field(Component* target, std::string_view name, float end, float duration);
Tween field(Component* target, std::string_view name, int end, float duration);
Tween field(Component* target, std::string_view name, Vec2 end, float duration);
Tween field(Component* target, std::string_view name, Vec3 end, float duration);
Tween field(Component* target, std::string_view name, Color end, float duration);

// Value tweens of float, int (rounded), Vec2, Vec3 and Color.
Tween toValue(std::function<float()> get, std::function<void(float)> set, float end,
              float duration);
Tween toValue(std::function<int()> get, std::function<void(int)> set, int end, float duration);
Tween toValue(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
Tween toValue(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
Tween toValue(std::function<Color()> get, std::function<void(Color)> set, Color end,
              float duration);
Tween fromTo(float from, float to, float duration, std::function<void(float)> set);
Tween fromTo(int from, int to, float duration, std::function<void(int)> set);
Tween fromTo(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> set);
Tween fromTo(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> set);
Tween fromTo(Color from, Color to, float duration, std::function<void(Color)> set);

/// A value tween whose type is the getter's: to([&] { return v; }, [&](float x) { v = x; },
/// 45.0f, 45).
template <class Get, class Set>
Tween to(Get get, Set set, std::decay_t<std::invoke_result_t<Get&>> end, float duration) {
  using T = std::decay_t<std::invoke_result_t<Get&>>;
  static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vec2> ||
                    std::is_same_v<T, Vec3> || std::is_same_v<T, Color>,
                "tween::to animates float, int, Vec2, Vec3 or Color");
  return toValue(std::function<T()>(std::move(get)), std::function<void(T)>(std::move(set)), end,
                 duration);
}

/// Calls `fn` after `seconds` (a tween: it can loop, run on real time, be killed).
Tween delayedCall(float seconds, std::function<void()> fn);

/// An empty sequence to add tweens to.
Sequence sequence();

/// Ends the tweens of `object` (see TweenManager::killTweensOf); returns how many.
int killTweensOf(GameObject* object, bool complete = false);

}  // namespace tween
}  // namespace eng
