/*
 * Handles a button's clicks and press feedback, and the calls by name that a scene file attaches
 * to it. The pointer methods set flags and retint at once, while update() moves squash_ towards
 * those flags and visualScale() turns it into a drawn scale. click() runs the code listeners first
 * and then the onClick calls, each of which looks its method up again when it is invoked.
 * Releasing the pointer runs no listener by itself; the caller follows pointerRelease() with
 * click().
 */
#include "platform/ui/button.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/scene/type_builder.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"

namespace eng {

ENG_COMPONENT(Button, "Button");

// Both forms are reduced to the same three pointers before anything is stored. fail() must not
// return here: after the last branch, method would still be null when it is read. A missing arg
// leaves the kind None.
void FieldCodec<UiMethodCall>::read(const JsonNode& n, UiMethodCall& v, FieldReader& r) {
  // {"target": path, "method": name, "arg": value} or [path, name(, value)]
  const JsonNode* target = nullptr;
  const JsonNode* method = nullptr;
  const JsonNode* arg = nullptr;
  if (n.isObject()) {
    for (const auto& [key, value] : n.members())
      if (key != "target" && key != "method" && key != "arg")
        value.fail("unknown key \"" + key + "\" in a call");
    target = &n.at("target");
    method = &n.at("method");
    arg = n.find("arg");
  } else if (n.isArray() && (n.size() == 2 || n.size() == 3)) {
    target = &n[0];
    method = &n[1];
    if (n.size() == 3) arg = &n[2];
  } else {
    n.fail("expected a call {\"target\": ..., \"method\": ...}, found " + n.describe());
  }
  v.method = method->asString();
  v.argKind = UiMethodCall::Arg::None;
  if (arg && arg->isNumber()) {
    v.argKind = UiMethodCall::Arg::Number;
    v.number = arg->asDouble();
  } else if (arg && arg->isString()) {
    v.argKind = UiMethodCall::Arg::Text;
    v.text = arg->asString();
  } else if (arg) {
    arg->fail("a call's argument is a number or a text, not " + arg->describe());
  }
  // Once the file's objects exist, the call must name a method one of the target's
  // components registered: a misspelt name fails the load, not the player's tap.
  readObjectRef(*target, r, [&v, method](GameObject* o) {
    // Runs when the reference resolves, not during read(). It holds v by reference and method by
    // pointer, so both must stay in place until then.
    v.target = o;
    std::string known;
    for (const auto& c : o->components()) {
      if (c->type().method(v.method)) return;
      for (const MethodInfo& m : c->type().methods()) known += (known.empty() ? "" : ", ") + m.name;
    }
    method->fail("no component of \"" + o->path() + "\" has a method \"" + v.method + "\"" +
                 (known.empty() ? std::string(" (it has none)") : " (it has: " + known + ")"));
  });
}

// Writes the short array form, which read() accepts: two items without an argument, three with
// one, such as [path, "setLevel", 3].
void FieldCodec<UiMethodCall>::write(const UiMethodCall& v, JsonWriter& w) {
  w.beginArray();
  writeObjectRef(v.target.get(), w);
  w.string(v.method);
  if (v.argKind == UiMethodCall::Arg::Number) w.number(v.number);
  if (v.argKind == UiMethodCall::Arg::Text) w.string(v.text);
  w.endArray();
}

void UiMethodCall::invoke() const {
  GameObject* o = target.get();
  if (!o) {
    Log::warning("button call \"", method, "\" has no target (destroyed?)");
    return;
  }
  // A copy: a method may add or remove components.
  std::vector<Component*> targets;
  for (const auto& c : o->components()) targets.push_back(c.get());
  bool called = false;
  for (Component* owned : targets) {
    const MethodInfo* m = owned->type().method(method);
    if (!m) continue;
    // Every form of the argument is filled in and the kind comes from the method, so a number can
    // feed a text parameter. The number 2.5 gives f = 2.5 and i = 3, since lround rounds halves
    // away from zero.
    MethodArg a;
    a.kind = m->arg;
    a.f = static_cast<float>(number);
    a.i = static_cast<int>(std::lround(number));
    a.s = argKind == Arg::Text     ? text
          : argKind == Arg::Number ? Log::concat(number)
                                   : std::string();
    m->call(*owned, a);
    called = true;
  }
  if (!called)
    Log::warning("button call: no component of \"", o->path(), "\" has a method \"", method, "\"");
}

void Button::reflect(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable)
      .field("targetGraphic", &Button::targetGraphic)
      .field("pressedTint", &Button::pressedTint)
      .field("disabledTint", &Button::disabledTint)
      .field("pressedScale", &Button::pressedScale)
      .field("pressDuration", &Button::pressDuration)
      .field("onClick", &Button::onClick);
  // Registered by name so that an onClick entry can target another button's click.
  t.method("click", &Button::click);
}

// Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove a
// newer listener.
int Button::addListener(std::function<void()> fn) {
  int id = nextListener_++;
  listeners_.emplace_back(id, std::move(fn));
  return id;
}

bool Button::removeListener(int id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
    if (it->first == id) {
      listeners_.erase(it);
      return true;
    }
  }
  return false;
}

void Button::removeAllListeners() {
  listeners_.clear();
}

bool Button::isInteractable() const {
  return interactable && groupsAllowInteraction(gameObject());
}

void Button::click() {
  if (!isInteractable()) return;
  // A copy: listeners may add or remove listeners; one removed meanwhile does not run.
  auto run = listeners_;
  // Each entry is looked up again by id just before it runs. If listener 1 removes 2 and adds 4,
  // this click runs 1 and 3, and 4 waits for the next one.
  for (const auto& [id, fn] : run) {
    bool still = false;
    for (const auto& l : listeners_) still = still || l.first == id;
    if (!still) continue;
    try {
      fn();
    } catch (const std::exception& e) {
      Log::error("button \"", gameObject()->path(), "\" listener failed: ", e.what());
    }
  }
  // The copy lives for the whole loop, so a called method may change onClick. The try sits inside
  // the loop so that one failing call does not stop the rest.
  for (const UiMethodCall& c : std::vector<UiMethodCall>(onClick)) {
    try {
      c.invoke();
    } catch (const std::exception& e) {
      Log::error("button \"", gameObject()->path(), "\" call \"", c.method,
                 "\" failed: ", e.what());
    }
  }
}

float Button::visualScale() const {
  return lerp(1, pressedScale, squash_);
}

bool Button::showsPressed() const {
  return isPressed() || squashOnce_;
}

Graphic* Button::target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject()->getComponent<Graphic>();
}

// The disabled tint wins over the pressed one; white is the neutral state.
void Button::applyTint() {
  if (Graphic* g = target()) {
    g->setStateTint(!isInteractable() ? disabledTint
                    : showsPressed()  ? pressedTint
                                      : Color::white());
  }
}

void Button::awake() {
  RectTransform::on(gameObject());
}

void Button::update() {
  float goal = showsPressed() ? 1.0f : 0.0f;
  // The share of the full squash covered this frame: 0.0175 s of a 0.07 s duration is 0.25, so
  // four such frames reach the goal. A duration of zero or less jumps there in one frame.
  float step = pressDuration > 0 ? Time::unscaledDeltaTime() / pressDuration : 1.0f;
  squash_ = goal > squash_ ? std::min(goal, squash_ + step) : std::max(goal, squash_ - step);
  // Cleared only at full squash, so after a quick tap the goal stays 1 until the press has shown,
  // then falls back to 0.
  if (squash_ >= 1) squashOnce_ = false;
  applyTint();
}

// Clears the press and the tint together, so a button disabled while held does not come back
// looking pressed.
void Button::onDisable() {
  pressed_ = inside_ = false;
  squash_ = 0;
  squashOnce_ = false;
  if (Graphic* g = target()) g->setStateTint(Color::white());
}

void Button::pointerDown() {
  pressed_ = inside_ = true;
  squashOnce_ = true;
  applyTint();
}

void Button::pointerInside(bool inside) {
  inside_ = inside;
  applyTint();
}

// Leaves squashOnce_ set, so the squash of a short tap can still finish.
void Button::pointerRelease() {
  pressed_ = inside_ = false;
  applyTint();
}

}  // namespace eng
