#pragma once
// Finds where an object appears on the game screen, so that scripts and tests can tap it
// by its path. Each drawing layer (world camera, UI) adds a locator; the one with the
// highest priority that knows the object answers.

#include <functional>
#include <optional>

#include "platform/base/math.h"

namespace eng {

class GameObject;

using ScreenLocator = std::function<std::optional<Vec2>(GameObject*)>;

int addScreenLocator(ScreenLocator locator, int priority);
void removeScreenLocator(int id);
/// The screen point (game pixels, bottom-left origin) at which `object` can be tapped.
std::optional<Vec2> locateOnScreen(GameObject* object);

}  // namespace eng
