#include "level/useless_click_hint.h"

#include "platform/scene/type_builder.h"
#include "platform/tween/tweens.h"

namespace douse {

ENG_COMPONENT(UselessClickHint, "UselessClickHint");

void UselessClickHint::reflect(eng::TypeBuilder<UselessClickHint>&) {}

void UselessClickHint::showHint() {
  if (showed) return;
  showed = true;
  eng::tween::moveY(gameObject(), transform().position().y - kDrop, ANIM_TIME);
  invoke(kStay, [this] { hideHint(); });
}

void UselessClickHint::hideHint() {
  eng::Ref<UselessClickHint> self(this);
  eng::tween::moveY(gameObject(), transform().position().y + kDrop, ANIM_TIME).onComplete([self] {
    if (UselessClickHint* u = self.get()) u->showed = false;
  });
}

}  // namespace douse
