/*
 * Raises the figure once at start: a recursive walk lifts the sprites, then the particle systems
 * in the list get the same amount. Adding instead of assigning keeps the parts' order among
 * themselves.
 */
#include "skins/man_sort_layer.h"

#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(ManSortLayer, "ManSortLayer");

void ManSortLayer::reflect(eng::TypeBuilder<ManSortLayer>& t) {
  t.field("baseLayer", &ManSortLayer::baseLayer).field("ps", &ManSortLayer::ps);
}

void ManSortLayer::start() {
  setLayer(gameObject());
  for (const auto& p : ps)
    if (eng::ParticleSystem* system = p.get()) system->sortingOrder += baseLayer;
}

// The children's renderers are lifted; one on the passed object itself is not.
void ManSortLayer::setLayer(eng::GameObject* item) {
  for (eng::GameObject* child : item->children()) {
    // The figure's parts are sprite renderers: the engine's stand-in for skinned meshes.
    for (eng::SpriteRenderer* part : child->getComponents<eng::SpriteRenderer>())
      part->sortingOrder += baseLayer;
    setLayer(child);
  }
}

}  // namespace douse
