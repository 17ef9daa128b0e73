#pragma once
// Something whose picture can be swapped by name: sprite renderers and UI images. The
// animation controller's sprite tracks use it.

#include "platform/render/sprite.h"

namespace eng {

class SpriteTarget {
 public:
  virtual ~SpriteTarget() = default;
  virtual void setAnimatedSprite(const SpriteRef& sprite) = 0;
};

}  // namespace eng
