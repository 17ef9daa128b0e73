#include "skins/dialog_limited_skin.h"

#include "core/message_manager.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "skins/dialog_man_unlock.h"
#include "skins/man_style_manager.h"

namespace douse {

ENG_COMPONENT(DialogLimitedSkin, "DialogLimitedSkin");

void DialogLimitedSkin::reflect(eng::TypeBuilder<DialogLimitedSkin>& t) {
  t.inherit<Dialog>();
  t.field("man", &DialogLimitedSkin::man).field("partical", &DialogLimitedSkin::partical);
}

void DialogLimitedSkin::awake() {
  Dialog::awake();
  MessageManager::instance().Subscribe(MessageManager::Event::MAN_PROMOTE_COIN_UNLOCK,
                                       funsig<>(this, &DialogLimitedSkin::onPromoteUnlocked));
}

void DialogLimitedSkin::onDestroy() {
  MessageManager::instance().Unsubscribe(MessageManager::Event::MAN_PROMOTE_COIN_UNLOCK,
                                         funsig<>(this, &DialogLimitedSkin::onPromoteUnlocked));
}

void DialogLimitedSkin::start() {
  Dialog::start();
  const int b = sortingOrder();
  if (auto promoted = ManStyleManager::instance().getPromoteMan())
    DialogManUnlock::redeal(man.get(), b, promoted->manID);
  if (eng::GameObject* p = partical.get())
    if (auto* ps = p->getComponent<eng::ParticleSystem>()) ps->sortingOrder = b + 1;
}

void DialogLimitedSkin::onPromoteUnlocked() {
  // A second event (two panels, a purchase after a video) must not close it twice: a second
  // Close would hand back a time scale that is no longer this dialog's.
  if (!isClosing()) Close();
}

}  // namespace douse
