#pragma once
// The level's tap handler: a tap on a part tagged "clickable" removes it and announces it
// through onDismiss to every mechanism that watches it. One per level scene.

#include <functional>
#include <set>

#include "platform/base/math.h"
#include "platform/base/signal.h"
#include "platform/scene/component.h"
#include "platform/scene/template_ref.h"

namespace douse {

class UselessClickHint;

class ClickDismiss : public eng::Component {
 public:
  eng::Ref<UselessClickHint> uselessClickHint;
  eng::TemplateRef particles;
  /// Made where a tap hit nothing tappable (a small ink ripple that removes itself).
  eng::TemplateRef missRipple;
  /// Raised with the removed clickable object, while it still exists.
  eng::Signal<eng::GameObject*> onDismiss;
  /// Asked before a tapped part is removed: false keeps it (a hint replay lets only the part
  /// its hand points at go). One filter; setting another replaces it.
  void setTapFilter(const eng::Object* owner, std::function<bool(eng::GameObject*)> filter);

  /// The removal: a copy of the part's picture squashes (wider and flatter), swells to
  /// 115 % and fades, 180 ms in all. The part itself goes at once.
  static constexpr float kSquashSeconds = 0.04f;
  static constexpr float kSquashWidth = 1.08f;
  static constexpr float kSquashHeight = 0.86f;
  static constexpr float kPopScale = 1.15f;
  static constexpr float kPopGrowSeconds = 0.06f;
  static constexpr float kPopFadeSeconds = 0.08f;
  /// The pop sound's pitch for a part: its own within 1 ± kPopPitchSpread, the same for the
  /// same part every time (from its name and place), so that a run of removals does not
  /// sound like one note repeated.
  static constexpr float kPopPitchSpread = 0.1f;
  static float popPitch(const eng::GameObject* part);
  /// Makes that copy of `part` (null when it draws nothing); it removes itself.
  static eng::GameObject* popGhost(eng::GameObject* part);

  /// Taps in a row that hit nothing clickable before the notice slides in.
  static constexpr int kUselessTapsBeforeNotice = 3;

  /// The first object tagged "clickable" among the shapes at a world point, in the physics
  /// query's order, or null.
  static eng::GameObject* clickableAt(eng::Vec2 worldPoint);
  /// Handles a tap at a screen point as a player's tap would be handled.
  void tapAt(eng::Vec2 screenPoint);
  /// Removes a clickable part: its effect and sound, then onDismiss. False when it was
  /// removed before (a part is never removed twice) or is not clickable.
  bool dismiss(eng::GameObject* clickable);
  bool isDismissed(const eng::GameObject* o) const;
  int uselessClicks() const { return uselessClickCount; }

  void update() override;
  static void reflect(eng::TypeBuilder<ClickDismiss>& t);

 private:
  // The filter runs only while its owner exists.
  std::function<bool(eng::GameObject*)> tapFilter_;
  eng::ObjectId tapFilterOwner_;
  int uselessClickCount = 0;
  std::set<uint64_t> dismissed_;
};

}  // namespace douse
