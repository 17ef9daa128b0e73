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
};

}  // namespace eng
