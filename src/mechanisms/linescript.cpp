#include "mechanisms/linescript.h"

#include "platform/render/sprite_renderer.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(Linescript, "Linescript");

void Linescript::reflect(eng::TypeBuilder<Linescript>& t) {
  t.field("ConnectedObj", &Linescript::ConnectedObj);
}

void Linescript::start() {
  update();
}

void Linescript::update() {
  auto* line = gameObject()->getComponent<eng::LineRenderer>();
  if (!line) return;
  eng::Vec3 a = transform().position();
  eng::Vec3 b = ConnectedObj ? ConnectedObj->transform().position() : a;
  line->points = {a, b};
}

}  // namespace douse
