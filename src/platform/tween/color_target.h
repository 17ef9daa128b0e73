#pragma once
// What fade and colour tweens animate. Sprites, UI images and texts implement it next to
// Component; the tween reaches it through the Component it was given.

#include "platform/base/math.h"

namespace eng {

class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color tweenColor() const = 0;
  virtual void setTweenColor(Color color) = 0;
  /// True for a group alpha that fades its object's whole subtree (the UI's canvas group):
  /// an animated opacity then goes to it alone, and an animated colour passes it by.
  virtual bool fadesSubtree() const { return false; }
};

}  // namespace eng
