#include "mechanisms/rotate_trigger.h"

#include "mechanisms/click_dismiss.h"
#include "mechanisms/crotate.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(RotateTrigger, "RotateTrigger");

void RotateTrigger::reflect(eng::TypeBuilder<RotateTrigger>& t) {
  t.field("trigger", &RotateTrigger::trigger).field("rotate", &RotateTrigger::rotate);
  t.method("work", &RotateTrigger::work);
}

// Scene files cannot switch a component off, so the spinner a trigger starts is held still
// from the moment the level is made.
void RotateTrigger::awake() {
  if (CRotate* r = rotate.get()) r->setEnabled(false);
}

void RotateTrigger::start() {
  if (ClickDismiss* cd = levelTaps())
    cd->onDismiss.connect(this, [this](eng::GameObject* obj) { onItemClick(obj); });
}

void RotateTrigger::onItemClick(eng::GameObject* obj) {
  if (obj && obj == trigger.get()) work();
}

void RotateTrigger::work() {
  if (CRotate* r = rotate.get()) r->setEnabled(true);
}

}  // namespace douse
