#pragma once
// Something a canvas draws in its object's rect: the base of Image and Text.

#include "platform/render/renderer.h"
#include "platform/scene/component.h"
#include "platform/tween/color_target.h"
#include "platform/ui/rect_transform.h"

namespace eng {

/// What a graphic draws with.
struct UiDraw {
  RenderContext& ctx;
  Affine2 toPixel;  // the graphic's local space (the pivot at the origin) to target pixels
  float alpha = 1;  // of the canvas groups above
};

class Graphic : public Component, public ColorTarget {
 public:
  Color color = Color::white();
  /// Whether the pointer hits it (and so whatever button it belongs to).
  bool raycastTarget = true;

  RectTransform& rectTransform() const;
  /// Whether a screen point falls on its rect.
  bool hitTest(Vec2 screen) const;
  virtual void draw(UiDraw& d) = 0;

  /// A multiplier from the state of a button (pressed, disabled), separate from `color` so
  /// that colour tweens and button states do not overwrite each other.
  void setStateTint(Color tint) { stateTint_ = tint; }
  Color stateTint() const { return stateTint_; }
  /// color times the state tint, with the alpha of the canvas groups.
  Color drawColor(float groupAlpha) const;

  Color tweenColor() const override { return color; }
  void setTweenColor(Color c) override { color = c; }
  void awake() override;

 protected:
  template <class T>
  static void reflectGraphic(TypeBuilder<T>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
  }

 private:
  Color stateTint_ = Color::white();
};

/// Draws a texture into the local rectangle `r` (y up) that `toPixel` maps to target
/// pixels: one blit when the map is only scaled and rotated, else two triangles.
void drawTextureRect(RenderContext& ctx, SDL_Texture* texture, const Affine2& toPixel, Rect r,
                     Color color, bool snap = true);

}  // namespace eng
