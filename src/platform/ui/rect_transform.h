#pragma once
// The rectangle of a UI object, laid out against its parent's rectangle.
//
// UI world units are game-screen pixels: a canvas covers the screen with its origin at the
// bottom-left, so a UI object's world position is where it shows on the screen.
//
// The object's Transform stays its one pose: rotation and scale apply about the pivot, and
// the local position is the pivot's place in the parent's space. anchoredPosition is the
// same position measured from the anchors' reference point. Setting either moves the
// element; a move made through the Transform (a tween) is taken into anchoredPosition at
// the next layout instead of being undone. When the component wakes, a non-zero local
// position (a file's "position", a placement) wins over anchoredPosition.
//
//   anchorMin, anchorMax  corners of the anchor box, as fractions of the parent's rect
//   sizeDelta             the rect's size minus the anchor box's size
//   pivot                 the point of the rect (0..1 of its size) at the local position

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace eng {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  /// The object's RectTransform, added when it has none.
  static RectTransform& on(GameObject* object);

  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);
  /// The lower-left and upper-right corners relative to the anchor box's corners.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void setOffsetMin(Vec2 v);
  void setOffsetMax(Vec2 v);
  /// Anchors over the whole parent, edges at `inset` from the parent's edges.
  void stretch(float inset = 0);
  /// Changes sizeDelta so that the rect gets this size under the current anchors.
  void setSize(Vec2 size);

  /// The rect in local space (the pivot is the origin).
  Rect rect() const;
  Vec2 size() const;
  /// The corners in world space (screen pixels): bottom-left, bottom-right, top-right,
  /// top-left.
  void worldCorners(Vec2 out[4]) const;
  /// The axis-aligned bounds of the corners in world space.
  Rect worldRect() const;
  Vec2 worldCenter() const;
  /// Whether a world point falls on the rect, through rotation and scale.
  bool containsWorldPoint(Vec2 p) const;

  /// Places the element against its parent now. Every frame's layout does it for all
  /// elements of a canvas; reading the rect or the position does it for this one. Nothing
  /// is worked out again when none of what the placement reads changed since the last one
  /// (the fields, the Transform's local position, the parent's rect, the screen's size).
  void resolve() const;
  /// As resolve(), for the layout pass, which goes top-down: the parent's RectTransform
  /// (null when it has none) was placed just before, so its rect is taken as it is.
  void resolveUnder(const RectTransform* parent) const;
  /// resolveUnder(parent), then the rect: for walks down a tree that place each object
  /// once instead of checking all of its ancestors again.
  Rect rectUnder(const RectTransform* parent) const {
    resolveUnder(parent);
    return rect_;
  }
  /// How many times the placement was worked out (not found unchanged); for tests.
  int placements() const { return placements_; }

  void awake() override;
  static void reflect(TypeBuilder<RectTransform>& t);

 private:
  Rect parentRect() const;
  void place(const Rect& parentRect) const;

  // What the last placement read and left; equal inputs give the same placement.
  struct Inputs {
    Rect parent;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition, localPosition;
    bool operator==(const Inputs&) const = default;
  };
  mutable Inputs last_{};
  mutable bool lastValid_ = false;  // false after a root canvas's placement
  mutable int placements_ = 0;
  mutable Vec2 anchoredPosition_;
  mutable Vec2 written_;  // the local position the last resolve left in the Transform
  mutable bool placed_ = false;
  mutable Rect rect_;
};

}  // namespace eng
