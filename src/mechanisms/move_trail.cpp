/*
 * Exposes two stored positions by field name through reflection and adds no behaviour.
 */
#include "mechanisms/move_trail.h"

#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(MoveTrail, "MoveTrail");

void MoveTrail::reflect(eng::TypeBuilder<MoveTrail>& t) {
  t.field("start", &MoveTrail::start).field("end", &MoveTrail::end);
}

}  // namespace douse
