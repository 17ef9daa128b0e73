/*
 * Builds the tweens that game code asks for. The public functions mostly choose a getter, a setter
 * and an end value; the templates above them check the target, wrap the accessors around a Ref,
 * create the state, record its targets and pass it to run, which registers it with the
 * TweenManager and returns a weak handle. Start values are not captured here but at the tween's
 * first move. A failed check logs an error and returns an empty handle, on which chained setters
 * do nothing. Sequences go to the manager directly.
 */
#include "platform/tween/tweens.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/base/log.h"
#include "platform/scene/component.h"
#include "platform/tween/color_target.h"
#include "platform/tween/sequence_state.h"
#include "platform/tween/shake_tween.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/value_tween.h"

namespace eng::tween {
namespace {

// The manager's list keeps the state alive after this returns, since the handle holds only a weak
// pointer; dropping the handle does not stop the tween.
Tween run(const std::shared_ptr<detail::TweenState>& state) {
  TweenManager::get().start(state);
  return Tween(state);
}

// A tween of a value of `object`'s transform. The accessors hold only a Ref, so they are
// safe even if they outlive the object.
template <class T, class Read, class Write>
Tween transformTween(GameObject* object, T end, float duration, Read read, Write write,
                     RotateMode mode = RotateMode::Beyond360) {
  if (!object) {
    Log::error("tween: no object to tween");
    return {};
  }
  Ref<GameObject> ref(object);
  // Looks the object up at each call; once it is gone the getter yields a default value and the
  // setter does nothing.
  auto get = [ref, read]() -> T {
    GameObject* o = ref.get();
    return o ? read(o->transform()) : T{};
  };
  auto set = [ref, write](T v) {
    if (GameObject* o = ref.get()) write(o->transform(), v);
  };
  auto state = std::make_shared<detail::ValueTween<T>>(get, set, end, duration);
  // This lets the tween wait for and die with the object, and lets killTweensOf find it.
  state->target = object;
  // The angle arithmetic exists only for float. The other float tweens, such as moveX, leave mode
  // at Beyond360 and keep their end value as given.
  if constexpr (std::is_same_v<T, float>) {
    if (mode == RotateMode::Shortest)
      state->resolveEnd = [](float start, float to) { return start + deltaAngle(start, to); };
  }
  return run(state);
}

template <class T, class Apply>
Tween colorTween(Component* target, T end, float duration, Apply apply, T (*read)(Color)) {
  // A null target also gives null here, so both mistakes end in the error below.
  auto* colored = dynamic_cast<ColorTarget*>(target);
  if (!colored) {
    Log::error("tween: fade and color need a component that implements ColorTarget");
    return {};
  }
  // `colored` is the component itself, so it is used only while the Ref reads non-null.
  Ref<Component> ref(target);
  auto get = [ref, colored, read]() -> T { return ref.get() ? read(colored->tweenColor()) : T{}; };
  auto set = [ref, colored, apply](T v) {
    // The current colour is read again at every step, so apply can keep the parts it does not
    // animate, even if other code changes them meanwhile.
    if (ref.get()) colored->setTweenColor(apply(colored->tweenColor(), v));
  };
  auto state = std::make_shared<detail::ValueTween<T>>(get, set, end, duration);
  // The owner is recorded as well as the component: killTweensOf matches objects only, and the
  // tween ends when either one is destroyed.
  state->target = target->gameObject();
  state->targetComponent = target;
  return run(state);
}

// A tween of a registered field, through the field's getter and setter.
template <class T>
Tween fieldTween(Component* target, std::string_view name, T end, float duration) {
  const FieldInfo* f = target ? target->type().field(name) : nullptr;
  // The getter is called once here to learn which kind the field holds. The kind must match T
  // exactly: an int end value for a float field is refused, not converted.
  if (!f || !f->get || !f->set || !std::holds_alternative<T>(f->get(*target))) {
    Log::error("tween: ", target ? target->type().name() : std::string("null"), " has no field \"",
               name, "\" of that kind to animate");
    return {};
  }
  Ref<Component> ref(target);
  // The field entry is kept as a plain pointer, so it must stay in place while the tween runs. The
  // name is used only for the lookup above and may go away after this call.
  auto get = [ref, f]() -> T {
    Component* c = ref.get();
    // If the getter later returns another kind, std::get throws; during a frame's update the
    // manager logs that and kills this tween.
    return c ? std::get<T>(f->get(*c)) : T{};
  };
  auto set = [ref, f](T v) {
    if (Component* c = ref.get()) f->set(*c, FieldValue(v));
  };
  auto state = std::make_shared<detail::ValueTween<T>>(get, set, end, duration);
  // As for colours, the owner is what killTweensOf matches and the component is what the tween
  // also dies with.
  state->target = target->gameObject();
  state->targetComponent = target;
  return run(state);
}

Tween shake(GameObject* object, detail::ShakeKind kind, float duration, Vec3 strength, int vibrato,
            float randomness, bool snapping, bool fadeOut) {
  if (!object) {
    Log::error("tween: no object to shake");
    return {};
  }
  detail::ShakeSettings settings{strength, vibrato, randomness, snapping, fadeOut};
  // Each shake takes the next number from the manager's generator, so after seedRandom the same
  // shakes created in the same order get the same seeds.
  return run(std::make_shared<detail::ShakeTween>(object, kind, duration, settings,
                                                  TweenManager::get().nextSeed()));
}

// No target is set, so destroying an object does not end this tween unless the caller adds
// setTarget. Whatever get and set capture by reference must stay valid until the tween ends.
template <class T>
Tween valueTween(std::function<T()> get, std::function<void(T)> set, T end, float duration) {
  return run(
      std::make_shared<detail::ValueTween<T>>(std::move(get), std::move(set), end, duration));
}

// Takes both ends from the caller, so there is no getter. As with valueTween, no target is set and
// the setter's captures must outlive the tween.
template <class T>
Tween fixedTween(T from, T to, float duration, std::function<void(T)> set) {
  return run(std::make_shared<detail::ValueTween<T>>(from, to, std::move(set), duration));
}

}  // namespace

Tween moveX(GameObject* object, float x, float duration) {
  return transformTween(
      object, x, duration, [](Transform& t) { return t.position().x; },
      [](Transform& t, float v) {
        // The whole position is read afresh at each step and only x replaced, so a moveY running
        // at the same time is not overwritten.
        Vec3 p = t.position();
        p.x = v;
        t.setPosition(p);
      });
}

Tween moveY(GameObject* object, float y, float duration) {
  return transformTween(
      object, y, duration, [](Transform& t) { return t.position().y; },
      [](Transform& t, float v) {
        // Only y is replaced in a fresh copy, which lets moveX run alongside.
        Vec3 p = t.position();
        p.y = v;
        t.setPosition(p);
      });
}

// Keeps the z the object has at each step, not the z it had when the tween started.
Tween moveXY(GameObject* object, Vec2 xy, float duration) {
  return transformTween(
      object, xy, duration, [](Transform& t) { return t.position().xy(); },
      [](Transform& t, Vec2 v) { t.setPosition(Vec3(v, t.position().z)); });
}

// Writes x, y and z together, so it overrides a single-axis tween ticked before it in the same
// frame.
Tween move(GameObject* object, Vec3 position, float duration) {
  return transformTween(
      object, position, duration, [](Transform& t) { return t.position(); },
      [](Transform& t, Vec3 v) { t.setPosition(v); });
}

Tween moveLocal(GameObject* object, Vec3 position, float duration) {
  return transformTween(
      object, position, duration, [](Transform& t) { return t.localPosition(); },
      [](Transform& t, Vec3 v) { t.setLocalPosition(v); });
}

Tween moveLocalX(GameObject* object, float x, float duration) {
  return transformTween(
      object, x, duration, [](Transform& t) { return t.localPosition().x; },
      [](Transform& t, float v) {
        // Same fresh read as in moveX, but relative to the parent, so the object still follows a
        // parent that moves.
        Vec3 p = t.localPosition();
        p.x = v;
        t.setLocalPosition(p);
      });
}

Tween moveLocalY(GameObject* object, float y, float duration) {
  return transformTween(
      object, y, duration, [](Transform& t) { return t.localPosition().y; },
      [](Transform& t, float v) {
        Vec3 p = t.localPosition();
        p.y = v;
        t.setLocalPosition(p);
      });
}

Tween scale(GameObject* object, Vec3 scale, float duration) {
  return transformTween(
      object, scale, duration, [](Transform& t) { return t.localScale(); },
      [](Transform& t, Vec3 v) { t.setLocalScale(v); });
}

// Sets z as well as x and y to the same factor.
Tween scale(GameObject* object, float uniform, float duration) {
  return scale(object, Vec3(uniform, uniform, uniform), duration);
}

// The mode matters here: from 0 to 1260, Beyond360 makes 3.5 turns, while Shortest goes only to
// the equivalent heading, at most half a turn away.
Tween rotate(GameObject* object, float degrees, float duration, RotateMode mode) {
  return transformTween(
      object, degrees, duration, [](Transform& t) { return t.rotation(); },
      [](Transform& t, float v) { t.setRotation(v); }, mode);
}

// Same as rotate, but reads and writes the angle relative to the parent.
Tween rotateLocal(GameObject* object, float degrees, float duration, RotateMode mode) {
  return transformTween(
      object, degrees, duration, [](Transform& t) { return t.localRotation(); },
      [](Transform& t, float v) { t.setLocalRotation(v); }, mode);
}

// Animates a single float and puts it into the alpha of the component's current colour, leaving
// red, green and blue alone.
Tween fade(Component* target, float alpha, float duration) {
  return colorTween<float>(
      target, alpha, duration,
      [](Color c, float a) {
        c.a = a;
        return c;
      },
      [](Color c) { return c.a; });
}

// Replaces the whole colour, alpha included, so a fade running on the same component competes with
// it.
Tween color(Component* target, Color color, float duration) {
  return colorTween<Color>(
      target, color, duration, [](Color, Color c) { return c; }, [](Color c) { return c; });
}

// The type of the end value picks the overload and with it the kind the field must hold, so a
// float field needs 1.0f rather than 1.
Tween field(Component* target, std::string_view name, float end, float duration) {
  return fieldTween(target, name, end, duration);
}
Tween field(Component* target, std::string_view name, int end, float duration) {
  return fieldTween(target, name, end, duration);
}
Tween field(Component* target, std::string_view name, Vec2 end, float duration) {
  return fieldTween(target, name, end, duration);
}
Tween field(Component* target, std::string_view name, Vec3 end, float duration) {
  return fieldTween(target, name, end, duration);
}
Tween field(Component* target, std::string_view name, Color end, float duration) {
  return fieldTween(target, name, end, duration);
}

// The shake functions differ only in the kind they pass on; the checks, settings and seed are
// handled in shake.
Tween shakePosition(GameObject* object, float duration, Vec3 strength, int vibrato,
                    float randomness, bool snapping, bool fadeOut) {
  return shake(object, detail::ShakeKind::Position, duration, strength, vibrato, randomness,
               snapping, fadeOut);
}

Tween shakeRotation(GameObject* object, float duration, Vec3 strength, int vibrato,
                    float randomness, bool snapping, bool fadeOut) {
  return shake(object, detail::ShakeKind::Rotation, duration, strength, vibrato, randomness,
               snapping, fadeOut);
}

Tween shakeScale(GameObject* object, float duration, Vec3 strength, int vibrato, float randomness,
                 bool snapping, bool fadeOut) {
  return shake(object, detail::ShakeKind::Scale, duration, strength, vibrato, randomness, snapping,
               fadeOut);
}

// These overloads fix the value type, which the private template then deduces from the two
// functions; the accessors are moved along rather than copied.
Tween toValue(std::function<float()> get, std::function<void(float)> set, float end,
              float duration) {
  return valueTween(std::move(get), std::move(set), end, duration);
}
Tween toValue(std::function<int()> get, std::function<void(int)> set, int end, float duration) {
  return valueTween(std::move(get), std::move(set), end, duration);
}
Tween toValue(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
  return valueTween(std::move(get), std::move(set), end, duration);
}
Tween toValue(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
  return valueTween(std::move(get), std::move(set), end, duration);
}
Tween toValue(std::function<Color()> get, std::function<void(Color)> set, Color end,
              float duration) {
  return valueTween(std::move(get), std::move(set), end, duration);
}

// Every value shown comes from these two ends, so the setter may drive something that cannot be
// read back.
Tween fromTo(float from, float to, float duration, std::function<void(float)> set) {
  return fixedTween(from, to, duration, std::move(set));
}
Tween fromTo(int from, int to, float duration, std::function<void(int)> set) {
  return fixedTween(from, to, duration, std::move(set));
}
Tween fromTo(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> set) {
  return fixedTween(from, to, duration, std::move(set));
}
Tween fromTo(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> set) {
  return fixedTween(from, to, duration, std::move(set));
}
Tween fromTo(Color from, Color to, float duration, std::function<void(Color)> set) {
  return fixedTween(from, to, duration, std::move(set));
}

// An interval followed by a callback, returned as a plain Tween handle to the whole sequence. Like
// other new tweens it first advances in the next frame, so fn is not called from inside this
// function.
Tween delayedCall(float seconds, std::function<void()> fn) {
  Sequence s = sequence();
  s.appendInterval(seconds).appendCallback(std::move(fn));
  return s;
}

Sequence sequence() {
  auto state = std::make_shared<detail::SequenceState>();
  // The sequence is registered while still empty. Since the manager skips tweens created in the
  // current frame, the caller has the rest of this frame to fill it.
  TweenManager::get().start(state);
  return Sequence(state);
}

int killTweensOf(GameObject* object, bool complete) {
  // A null object matches no tween and gives 0.
  return TweenManager::get().killTweensOf(object, complete);
}

}  // namespace eng::tween
