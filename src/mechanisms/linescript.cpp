#include "mechanisms/linescript.h"

#include "platform/render/sprite_renderer.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(Linescript, "Linescript");

void Linescript::reflect(eng::TypeBuilder<Linescript>& t) {
  t.field("ConnectedObj", &Linescript::ConnectedObj);
}

void Linescript::awake() {
  linerend = gameObject()->getComponent<eng::LineRenderer>();
}

void Linescript::update() {
  eng::LineRenderer* line = linerend.get();
  if (!line) return;
  eng::Vec3 a = transform().position();
  // Once the far end is gone (a popped balloon's body, say) the line shrinks to nothing.
  eng::Vec3 b = ConnectedObj ? ConnectedObj->transform().position() : a;
  line->points = {a, b};
}

}  // namespace douse
