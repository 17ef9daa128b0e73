#pragma once
// Keeps a dialog's box, with everything that sticks out of it (a title plate, a close
// button on its corner), inside the screen's safe area and clear of the banner strip at its
// bottom: the box moves in from an edge, and shrinks when it does not fit at all. It never
// grows past its own size. The box's scale may also be animated (a dialog popping in): the
// fit multiplies whatever the animation set.

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace douse {

class SafeFit : public eng::Component {
 public:
  float clearBottom = 140;              // kept free above the safe area's bottom: the banner strip
  float margin = 8;                     // kept free inside the other edges
  eng::Ref<eng::GameObject> keepBelow;  // a sibling the box must stay under (a coin bar)

  /// Where the box may lie, in screen pixels (bottom-left origin).
  eng::Rect allowedArea() const;
  /// The box and all it holds at scale 1, relative to its pivot (masked lists count by
  /// their viewport).
  eng::Rect contentBounds() const;
  float fitScale() const { return fit_; }
  /// How many times the fit was worked out (not found unchanged); for tests.
  int fits() const { return fits_; }

  void start() override;
  void lateUpdate() override;
  static void reflect(eng::TypeBuilder<SafeFit>& t);

 private:
  void apply();
  eng::Vec2 designed_;  // the anchored position the template gave
  float fit_ = 1;
  float written_ = 1;  // the scale the last fit left on the box
  bool started_ = false;
  // What the last fit read; when it wrote nothing, the same reads need no new fit.
  struct Reads {
    eng::Rect area, box;
    eng::Vec3 scale, position;
    eng::Vec2 anchored, designed;
    bool operator==(const Reads&) const = default;
  };
  Reads settledOn_{};
  bool settled_ = false;
  int fits_ = 0;
};

}  // namespace douse
