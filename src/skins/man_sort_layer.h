#pragma once
// Lifts the drawing order of a figure of the man by `baseLayer` when the scene starts: every
// sprite part below this object, and the particle systems in `ps` that belong to the figure
// but lie outside its hierarchy.

#include <vector>

#include "platform/particles/particle_system.h"
#include "platform/scene/component.h"

namespace douse {

class ManSortLayer : public eng::Component {
 public:
  int baseLayer = 0;
  std::vector<eng::Ref<eng::ParticleSystem>> ps;

  /// Lifts the sprite parts of the children of `item`, depth first in child order.
  void setLayer(eng::GameObject* item);

  void start() override;
  static void reflect(eng::TypeBuilder<ManSortLayer>& t);
};

}  // namespace douse
