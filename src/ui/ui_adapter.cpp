/*
 * Turns the screen's safe area into anchors for one panel. onEnable applies it at once, and update
 * reads it each frame but re-anchors only when it differs from the area last applied.
 */
#include "ui/ui_adapter.h"

#include "platform/render/screen.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(UIAdapter, "UIAdapter");

void UIAdapter::reflect(eng::TypeBuilder<UIAdapter>&) {}

void UIAdapter::onEnable() {
  rectTransform = &eng::RectTransform::on(gameObject());
  safeArea = eng::Screen::safeArea();
  RefreshPanel(safeArea);
}

void UIAdapter::update() {
  lastSafeArea = eng::Screen::safeArea();
  if (lastSafeArea == safeArea) return;
  safeArea = lastSafeArea;
  RefreshPanel(safeArea);
}

void UIAdapter::RefreshPanel(eng::Rect area) {
  eng::RectTransform* rt = rectTransform.get();
  if (!rt) return;
  float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
  // Anchors are fractions of the screen: an area at (0, 100) sized 1000 x 1800 on a 1000 x 2000
  // screen gives (0, 0.05) to (1, 0.95).
  rt->anchorMin = {area.x / w, area.y / h};
  rt->anchorMax = {(area.x + area.width) / w, (area.y + area.height) / h};
}

}  // namespace douse
