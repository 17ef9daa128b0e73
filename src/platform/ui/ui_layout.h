#pragma once
// The layout pass of a canvas, top-down: a content-size fitter sizes its object, the
// object's rect is placed against its parent, then a layout group places its children.
// Canvases run it before drawing and the event system before hit testing.

#include "platform/base/math.h"

namespace eng {

class GameObject;

void layoutTree(GameObject* root);
/// The size an object asks for: its layout group's, else its text's, else its rect's.
Vec2 preferredSizeOf(GameObject* object);

}  // namespace eng
