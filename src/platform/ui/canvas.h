#pragma once
// A UI root: draws the graphics of its object and descendants in hierarchy order (depth
// first, a parent under its children), over the screen in game-screen pixels.
//
//   ScreenSpaceOverlay  above everything of the world; overlay canvases are drawn in order
//                       of sortingOrder
//   ScreenSpaceCamera   in front of the camera: sorted among the world's renderables by
//                       sortingLayer and sortingOrder, so that effects with a sorting order
//                       can show between two dialogs
//
// A canvas below another one is part of it, unless it has overrideSorting: then it draws
// on its own with its own sortingLayer and sortingOrder, in its root canvas's mode.

#include "platform/render/renderer.h"
#include "platform/scene/component.h"
#include "platform/tween/color_target.h"

namespace eng {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component, public Renderable {
 public:
  /// Overlay canvases sort on this sorting layer index, past every real one.
  static constexpr int kOverlayLayer = 1 << 20;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  SortingLayer sortingLayer;
  int sortingOrder = 0;
  bool overrideSorting = false;

  /// No enabled canvas above it.
  bool isRootCanvas() const;
  /// Draws on its own: a root canvas, or a nested one with overrideSorting.
  bool drawsSeparately() const;
  Canvas* rootCanvas();
  const Canvas* rootCanvas() const;
  RenderMode effectiveRenderMode() const;
  /// Registration order among canvases, the last tie-break of sorting.
  uint64_t sequence() const { return sequence_; }
  /// The topmost graphic that catches rays at a screen point, among what this canvas
  /// draws itself; null when none.
  Graphic* raycast(Vec2 screen);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  SortKey sortKey() const override;
  void render(RenderContext& ctx) override;
  static void reflect(TypeBuilder<Canvas>& t);

 private:
  uint64_t sequence_ = 0;
};

/// Fades and locks a part of the UI: its alpha multiplies the graphics of the object and
/// its descendants; without interactable their buttons do not respond; without
/// blocksRaycasts the pointer goes through them.
/// Fades, and keeps from being pressed, everything below it. Fade tweens and opacity
/// tracks on its object move `alpha`, so a whole panel fades as one.
class CanvasGroup : public Component, public ColorTarget {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Stops the groups above from applying here.
  bool ignoreParentGroups = false;

  Color tweenColor() const override { return {1, 1, 1, alpha}; }
  void setTweenColor(Color c) override { alpha = c.a; }
  bool fadesSubtree() const override { return true; }
  static void reflect(TypeBuilder<CanvasGroup>& t);
};

/// Clips what its descendants draw to its rect (the rect's screen bounds), and keeps the
/// pointer from reaching them outside it. A scroll list's viewport has one.
class RectMask : public Component {
 public:
  void awake() override;
  static void reflect(TypeBuilder<RectMask>& t);
};

/// The product of the canvas groups from `object` up (the object's own included).
float groupAlphaOf(const GameObject* object);
/// Whether no canvas group from `object` up turns off interaction (or raycasts).
bool groupsAllowInteraction(const GameObject* object);
bool groupsBlockRaycasts(const GameObject* object);

}  // namespace eng
