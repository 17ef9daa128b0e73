#pragma once
// The orthographic camera: which part of the world the game screen shows.

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace eng {

class Camera : public Component {
 public:
  /// The camera tagged "MainCamera" that is active, else the first active camera.
  static Camera* main();

  /// Half the height of the playfield in world units.
  float orthographicSize = 6.4f;
  Color backgroundColor = Color::rgba8(191, 230, 250);

  /// Width over height of the playfield (the screen's reference size).
  float aspect() const;
  /// World point to game-screen pixels (bottom-left origin).
  Vec2 worldToScreenPoint(Vec3 world) const;
  /// Game-screen pixels to a world point at z 0.
  Vec3 screenToWorldPoint(Vec2 screen) const;
  /// World point to the playfield's 0..1 square from its bottom-left corner.
  Vec2 worldToViewportPoint(Vec3 world) const;
  Vec3 viewportToWorldPoint(Vec2 viewport) const;
  /// The playfield in world units: what the level's rules see.
  Rect worldRect() const;
  /// What the screen shows in world units: the playfield in the middle, widened to the
  /// screen's shape at the same scale.
  Rect viewRect() const;

  void onEnable() override;
  void onDisable() override;
  static void reflect(TypeBuilder<Camera>& t);
};

}  // namespace eng
