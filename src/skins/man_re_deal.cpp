#include "skins/man_re_deal.h"

#include <string>

#include "platform/particles/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "skins/man_skin.h"
#include "skins/real_time_particle.h"

namespace douse {
namespace {

// The part key of a sprite: the last segment of its path ("Man/man0/head" -> "head").
std::string partKey(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ENG_COMPONENT(ManReDeal, "ManReDeal");

void ManReDeal::reflect(eng::TypeBuilder<ManReDeal>& t) {
  t.field("baseOrder", &ManReDeal::baseOrder);
}

void ManReDeal::awake() {
  redeal(gameObject());
}

void ManReDeal::redeal(eng::GameObject* obj) {
  for (eng::GameObject* child : obj->children()) {
    if (auto* renderer = child->getComponent<eng::SpriteRenderer>()) {
      renderer->sortingOrder += baseOrder;
      // A part that already follows the skin keeps its one ManSkin (one refresh per change).
      ManSkin* skin = child->getComponent<ManSkin>();
      if (!skin) skin = child->addComponent<ManSkin>();
      skin->key = partKey(renderer->sprite.path());
    }
    if (auto* particles = child->getComponent<eng::ParticleSystem>()) {
      particles->sortingOrder += baseOrder;
      if (!child->getComponent<RealTimeParticle>()) child->addComponent<RealTimeParticle>();
    }
    redeal(child);
  }
}

}  // namespace douse
