/*
 * Turns the hint button's press into a close and then a hint request to the scene's
 * GameController; without a controller it just closes.
 */
#include "hints/dialog_hint_guide.h"

#include "level/game_controller.h"
#include "platform/scene/find.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(DialogHintGuide, "DialogHintGuide");

void DialogHintGuide::reflect(eng::TypeBuilder<DialogHintGuide>& t) {
  t.inherit<Dialog>();
  t.method("onHint", &DialogHintGuide::onHint);
}

void DialogHintGuide::onHint() {
  Close();
  if (GameController* c = eng::findObjectOfType<GameController>()) c->onHint();
}

}  // namespace douse
