/*
 * Supplies what UI graphics share: the object's rect, the pointer test, the final colour and the
 * routine that puts a texture or a flat colour on the target. Colours stay floats until they are
 * drawn. drawTextureRect has two paths: a matrix with perpendicular axes becomes one rectangle
 * with an angle and a flip, and a skewed or collapsed one becomes four transformed corners.
 */
#include "platform/ui/graphic.h"

#include <cmath>

namespace eng {

RectTransform& Graphic::rectTransform() const {
  return RectTransform::on(gameObject());
}

void Graphic::awake() {
  RectTransform::on(gameObject());
}

bool Graphic::hitTest(Vec2 screen) const {
  return rectTransform().containsWorldPoint(screen);
}

Color Graphic::drawColor(float groupAlpha) const {
  return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b,
          color.a * stateTint_.a * groupAlpha};
}

namespace {
// Clamps before scaling so that the cast cannot overflow a byte; 0.5 gives 127.5, which rounds to
// 128.
Uint8 byte(float v) {
  return static_cast<Uint8>(std::lround(clamp01(v) * 255));
}
}  // namespace

void drawTextureRect(RenderContext& ctx, SDL_Texture* tex, const Affine2& m, Rect r, Color color,
                     bool snap) {
  if (color.a <= 0 || r.width <= 0 || r.height <= 0) return;
  float ax = m.a, ay = m.b, bx = m.c, by = m.d;
  float lenA = std::sqrt(ax * ax + ay * ay), lenB = std::sqrt(bx * bx + by * by);
  // The dot product is compared with the axis lengths, so the tolerance limits the angle between
  // the axes whatever the scale.
  bool orthogonal = lenA > 0 && lenB > 0 && std::fabs(ax * bx + ay * by) <= 1e-3f * lenA * lenB;
  if (orthogonal) {
    Vec2 c = m.apply(r.center());
    float w = lenA * r.width, h = lenB * r.height;
    SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
    if (snap) {
      // Whole pixels: a picture drawn at its own size then blits unscaled and crisp.
      dst = {std::round(dst.x), std::round(dst.y), std::round(w), std::round(h)};
    }
    double angle = std::atan2(ay, ax) * kRadToDeg;
    // Axes (1, 0) and (0, -1) give -1, the usual case; (1, 0) and (0, 1) give 1 and need the flip.
    bool mirrored = (ax * by - ay * bx) > 0;  // local y up normally turns into target y down
    SDL_Color sc{byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    if (std::fabs(angle) < 1e-3) angle = 0;
    if (!tex) {
      if (angle == 0) {
        ctx.fillRect(dst, sc);
        return;
      }
      tex = ctx.renderer.whiteTexture();
      if (!tex) return;
    }
    // The white texture is opaque: a flat colour needs no blending.
    ctx.copy(tex, nullptr, dst, sc, angle, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE,
             tex == ctx.renderer.whiteTexture() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return;
  }
  Vec2 cs[4] = {m.apply({r.x, r.y}), m.apply({r.xMax(), r.y}), m.apply({r.xMax(), r.yMax()}),
                m.apply({r.x, r.yMax()})};
  // Picture rows run down while local y runs up, so the bottom corners take v = 1.
  Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  ctx.drawQuad(tex, cs, uv, color);
}

}  // namespace eng
