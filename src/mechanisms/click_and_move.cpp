/*
 * Registers the component and exposes its six settings by name; the onDismiss signal is not among
 * them, and no tap or movement is handled here.
 */
#include "mechanisms/click_and_move.h"

#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(ClickAndMove, "ClickAndMove");

void ClickAndMove::reflect(eng::TypeBuilder<ClickAndMove>& t) {
  t.field("particles", &ClickAndMove::particles)
      .field("downObj", &ClickAndMove::downObj)
      .field("downPos", &ClickAndMove::downPos)
      .field("move", &ClickAndMove::move)
      .field("start", &ClickAndMove::start)
      .field("end", &ClickAndMove::end);
}

}  // namespace douse
