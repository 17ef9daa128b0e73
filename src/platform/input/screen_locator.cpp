/*
 * Keeps one process-wide list of locators, sorted from the highest priority down, and asks them in
 * turn until one returns a point; the main camera is the fallback.
 */
#include "platform/input/screen_locator.h"

#include <algorithm>
#include <vector>

#include "platform/render/camera.h"
#include "platform/scene/game_object.h"

namespace eng {
namespace {
struct Entry {
  int id;
  int priority;
  ScreenLocator fn;
};
std::vector<Entry>& locators() {
  // Created on first use, so locators can be added during static initialisation.
  static std::vector<Entry> l;
  return l;
}
int gNextId = 1;
}  // namespace

int addScreenLocator(ScreenLocator locator, int priority) {
  auto& l = locators();
  int id = gNextId++;
  l.push_back({id, priority, std::move(locator)});
  // The stable sort leaves locators of equal priority in the order they were added.
  std::stable_sort(l.begin(), l.end(),
                   [](const Entry& a, const Entry& b) { return a.priority > b.priority; });
  return id;
}

void removeScreenLocator(int id) {
  auto& l = locators();
  l.erase(std::remove_if(l.begin(), l.end(), [id](const Entry& e) { return e.id == id; }), l.end());
}

std::optional<Vec2> locateOnScreen(GameObject* object) {
  if (!object) return std::nullopt;
  for (const Entry& e : locators())
    if (auto p = e.fn(object)) return p;
  // Objects of the world: through the main camera.
  if (Camera* cam = Camera::main()) return cam->worldToScreenPoint(object->transform().position());
  // No locator knew the object and there is no main camera.
  return std::nullopt;
}

}  // namespace eng
