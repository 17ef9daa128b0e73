/*
 * Plays one controller state at a time: it moves a clock through the state's clip, fires the
 * events passed on the way and writes the sampled tracks to the target objects. State changes go
 * through enter, which rewinds the clock and counts the entry. Each update takes pending triggers
 * first, then advances time, then applies the pose; setTrigger and play also pose at once when
 * they change the state. Event handlers may call back into the animator, so the advance stops as
 * soon as one has caused a new entry or disabled it. Track targets are cached by clip and track
 * index.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/render/sprite_target.h"
#include "platform/scene/type_builder.h"
#include "platform/time/time.h"
#include "platform/tween/color_target.h"

ENG_ENUM_NAMES(eng::AnimatorUpdateMode, {"Normal", eng::AnimatorUpdateMode::Normal},
               {"UnscaledTime", eng::AnimatorUpdateMode::UnscaledTime});

namespace eng {

ENG_COMPONENT(Animator, "Animator");

namespace {

// Bounds on the work of one advance: chained zero-length states, and loop passes of a
// short clip in a long frame (each pass fires the clip's events).
constexpr int kMaxStateChanges = 16;
constexpr int kMaxLoopPasses = 256;

// Visits the components of this one object, not of its children. The list is being iterated, so f
// must not add or remove components on it.
template <class T, class F>
void forEach(GameObject* o, F f) {
  for (const auto& c : o->components())
    if (auto* t = c->template as<T>()) f(*t);
}

}  // namespace

void Animator::reflect(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller)
      .field("updateMode", &Animator::updateMode)
      .field("speed", &Animator::speed);
  t.method("setTrigger", &Animator::setTrigger)
      .method("resetTrigger", &Animator::resetTrigger)
      .method("play", &Animator::playByMessage);
}

// If loading throws, neither assignment has happened, so the previous controller goes on playing
// and the result is false.
bool Animator::setController(const std::string& path) {
  try {
    controller.controller = AnimatorController::load(path);
    controller.path = path;
  } catch (const DataError& e) {
    Log::error("animator on \"", gameObject()->path(), "\": ", e.what());
    return false;
  }
  // The cached targets are indexed by the old controller's clips and mean nothing for the new one.
  // A disabled animator binds afresh in onEnable.
  bindings_.clear();
  if (isActiveAndEnabled()) restart();
  return true;
}

void Animator::onEnable() {
  restart();
}

void Animator::restart() {
  const AnimatorController* c = ctl();
  if (!c) return;
  // Bind every track now, so that a broken path shows when the object first appears.
  bindings_.resize(c->clips().size());
  for (size_t i = 0; i < c->clips().size(); ++i) {
    const AnimationClip& clip = c->clips()[i];
    bindings_[i].resize(clip.tracks.size());
    for (size_t k = 0; k < clip.tracks.size(); ++k) bind(bindings_[i][k], clip.tracks[k]);
  }
  // Entered after binding, because enter resets the lastKey of the bindings and they must exist by
  // then.
  enter(c->defaultState());
  // Needs no pass limit: each transition taken uses up a trigger, and nothing in this loop sets
  // new ones.
  while (takeTransition()) {
  }
  applyPose();
}

// Triggers pending at this moment are dropped. One set while the animator is disabled is kept and
// acts in the next restart.
void Animator::onDisable() {
  triggers_.clear();
}

void Animator::update() {
  advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                         : Time::deltaTime());
}

// A name that no transition uses is refused, as nothing would ever consume it. A known trigger is
// held once, so setting it twice before it is used counts as one.
void Animator::setTrigger(const std::string& name) {
  const AnimatorController* c = ctl();
  if (!c) return;
  if (!c->hasTrigger(name)) {
    Log::warning("animator on \"", gameObject()->path(), "\": no transition of \"", c->path(),
                 "\" uses the trigger \"", name, "\"");
    return;
  }
  if (!isTriggerSet(name)) triggers_.push_back(name);
  if (!isActiveAndEnabled() || state_ < 0) return;
  bool moved = false;
  // Other triggers may already be waiting for the state just entered, so the chain is followed at
  // once and the pose is written once at its end.
  for (int i = 0; i < kMaxStateChanges && takeTransition(); ++i) moved = true;
  if (moved) applyPose();
}

void Animator::resetTrigger(const std::string& name) {
  triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::isTriggerSet(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

// Restarts the state from time 0 even if it is the current one. Pending triggers are kept, so the
// next advance may leave it again.
bool Animator::play(const std::string& state) {
  const AnimatorController* c = ctl();
  int s = c ? c->findState(state) : -1;
  if (s < 0) {
    Log::warning("animator on \"", gameObject()->path(), "\": no state \"", state, "\" to play");
    return false;
  }
  enter(s);
  applyPose();
  return true;
}

// The static empty string gives the returned reference something lasting to point to when no state
// is active. The argument is ignored.
const std::string& Animator::currentStateName(int) const {
  static const std::string none;
  const AnimatorController* c = ctl();
  return c && state_ >= 0 ? c->states()[state_].name : none;
}

bool Animator::isInState(std::string_view name) const {
  return currentStateName() == name;
}

// The name is looked up as a clip first and then as a state, whose clip is used; a clip wins over
// a state of the same name.
float Animator::clipLength(const std::string& name) const {
  if (const AnimatorController* c = ctl()) {
    int clip = c->findClip(name);
    if (clip < 0) {
      int s = c->findState(name);
      if (s >= 0) clip = c->states()[s].clip;
    }
    if (clip >= 0) return c->clips()[clip].length;
  }
  Log::warning("animator on \"", gameObject()->path(), "\": no clip \"", name, "\"");
  return 0;
}

void Animator::enter(int state) {
  state_ = state;
  time_ = 0;
  finished_ = false;
  // Counts entries rather than comparing state indices, so fireEvents also notices when a handler
  // re-enters the same state.
  ++entered_;
  const AnimatorController* c = ctl();
  int clip = c->states()[state].clip;
  if (clip >= 0 && clip < static_cast<int>(bindings_.size())) {
    // -1 matches no key index, so stepped tracks write their value on the next pose even if the
    // key is the one last applied.
    for (Binding& b : bindings_[clip]) b.lastKey = -1;
  }
}

// The first matching transition in the controller's order wins. True means a trigger was used up,
// not necessarily that the state changed, so callers can keep looping until nothing matches.
bool Animator::takeTransition() {
  if (triggers_.empty()) return false;
  for (const AnimatorTransition& t : ctl()->transitions()) {
    bool any = t.from == AnimatorTransition::kAnyState;
    if ((!any && t.from != state_) || !isTriggerSet(t.trigger)) continue;
    resetTrigger(t.trigger);
    // From any state into the current one: used up, but no restart. Left pending, it would
    // fire again as soon as the state was left.
    if (!any || t.to != state_) enter(t.to);
    return true;
  }
  return false;
}

void Animator::advance(float seconds) {
  const AnimatorController* c = ctl();
  if (!c || state_ < 0) return;
  for (int i = 0; i < kMaxStateChanges && takeTransition(); ++i) {
  }
  // A negative speed holds the clock still instead of playing backwards.
  float dt = std::max(0.0f, seconds * speed);
  for (int changes = 0; changes < kMaxStateChanges && !finished_; ++changes) {
    const AnimatorState& st = c->states()[state_];
    const AnimationClip* clip = st.clip >= 0 ? &c->clips()[st.clip] : nullptr;
    float len = clip ? clip->length : 0;
    float end = time_ + dt * st.speed;
    if (clip && clip->loop && len > 0) {
      // With a length of 0.5 and an end of 1.2, two full passes fire their events and the clock
      // stops at 0.2 in the third.
      for (int pass = 0; end >= len; ++pass) {
        if (pass == kMaxLoopPasses) {
          // Beyond the limit the remaining whole passes are dropped with their events, but the
          // position within the clip stays right.
          end = std::fmod(end, len);
          break;
        }
        // Returning at once protects time_: a handler may have entered another state, and writing
        // this clip's time would misplace that state's clock.
        if (!fireEvents(*clip, time_, len, true)) return;
        time_ = 0;
        end -= len;
      }
      if (!fireEvents(*clip, time_, end, false)) return;
      time_ = end;
      break;
    }
    if (end < len) {
      if (clip && !fireEvents(*clip, time_, end, false)) return;
      time_ = end;
      break;
    }
    // Reached when the clip ends within this step, or at once for a state without a clip, whose
    // length counts as 0.
    if (clip && !fireEvents(*clip, time_, len, true)) return;
    time_ = len;
    if (st.next < 0) {
      // Stops the clock but not the animator: later advances still take triggers and write the
      // final pose.
      finished_ = true;
      break;
    }
    // The last pose first: the next state may leave those properties alone.
    applyPose();
    // The time left over goes to the next state, converted back from this state's speed: 0.3 clip
    // seconds beyond the end at speed 2 leave 0.15.
    dt = st.speed > 0 ? (end - len) / st.speed : 0;
    enter(st.next);
  }
  applyPose();
}

// Fires events from `from` up to but not including `to`; toEnd includes `to` as well. An event at
// 0.2 is thus skipped by the step that ends there and fired by the one that starts there, while
// one at the clip's very end is not lost. Returns false when the caller must stop advancing.
bool Animator::fireEvents(const AnimationClip& clip, float from, float to, bool toEnd) {
  unsigned state = entered_;
  for (const AnimationEvent& e : clip.events) {
    if (e.time < from) continue;
    // Breaking out here relies on the events being sorted by time.
    if (toEnd ? e.time > to : e.time >= to) break;
    GameObject* o = gameObject();
    bool handled = false;
    switch (e.arg.kind) {
      case MethodArg::Kind::None:
        handled = o->sendMessage(e.method);
        break;
      case MethodArg::Kind::Float:
        handled = o->sendMessage(e.method, e.arg.f);
        break;
      case MethodArg::Kind::Int:
        handled = o->sendMessage(e.method, e.arg.i);
        break;
      case MethodArg::Kind::String:
        handled = o->sendMessage(e.method, e.arg.s);
        break;
    }
    if (!handled) {
      Log::warning("animator on \"", o->path(), "\": no component takes the event \"", e.method,
                   "\" of clip \"", clip.name, "\"");
    }
    if (entered_ != state || !isActiveAndEnabled()) return false;
  }
  return true;
}

// A cached target is reused while it is alive; once it is gone the path is searched again. A
// failed search is logged once per binding but repeated on later poses, so an object added
// afterwards is still found.
GameObject* Animator::bind(Binding& b, const AnimationTrack& t) {
  if (GameObject* o = b.target.get()) return o;
  GameObject* o = t.path.empty() ? gameObject() : gameObject()->findChild(t.path);
  if (!o) {
    if (!b.reported) {
      b.reported = true;
      Log::error(t.where, ": animator on \"", gameObject()->path(), "\": no object \"", t.path,
                 "\" below it");
    }
    return nullptr;
  }
  b.target = o;
  return o;
}

void Animator::applyPose() {
  const AnimatorController* c = ctl();
  if (!c || state_ < 0) return;
  int clipIndex = c->states()[state_].clip;
  if (clipIndex < 0) return;
  const AnimationClip& clip = c->clips()[clipIndex];
  // play can pose the animator before onEnable has sized the bindings, so the space is ensured
  // here as well.
  if (bindings_.size() < c->clips().size()) bindings_.resize(c->clips().size());
  std::vector<Binding>& binds = bindings_[clipIndex];
  binds.resize(clip.tracks.size());
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const AnimationTrack& t = clip.tracks[i];
    GameObject* o = bind(binds[i], t);
    if (!o) continue;
    // Stepped tracks write when their key changes, so a value set by other code between keys is
    // not overwritten each frame. A missing target skips this step, which leaves its key to be
    // applied once the object appears.
    if (t.stepped()) {
      long key = static_cast<long>(t.keyAt(time_));
      if (key == binds[i].lastKey) continue;
      binds[i].lastKey = key;
    }
    std::array<float, 4> v = t.sample(time_);
    Transform& tr = o->transform();
    switch (t.property) {
      // Tracks carry x and y at most, so the position and scale cases read the current vector and
      // put its other components back unchanged.
      case AnimatedProperty::Position: {
        Vec3 p = tr.localPosition();
        tr.setLocalPosition({v[0], v[1], p.z});
        break;
      }
      case AnimatedProperty::PositionX: {
        Vec3 p = tr.localPosition();
        tr.setLocalPosition({v[0], p.y, p.z});
        break;
      }
      case AnimatedProperty::PositionY: {
        Vec3 p = tr.localPosition();
        tr.setLocalPosition({p.x, v[0], p.z});
        break;
      }
      case AnimatedProperty::Rotation:
        tr.setLocalRotation(v[0]);
        break;
      case AnimatedProperty::Scale: {
        Vec3 s = tr.localScale();
        tr.setLocalScale({v[0], v[1], s.z});
        break;
      }
      case AnimatedProperty::ScaleX: {
        Vec3 s = tr.localScale();
        tr.setLocalScale({v[0], s.y, s.z});
        break;
      }
      case AnimatedProperty::ScaleY: {
        Vec3 s = tr.localScale();
        tr.setLocalScale({s.x, v[0], s.z});
        break;
      }
      case AnimatedProperty::Opacity: {
        // A canvas group fades its whole subtree; then the graphics keep their own alpha.
        ColorTarget* group = nullptr;
        // The first subtree-fading target found takes the opacity alone. Without one, each colour
        // target gets the new alpha and keeps its own red, green and blue.
        forEach<ColorTarget>(o, [&](ColorTarget& ct) {
          if (!group && ct.fadesSubtree()) group = &ct;
        });
        if (group) {
          group->setTweenColor({1, 1, 1, v[0]});
          break;
        }
        forEach<ColorTarget>(o, [&](ColorTarget& ct) {
          Color col = ct.tweenColor();
          col.a = v[0];
          ct.setTweenColor(col);
        });
        break;
      }
      case AnimatedProperty::Color:
        // Subtree-fading targets are passed over, so a colour track affects the object's own
        // graphics and not its children.
        forEach<ColorTarget>(o, [&](ColorTarget& ct) {
          if (!ct.fadesSubtree()) ct.setTweenColor({v[0], v[1], v[2], v[3]});
        });
        break;
      case AnimatedProperty::Active:
        o->setActive(v[0] >= 0.5f);
        break;
      case AnimatedProperty::Sprite: {
        // The sprite list is indexed by key, so it must run parallel to the track's times.
        const SpriteRef& s = t.sprites[t.keyAt(time_)];
        forEach<SpriteTarget>(o, [&](SpriteTarget& st) { st.setAnimatedSprite(s); });
        break;
      }
    }
  }
}

}  // namespace eng
