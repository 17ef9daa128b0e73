#pragma once
// Lets a fixed piece of the level that meets the playfield's edge (ground, a ledge, the
// water) carry on to the edge of the view, so that a window of another shape shows it
// continuing rather than ending in mid-air. Only the picture grows: the object and its
// collider stay where the level put them, so the rules see the same level at any shape.

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace douse {

class ReachViewEdge : public eng::Component {
 public:
  /// How close to a playfield edge a picture's side counts as meeting it (world units): a
  /// piece the level keeps a little off the edge stays off it.
  static constexpr float kTouch = 0.02f;
  /// How far past the view's edge the grown side reaches: its outline stays out of sight and a
  /// bobbing picture never uncovers the gap.
  static constexpr float kMargin = 0.5f;

  /// `drawn` with each side that meets (or passes) the same side of `field` moved out to
  /// `view`'s side plus the margin; other sides as they were.
  static eng::Rect reach(eng::Rect drawn, eng::Rect field, eng::Rect view);

  void lateUpdate() override;
  static void reflect(eng::TypeBuilder<ReachViewEdge>& t);

 private:
  void apply(eng::Rect field, eng::Rect view);
  bool captured_ = false, fixed_ = true;
  eng::Vec2 baseSize_, baseOffset_;
  eng::Rect lastView_;
};

}  // namespace douse
