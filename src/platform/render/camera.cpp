/*
 * Keeps a list of the enabled cameras and converts points between world units, the playfield's
 * unit square and screen pixels. onEnable and onDisable maintain the list that main searches. The
 * conversions rest on two rectangles: worldRect, sized from orthographicSize and the reference
 * aspect, and viewRect, which stretches it about the same centre to the real screen.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <vector>

#include "platform/render/screen.h"
#include "platform/scene/type_builder.h"

namespace eng {

ENG_COMPONENT(Camera, "Camera");

void Camera::reflect(TypeBuilder<Camera>& t) {
  t.field("orthographicSize", &Camera::orthographicSize)
      .field("backgroundColor", &Camera::backgroundColor);
}

namespace {
std::vector<Camera*>& enabledCameras() {
  static std::vector<Camera*> cams;
  return cams;
}
}  // namespace

void Camera::onEnable() {
  enabledCameras().push_back(this);
}

void Camera::onDisable() {
  auto& cams = enabledCameras();
  cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
}

Camera* Camera::main() {
  auto& cams = enabledCameras();
  // The list is in the order the cameras were enabled, so of two tagged cameras the one enabled
  // earlier wins.
  for (Camera* c : cams)
    if (c->gameObject()->compareTag("MainCamera")) return c;
  return cams.empty() ? nullptr : cams.front();
}

float Camera::aspect() const {
  Vec2 ref = Screen::referenceSize();
  return ref.x / ref.y;
}

Rect Camera::viewRect() const {
  Rect p = worldRect();
  Vec2 ref = Screen::referenceSize();
  // With a reference width of 400 and a screen 600 wide, a playfield 5 units wide gives a view 7.5
  // wide.
  float w = p.width * static_cast<float>(Screen::width()) / ref.x;
  float h = p.height * static_cast<float>(Screen::height()) / ref.y;
  Vec2 c = p.center();
  return {c.x - w / 2, c.y - h / 2, w, h};
}

Rect Camera::worldRect() const {
  Vec3 c = gameObject()->transform().position();
  // Size 6 and aspect 0.5 give a height of 12 and a width of 6.
  float h = orthographicSize * 2, w = h * aspect();
  return {c.x - w / 2, c.y - h / 2, w, h};
}

Vec2 Camera::worldToViewportPoint(Vec3 world) const {
  Rect r = worldRect();
  return {(world.x - r.x) / r.width, (world.y - r.y) / r.height};
}

Vec3 Camera::viewportToWorldPoint(Vec2 v) const {
  Rect r = worldRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, 0};
}

Vec2 Camera::worldToScreenPoint(Vec3 world) const {
  Rect r = viewRect();
  return {(world.x - r.x) / r.width * static_cast<float>(Screen::width()),
          (world.y - r.y) / r.height * static_cast<float>(Screen::height())};
}

Vec3 Camera::screenToWorldPoint(Vec2 screen) const {
  Rect r = viewRect();
  return {r.x + screen.x / static_cast<float>(Screen::width()) * r.width,
          r.y + screen.y / static_cast<float>(Screen::height()) * r.height, 0};
}

}  // namespace eng
