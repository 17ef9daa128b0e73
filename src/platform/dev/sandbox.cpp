// Components of the developer scene "Sandbox" (`douse --scene Sandbox`), which shows every
// engine service at work: physics reports, particle hits, tweens, buttons in a scroll list.

#include <string>

#include "platform/base/log.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/type_builder.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace eng {
namespace {

// A label is optional: when the reference gives no object the text is dropped, so the components
// below call this without checking their own label first.
void setLabel(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}

/// Counts the particle systems' hits on this object's colliders (rain on a roof).
class SandboxHitCounter : public Component, public PhysicsListener {
 public:
  Ref<Text> label;
  // Shows a zero count before the first hit has arrived.
  void start() override { setLabel(label, "Rain hits: 0"); }
  void onParticleCollision(GameObject*) override {
    // Counts before printing, so the first hit reads "Rain hits: 1".
    setLabel(label, "Rain hits: " + std::to_string(++hits_));
  }
  // Only the label is registered as a field; the running count stays out.
  static void reflect(TypeBuilder<SandboxHitCounter>& t) {
    t.field("label", &SandboxHitCounter::label);
  }

 private:
  int hits_ = 0;
};

/// Lights up while bodies are inside its trigger area.
class SandboxTriggerLight : public Component, public PhysicsListener {
 public:
  Ref<Text> label;
  Color idle = Color::rgba8(86, 180, 233, 90);
  Color lit = Color::rgba8(255, 200, 61, 200);
  // Puts the idle colour on the sprite, replacing whatever colour it had, and writes the zero
  // counts.
  void start() override { refresh(); }
  void onTriggerEnter2D(Collider2D*) override {
    // inside_ goes up and down, while entries_ only grows. After two bodies enter and one leaves,
    // the label reads "Trigger: 1 inside, 2 entries" and the light stays lit.
    ++inside_;
    ++entries_;
    refresh();
  }
  void onTriggerExit2D(Collider2D*) override {
    // Keeps the count from going negative on an exit with no counted entry; at -1 the next body to
    // enter would bring it to 0 and leave the light off.
    if (inside_ > 0) --inside_;
    refresh();
  }
  static void reflect(TypeBuilder<SandboxTriggerLight>& t) {
    t.field("label", &SandboxTriggerLight::label)
        .field("idle", &SandboxTriggerLight::idle)
        .field("lit", &SandboxTriggerLight::lit);
  }

 private:
  void refresh() {
    // Looks the sprite up on each change, so an object without one still updates its label.
    if (auto* s = gameObject()->getComponent<SpriteRenderer>()) s->color = inside_ > 0 ? lit : idle;
    setLabel(label, "Trigger: " + std::to_string(inside_) + " inside, " + std::to_string(entries_) +
                        " entries");
  }
  int inside_ = 0;
  int entries_ = 0;
};

/// Reports a breaking joint of its object.
class SandboxBreakReport : public Component, public PhysicsListener {
 public:
  Ref<Text> label;
  void onJointBreak2D(Joint2D*) override {
    setLabel(label, "Chain: broken");
    // The path tells which object's joint broke when several carry this component.
    Log::info("sandbox: a chain link broke on \"", gameObject()->path(), "\"");
  }
  static void reflect(TypeBuilder<SandboxBreakReport>& t) {
    t.field("label", &SandboxBreakReport::label);
  }
};

/// Activates an object after a delay of scaled game time.
class SandboxActivateAfter : public Component {
 public:
  Ref<GameObject> target;
  float delay = 1;
  void start() override {
    // The delay is read once, here; changing the field later does not move the call. The target is
    // resolved only when the call fires, so it is checked for null there.
    invoke(delay, [this] {
      if (GameObject* o = target.get()) o->setActive(true);
    });
  }
  static void reflect(TypeBuilder<SandboxActivateAfter>& t) {
    t.field("target", &SandboxActivateAfter::target).field("delay", &SandboxActivateAfter::delay);
  }
};

/// Keeps a line drawn between two objects (the spring's coil).
class SandboxTether : public Component {
 public:
  Ref<GameObject> from;
  Ref<GameObject> to;
  // Runs after update, routines and the after-update hooks in Engine::step, so both ends use
  // positions that this frame's movement has already reached.
  void lateUpdate() override {
    auto* line = gameObject()->getComponent<LineRenderer>();
    // With an end missing, the line keeps the points it last had.
    if (!line || !from || !to) return;
    line->points = {from->transform().position(), to->transform().position()};
  }
  static void reflect(TypeBuilder<SandboxTether>& t) {
    t.field("from", &SandboxTether::from).field("to", &SandboxTether::to);
  }
};

/// Runs a looping tween sequence around a square, turning at each corner.
class SandboxTweenPath : public Component {
 public:
  float side = 1.2f;
  float legSeconds = 0.6f;
  void start() override {
    Vec3 p = transform().position();
    // World positions fixed at start, so the path does not follow later moves of a parent. With
    // side 1.2 and p at the origin they are (1.2, 0), (1.2, 1.2), (0, 1.2) and (0, 0).
    Vec3 corners[4] = {p + Vec3(side, 0), p + Vec3(side, side), p + Vec3(0, side), p};
    Sequence s = tween::sequence();
    for (int i = 0; i < 4; ++i) {
      s.append(tween::move(gameObject(), corners[i], legSeconds).setEase(Ease::InOutSine));
      // The angles are absolute targets: 90, 180, 270 and 360 degrees.
      s.join(tween::rotate(gameObject(), 90.0f * (i + 1), legSeconds, RotateMode::Beyond360));
      // Even legs end enlarged at 1.25 and odd ones back at 1, so the fourth leg finishes at
      // normal size.
      s.append(tween::scale(gameObject(), i % 2 ? 1.0f : 1.25f, 0.15f).setEase(Ease::OutBack));
    }
    // The last leg ends at p, at 360 degrees and scale 1, so an object that began unrotated at
    // scale 1 restarts without a visible jump.
    s.setLoops(-1, LoopType::Restart);
  }
  static void reflect(TypeBuilder<SandboxTweenPath>& t) {
    t.field("side", &SandboxTweenPath::side).field("legSeconds", &SandboxTweenPath::legSeconds);
  }
};

/// Fills a scroll list with buttons made from a template; each reports its press.
class SandboxButtonList : public Component {
 public:
  TemplateRef item;
  Ref<GameObject> content;
  Ref<Text> label;
  int count = 12;
  void start() override {
    GameObject* parent = content.get();
    // Without a parent or a template the list stays empty.
    if (!parent || item.empty()) return;
    // Counts from 1 so that object name, caption and report carry the same number; a count of zero
    // or less makes no buttons.
    for (int i = 1; i <= count; ++i) {
      Placement at;
      at.parent = parent;
      GameObject* b = instantiate(item, at);
      // A failed copy ends the filling, and the buttons already made stay.
      if (!b) return;
      b->setName("Button" + std::to_string(i));
      if (Text* t = b->getComponentInChildren<Text>()) t->text = "Button " + std::to_string(i);
      if (Button* button = b->getComponent<Button>()) {
        // Captures i by value, so each button reports its own number and not the loop's last one.
        button->addListener([this, i] { setLabel(label, "Pressed: button " + std::to_string(i)); });
      }
    }
  }
  static void reflect(TypeBuilder<SandboxButtonList>& t) {
    t.field("item", &SandboxButtonList::item)
        .field("content", &SandboxButtonList::content)
        .field("label", &SandboxButtonList::label)
        .field("count", &SandboxButtonList::count);
  }
};

}  // namespace

ENG_COMPONENT(SandboxHitCounter, "SandboxHitCounter");
ENG_COMPONENT(SandboxTriggerLight, "SandboxTriggerLight");
ENG_COMPONENT(SandboxBreakReport, "SandboxBreakReport");
ENG_COMPONENT(SandboxActivateAfter, "SandboxActivateAfter");
ENG_COMPONENT(SandboxTweenPath, "SandboxTweenPath");
ENG_COMPONENT(SandboxTether, "SandboxTether");
ENG_COMPONENT(SandboxButtonList, "SandboxButtonList");

}  // namespace eng
