/*
 * Copies the reflected sortingOrder into the object's LineRenderer once, so later changes to the
 * field do not reach the line.
 */
#include "mechanisms/line_layer.h"

#include "platform/render/sprite_renderer.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(LineLayer, "LineLayer");

void LineLayer::reflect(eng::TypeBuilder<LineLayer>& t) {
  t.field("sortingOrder", &LineLayer::sortingOrder);
}

void LineLayer::start() {
  if (auto* line = gameObject()->getComponent<eng::LineRenderer>())
    line->sortingOrder = sortingOrder;
}

}  // namespace douse
