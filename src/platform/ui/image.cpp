/*
 * Draws a sprite or a flat colour into the object's rect. Drawing first works out the colour and
 * the area, shrinking the area when the aspect is kept, then moves the origin to the area's
 * bottom-left corner. From there a filled image goes out as triangles, an image without a sprite
 * as a plain rectangle, and the rest through the context's sprite drawing in one of its modes.
 */
#include "platform/ui/image.h"

#include <cmath>

#include "platform/scene/type_builder.h"

ENG_ENUM_NAMES(eng::ImageType, {"Simple", eng::ImageType::Simple},
               {"Sliced", eng::ImageType::Sliced}, {"Tiled", eng::ImageType::Tiled},
               {"Filled", eng::ImageType::Filled});
ENG_ENUM_NAMES(eng::FillMethod, {"Horizontal", eng::FillMethod::Horizontal},
               {"Vertical", eng::FillMethod::Vertical}, {"Radial360", eng::FillMethod::Radial360});

namespace eng {

ENG_COMPONENT(Image, "Image");

void Image::reflect(TypeBuilder<Image>& t) {
  reflectGraphic(t);
  t.field("sprite", &Image::sprite)
      .field("type", &Image::type)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillClockwise", &Image::fillClockwise)
      .field("fillAmount", &Image::fillAmount_, &Image::fillAmount, &Image::setFillAmount)
      .field("preserveAspect", &Image::preserveAspect);
}

void Image::awake() {
  Graphic::awake();
  fillAmount_ = clamp01(fillAmount_);  // as a file may give it
}

// A 64 by 32 sprite at 200 pixels per unit gives 64 * 100 / 200 = 32 by 16.
Vec2 Image::nativeSize() const {
  const Sprite* s = sprite.get();
  if (!s) return {};
  return s->pixelSize * (kReferencePixelsPerUnit / s->pixelsPerUnit);
}

void Image::setNativeSize() {
  if (sprite.get()) rectTransform().setSize(nativeSize());
}

void Image::draw(UiDraw& d) {
  Rect r = rectTransform().rect();
  Color c = drawColor(d.alpha);
  if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
  const Sprite* s = sprite.get();
  Rect area = r;
  if (s && preserveAspect && (type == ImageType::Simple || type == ImageType::Filled) &&
      s->pixelSize.y > 0) {
    // Only the side with room to spare shrinks, and the pivot shares out the gap. A square sprite
    // in a 200 by 100 rect gets width 100, and a pivot x of 0.5 moves the area right by 50.
    float aspect = s->pixelSize.x / s->pixelSize.y;
    Vec2 pv = rectTransform().pivot;
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      area.x += (r.width - w) * pv.x;
      area.width = w;
    } else {
      float h = r.width / aspect;
      area.y += (r.height - h) * pv.y;
      area.height = h;
    }
  }
  Affine2 m = d.toPixel * Affine2{1, 0, 0, 1, area.x, area.y};
  Vec2 size{area.width, area.height};
  if (type == ImageType::Filled) {
    std::vector<Vec2> tris = fillTriangles(fillMethod, fillOrigin, fillClockwise, fillAmount_);
    if (tris.empty()) return;
    SDL_Texture* tex = nullptr;
    if (s) {
      // The root of the determinant is the matrix's average scale. With a determinant of 4, an
      // area 100 wide and a sprite 50 pixels wide, each sprite pixel covers 2 * 100 / 50 = 4
      // target pixels.
      float pxPerSpritePx =
          std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) * area.width / s->pixelSize.x;
      tex = d.ctx.renderer.spriteTexture(*s, pxPerSpritePx, nullptr);
      // A null texture below means a flat fill, so a sprite whose texture fails must stop here or
      // it would show as a solid shape.
      if (!tex) return;
    }
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255)); };
    SDL_Color sc{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    std::vector<SDL_Vertex> verts;
    verts.reserve(tris.size());
    // Each point serves twice: scaled by the area it is a position, and with y turned over it is a
    // picture coordinate.
    for (const Vec2& u : tris) {
      Vec2 p = m.apply({u.x * size.x, u.y * size.y});
      verts.push_back({{p.x, p.y}, sc, {u.x, 1 - u.y}});
    }
    d.ctx.drawGeometry(tex, verts.data(), static_cast<int>(verts.size()));
    return;
  }
  if (!s) {
    drawTextureRect(d.ctx, nullptr, m, {0, 0, size.x, size.y}, c);
    return;
  }
  float unitsPerSpritePixel = kReferencePixelsPerUnit / s->pixelsPerUnit;
  DrawMode mode = DrawMode::Simple;
  // A sliced image whose sprite has no border stays in Simple mode.
  if (type == ImageType::Sliced && s->hasBorder()) mode = DrawMode::Sliced;
  if (type == ImageType::Tiled) mode = DrawMode::Tiled;
  d.ctx.drawSprite(*s, m, size, c, mode, mode == DrawMode::Simple ? 0 : unitsPerSpritePixel);
}

}  // namespace eng
