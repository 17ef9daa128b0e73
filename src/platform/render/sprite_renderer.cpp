/*
 * Connects sprite and line components to the renderer. Both add themselves in onEnable and remove
 * themselves in onDisable, supply a sort key built from layer, order and depth, and draw through
 * the RenderContext they are handed. Their render methods build one matrix from local units to
 * pixels, and the reflect functions list the fields that files, clones and tweens can reach.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/render/camera.h"
#include "platform/scene/type_builder.h"

ENG_ENUM_NAMES(eng::DrawMode, {"Simple", eng::DrawMode::Simple}, {"Sliced", eng::DrawMode::Sliced},
               {"Tiled", eng::DrawMode::Tiled});

namespace eng {

ENG_COMPONENT(SpriteRenderer, "SpriteRenderer");
ENG_COMPONENT(LineRenderer, "LineRenderer");

void SpriteRenderer::reflect(TypeBuilder<SpriteRenderer>& t) {
  t.field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY)
      .field("drawMode", &SpriteRenderer::drawMode)
      .field("size", &SpriteRenderer::size)
      .field("offset", &SpriteRenderer::offset)
      .field("sortingLayer", &SpriteRenderer::sortingLayer)
      .field("sortingOrder", &SpriteRenderer::sortingOrder);
}

void SpriteRenderer::onEnable() {
  Renderer::get().add(this);
}
void SpriteRenderer::onDisable() {
  // Unlike get in onEnable, the result of find is checked for null, so a component can be disabled
  // when there is no renderer.
  if (Renderer* r = Renderer::find()) r->remove(this);
}

SortKey SpriteRenderer::sortKey() const {
  return {sortingLayer.index(), sortingOrder, gameObject()->transform().position().z};
}

Vec2 SpriteRenderer::drawnSize() const {
  const Sprite* s = sprite.get();
  // Without a sprite there is no natural size to take, so simple drawing also falls back to the
  // size field.
  if (drawMode != DrawMode::Simple || !s) return size;
  return s->worldSize();
}

void SpriteRenderer::render(RenderContext& ctx) {
  const Sprite* s = sprite.get();
  if (!s || !ctx.camera) return;
  Vec2 sz = drawnSize();
  // Shifts the picture so that its pivot lands on the object's origin plus offset: a 2x1 sprite
  // with pivot 0.5, 0.5 and no offset starts at -1, -0.5.
  Affine2 local{1, 0, 0, 1, offset.x - s->pivot.x * sz.x, offset.y - s->pivot.y * sz.y};
  // The rightmost matrix applies first: pivot shift, then object transform, then world to pixels.
  // Another order would scale or rotate about the wrong point.
  Affine2 toPixel = ctx.pixelFromWorld() * transform().localToWorld() * local;
  // The reciprocal is the size of one picture pixel in local units: 0.01 at 100 pixels per unit.
  ctx.drawSprite(*s, toPixel, sz, color, drawMode, 1.0f / s->pixelsPerUnit, flipX, flipY);
}

void LineRenderer::reflect(TypeBuilder<LineRenderer>& t) {
  t.field("points", &LineRenderer::points)
      .field("useWorldSpace", &LineRenderer::useWorldSpace)
      .field("loop", &LineRenderer::loop)
      .field("width", &LineRenderer::width)
      .field("color", &LineRenderer::color)
      .field("sortingLayer", &LineRenderer::sortingLayer)
      .field("sortingOrder", &LineRenderer::sortingOrder);
}

void LineRenderer::onEnable() {
  Renderer::get().add(this);
}
void LineRenderer::onDisable() {
  if (Renderer* r = Renderer::find()) r->remove(this);
}

SortKey LineRenderer::sortKey() const {
  // Depth is fixed at 0, so lines are ordered by layer and sortingOrder, whatever the z of their
  // points.
  return {sortingLayer.index(), sortingOrder, 0};
}

void LineRenderer::render(RenderContext& ctx) {
  if (!ctx.camera || points.size() < 2) return;
  Affine2 toPixel = ctx.pixelFromWorld();
  if (!useWorldSpace) toPixel = toPixel * transform().localToWorld();
  std::vector<Vec2> px;
  px.reserve(points.size());
  for (const Vec3& p : points) px.push_back(toPixel.apply(p.xy()));
  // Width is converted straight from world units, so the object's own scale moves the points but
  // does not thicken the line.
  ctx.drawPolyline(px, width * ctx.pixelsPerWorldUnit(), color, loop);
}

}  // namespace eng
