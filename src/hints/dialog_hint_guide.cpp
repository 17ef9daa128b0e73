/*
 * The offer's button closes the dialog first, then passes the request to the current level's
 * controller; with no level or no controller it only closes.
 */
#include "hints/dialog_hint_guide.h"

#include "level/game_controller.h"
#include "level/level_root.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(DialogHintGuide, "DialogHintGuide");

void DialogHintGuide::reflect(eng::TypeBuilder<DialogHintGuide>& t) {
  t.inherit<Dialog>();
  t.method("onHint", &DialogHintGuide::onHint);
}

void DialogHintGuide::onHint() {
  Close();
  LevelRoot* level = LevelRoot::current();
  if (GameController* c = level ? level->controller.get() : nullptr) c->onHint();
}

}  // namespace douse
