#pragma once
// Draws a sprite at its object's transform.

#include "platform/render/renderer.h"
#include "platform/render/sprite_target.h"
#include "platform/scene/component.h"
#include "platform/tween/color_target.h"

namespace eng {

class SpriteRenderer : public Component,
                       public Renderable,
                       public ColorTarget,
                       public SpriteTarget {
 public:
  SpriteRef sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  DrawMode drawMode = DrawMode::Simple;
  /// Drawn size in local units for sliced and tiled drawing; simple drawing uses the
  /// sprite's own size.
  Vec2 size{1, 1};
  /// Moves the drawing off the object's origin, in local units: a picture grown past one edge
  /// keeps the object (and its collider) where it is.
  Vec2 offset{0, 0};
  SortingLayer sortingLayer;
  int sortingOrder = 0;

  /// The size the sprite is drawn at, in local units.
  Vec2 drawnSize() const;

  void onEnable() override;
  void onDisable() override;
  SortKey sortKey() const override;
  void render(RenderContext& ctx) override;
  Color tweenColor() const override { return color; }
  void setTweenColor(Color c) override { color = c; }
  void setAnimatedSprite(const SpriteRef& s) override { sprite = s; }
  static void reflect(TypeBuilder<SpriteRenderer>& t);
};

/// Draws a line strip through points, in world space or in the object's local space.
class LineRenderer : public Component, public Renderable, public ColorTarget {
 public:
  std::vector<Vec3> points;
  bool useWorldSpace = true;
  bool loop = false;
  float width = 0.05f;  // world units
  Color color = Color::white();
  SortingLayer sortingLayer;
  int sortingOrder = 0;

  void setPosition(size_t index, Vec3 p) {
    if (index >= points.size()) points.resize(index + 1);
    points[index] = p;
  }

  void onEnable() override;
  void onDisable() override;
  SortKey sortKey() const override;
  void render(RenderContext& ctx) override;
  Color tweenColor() const override { return color; }
  void setTweenColor(Color c) override { color = c; }
  static void reflect(TypeBuilder<LineRenderer>& t);
};

}  // namespace eng
