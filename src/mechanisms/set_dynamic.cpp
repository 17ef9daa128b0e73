/*
 * Switches the body in `rb` to dynamic when a collider enters whose object passes releases(). A
 * matching tag is enough by itself, so the trigger list may be empty.
 */
#include "mechanisms/set_dynamic.h"

#include "core/constants.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(SetDynamic, "SetDynamic");

void SetDynamic::reflect(eng::TypeBuilder<SetDynamic>& t) {
  t.field("trigger", &SetDynamic::trigger).field("rb", &SetDynamic::rb);
}

bool SetDynamic::releases(const eng::GameObject* entering) const {
  if (!entering) return false;
  if (entering->compareTag(Constants::Tag::Tag_Trigger_dynamic)) return true;
  // Entries that resolve to null cannot match, because a null `entering` has already been turned
  // away.
  for (const auto& t : trigger)
    if (t.get() == entering) return true;
  return false;
}

void SetDynamic::onTriggerEnter2D(eng::Collider2D* other) {
  if (!other || !releases(other->gameObject())) return;
  // Repeated entries switch it again, which changes nothing.
  if (eng::Rigidbody2D* body = rb.get()) body->setBodyType(eng::RigidbodyType2D::Dynamic);
}

}  // namespace douse
