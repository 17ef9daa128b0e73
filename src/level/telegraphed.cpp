/*
 * Finds whether an object is marked by climbing from it through its parents until one carries the
 * component; a null object gives false.
 */
#include "level/telegraphed.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(Telegraphed, "Telegraphed");

void Telegraphed::reflect(eng::TypeBuilder<Telegraphed>& t) {
  t.field("how", &Telegraphed::how);
}

bool Telegraphed::marks(const eng::GameObject* o) {
  for (; o; o = o->parent())
    if (o->getComponent<Telegraphed>()) return true;
  return false;
}

}  // namespace douse
