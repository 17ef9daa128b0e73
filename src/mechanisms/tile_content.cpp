/*
 * Sizes this object's sprite once, at start, from its parent's; unless both have a sprite
 * renderer, nothing is changed.
 */
#include "mechanisms/tile_content.h"

#include "platform/render/sprite_renderer.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(TileContent, "TileContent");

void TileContent::start() {
  eng::GameObject* parent = gameObject()->parent();
  auto* own = gameObject()->getComponent<eng::SpriteRenderer>();
  auto* outer = parent ? parent->getComponent<eng::SpriteRenderer>() : nullptr;
  if (!own || !outer) return;
  // A parent drawn at 3 by 2 gives 2.8 by 1.8.
  own->size = outer->drawnSize() - offset;
  own->sortingOrder = outer->sortingOrder + 1;
}

}  // namespace douse
