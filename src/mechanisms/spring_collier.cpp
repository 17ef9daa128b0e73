/*
 * Every update measures the distance to `anchor` and writes it as the local x scale, leaving y and
 * z alone.
 */
#include "mechanisms/spring_collier.h"

#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(SpringCollier, "SpringCollier");

void SpringCollier::reflect(eng::TypeBuilder<SpringCollier>& t) {
  t.field("anchor", &SpringCollier::anchor);
}

void SpringCollier::update() {
  eng::GameObject* far = anchor.get();
  if (!far) return;
  tempScale = transform().localScale();
  eng::Vec3 d = far->transform().position() - transform().position();
  // An offset of (3, 4, 0) gives an x scale of 5.
  tempScale.x = d.length();
  transform().setLocalScale(tempScale);
}

}  // namespace douse
