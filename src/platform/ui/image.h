#pragma once
// Draws a sprite, or a flat colour without one, in its object's rect.
//
// Size of a sprite's pixels: one picture pixel covers 100 / pixelsPerUnit screen pixels,
// so a sprite of the default 100 pixels per unit shows at its own size (setNativeSize), and
// one exported at 200 pixels per unit shows at half. Sliced borders and tiles use the same
// size.

#include "platform/render/sprite.h"
#include "platform/render/sprite_target.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image_fill.h"

namespace eng {

enum class ImageType { Simple, Sliced, Tiled, Filled };

class Image : public Graphic, public SpriteTarget {
 public:
  static constexpr float kReferencePixelsPerUnit = 100;

  SpriteRef sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  /// See image_fill.h for the origins of each method.
  int fillOrigin = 0;
  bool fillClockwise = true;
  /// Fit the sprite inside the rect without stretching it (simple and filled images).
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

  /// The sprite's own size in screen pixels; zero without a sprite.
  Vec2 nativeSize() const;
  /// Sizes the rect to the sprite's own size.
  void setNativeSize();

  void awake() override;
  void draw(UiDraw& d) override;
  void setAnimatedSprite(const SpriteRef& s) override { sprite = s; }
  static void reflect(TypeBuilder<Image>& t);

 private:
  float fillAmount_ = 1;
};

}  // namespace eng
