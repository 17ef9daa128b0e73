#pragma once
// The bow of bow levels: the player presses anywhere, pulls back and lets go. The bow aims
// opposite to the pull, shows a direction indicator that grows and changes colour with the
// pull, bends its string and, on release, fires the nocked arrow with a force that grows
// with the pull; the next arrow is nocked 0.4 s later. Arrows fly as bodies, turn with
// their flight, pop clickable parts, bounce off metal, slow down in water and otherwise
// stick into what they hit.

#include <functional>

#include "level/level_part.h"
#include "platform/base/math.h"
#include "platform/base/signal.h"
#include "platform/physics/physics_listener.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/template_ref.h"
#include "platform/time/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace douse {

class Bow : public eng::Component {
 public:
  float multiplyDragForce = 1.5f;  // replaced at start by the remote value
  float launchForce = 0;           // kept after a shot until a drag changes it
  eng::TemplateRef Arrow;
  eng::Ref<eng::GameObject> arrowPoint;       // the nocking point; its local x moves
  eng::Ref<eng::GameObject> arrowSpawnPoint;  // new arrows are made at and under it
  eng::Ref<eng::GameObject> directionArrow;   // the aiming indicator, with a sprite
  float maxDrag = 30;                         // replaced at start by the remote value
  /// Raised when a release fires the nocked arrow.
  eng::Signal<> fired;
  /// While `owner` exists, a release fires only when `filter` says so (a hint replay lets
  /// the bow shoot only when its step holds the game); otherwise the string goes back.
  void setFireFilter(const eng::Object* owner, std::function<bool()> filter);

  /// Indicator colours below 8, from 8 and from 12 of launch force.
  static constexpr eng::Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
  static constexpr eng::Color kOrange = eng::Color::rgba8(255, 112, 59, 225);
  static constexpr eng::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
  static eng::Color indicatorColor(float launchForce);
  static constexpr float kColorSeconds = 0.2f;
  /// Seconds from a shot to the next nocked arrow.
  static constexpr float kReloadSeconds = 0.4f;
  /// The least launch force that fires; a pull below kMinPull world units changes nothing.
  static constexpr float kMinForce = 2;
  static constexpr float kMinPull = 0.1f;

  void SpawnArrow();
  void DragStart();
  void Dragging();
  void DragRelease();
  void Fire();
  eng::Routine CreateNextArrow(float time);

  /// The nocked arrow (after a shot, until the next one exists, the arrow just fired).
  eng::GameObject* nockedArrow() const { return arrow.get(); }
  float filled() const { return isFilled; }
  bool stretched() const { return arrowStretched; }
  float minLimit() const { return minLimited; }
  float maxLimit() const { return maxLimited; }
  eng::Vec2 dragStart() const { return dragStartPos; }

  void start() override;
  void update() override;
  static void reflect(eng::TypeBuilder<Bow>& t);

 private:
  /// The pointer in world units, through the main camera.
  bool pointerWorld(eng::Vec2& out) const;

  eng::Ref<eng::GameObject> arrow;
  std::function<bool()> fireFilter_;
  eng::ObjectId fireFilterOwner_;
  float minLimited = -0.76f;
  float maxLimited = -0.37f;
  bool arrowStretched = false;
  float isFilled = 0;
  eng::Vec2 dragStartPos;
  eng::Vec2 draggingPos;
  eng::Color orange = kOrange;
  float min_launch_fill = 0.9f;
};

/// An arrow: nocked (kinematic, no collisions) until the bow sends it "Fire".
class Arrow : public eng::Component, public eng::PhysicsListener {
 public:
  eng::TemplateRef particles;  // the pop where it bursts a clickable part

  /// Below this speed after a contact it drops instead of sticking.
  static constexpr float kStickSpeed = 0.5f;
  /// Water divides its velocity by this on entry.
  static constexpr float kWaterSlowdown = 1.5f;

  void Fire(float force);
  bool firing() const { return isFiring; }
  /// Stuck into what it hit (it then rides along with it).
  bool stuck() const { return stuck_; }

  void start() override;
  void update() override;
  void onCollisionEnter2D(const eng::Collision2D& c) override;
  void onTriggerEnter2D(eng::Collider2D* other) override;
  static void reflect(eng::TypeBuilder<Arrow>& t);

 private:
  eng::Collider2D* shape() const;
  void setShapeEnabled(bool on) const;
  void stop();
  void burst();

  eng::Ref<eng::Rigidbody2D> rb;
  bool isFiring = false;
  bool stuck_ = false;
  bool gone_ = false;  // destroyed: later reports of the same step are ignored
};

/// The pull meter of bow levels: fills with the bow's launch force and tells a new player
/// when to let go.
class BowFillBar : public eng::Component, public LevelPart {
 public:
  eng::Ref<eng::Image> fillbar;
  eng::Ref<eng::Text> fillbarText;

  float multiplier() const { return fill_bar_multiply; }

  void awake() override;
  void start() override;
  void update() override;
  static void reflect(eng::TypeBuilder<BowFillBar>& t);

 private:
  void showLabel(bool full);

  eng::Ref<Bow> newBow;
  float fill_bar_multiply = 1.1f;
  int labelShown_ = -1;  // 0: the swipe text, 1: the release text, -1: none yet
};

/// The bow's string: two lines, from one end to the nocking point and on to the other end.
class BowString : public eng::Component {
 public:
  eng::Ref<eng::GameObject> pos1, pos2, pos3;
  eng::Color mat = eng::Color::rgba8(0x1F, 0x24, 0x30);  // the lines' colour
  eng::SortingLayer sortingLayer;
  int sortingOrder = 0;
  static constexpr float kWidth = 0.05f;

  eng::LineRenderer* line(int i) const { return i == 1 ? line1.get() : line2.get(); }

  void start() override;
  void lateUpdate() override;
  static void reflect(eng::TypeBuilder<BowString>& t);

 private:
  eng::Ref<eng::LineRenderer> line1, line2;
  eng::Ref<eng::GameObject> go1, go2;
};

}  // namespace douse
