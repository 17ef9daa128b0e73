/*
 * At start the hand connects to the current level's tap handler, and a dismissal signal
 * deactivates it whatever part was removed; without a level or tap handler nothing is connected
 * and it stays.
 */
#include "hints/first_user_guide_hand.h"

#include "level/level_root.h"
#include "mechanisms/click_dismiss.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(FirstUserGuideHand, "FirstUserGuideHand");

void FirstUserGuideHand::reflect(eng::TypeBuilder<FirstUserGuideHand>&) {}

void FirstUserGuideHand::start() {
  LevelRoot* level = LevelRoot::current();
  if (ClickDismiss* cd = level ? level->tapHandler.get() : nullptr)
    cd->onDismiss.connect(this, [this](eng::GameObject* o) { onItemClick(o); });
}

void FirstUserGuideHand::onItemClick(eng::GameObject*) {
  gameObject()->setActive(false);
}

}  // namespace douse
