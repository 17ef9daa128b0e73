#pragma once
// A list that the pointer drags (vertically by default): `content` moves inside
// `viewport`, which should carry a RectMask to clip it. Released, the list glides on and
// slows down (inertia), and it never leaves its ends: content shorter than the viewport
// stays at the top (and at the left).

#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

namespace eng {

class ScrollRect : public Component {
 public:
  Ref<RectTransform> content;
  /// Null: this object's rect.
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  /// The share of its speed the list keeps after a second of gliding.
  float decelerationRate = 0.135f;

  /// The content's anchoredPosition.
  Vec2 contentPosition() const;
  /// Moves the content (kept within the ends) and stops any glide.
  void setContentPosition(Vec2 p);
  /// 1 at the top, 0 at the bottom (1 when everything fits).
  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float v);
  /// 0 at the left, 1 at the right (0 when everything fits).
  float horizontalNormalizedPosition() const;
  void setHorizontalNormalizedPosition(float v);
  /// Speed in viewport units per second.
  Vec2 velocity() const { return velocity_; }
  void stopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  void awake() override;
  void lateUpdate() override;
  static void reflect(TypeBuilder<ScrollRect>& t);

 private:
  friend class EventSystem;
  void beginDrag(Vec2 screen);
  void drag(Vec2 screen);
  void endDrag();

  RectTransform* view() const;
  Vec2 toView(Vec2 screen) const;
  /// The content's bounds in the viewport's space.
  Rect contentBounds() const;
  /// How far the content must move (viewport units) to sit within its ends.
  Vec2 overshoot() const;
  void moveContent(Vec2 byInView);
  void clamp();

  Vec2 velocity_;
  bool dragging_ = false;
  Vec2 dragStart_;       // pointer, viewport space
  Vec2 contentAtStart_;  // content bounds origin, viewport space
  Vec2 lastPosition_;    // content bounds origin at the last drag step
  double lastTime_ = 0;
};

}  // namespace eng
