/*
 * Keeps a notice parked above the view and slides it in and back out on request. While it is
 * showing, the per-frame placement is suspended so that it cannot fight the slide; the flag clears
 * only when the slide back ends, and until then further requests are ignored.
 */
#include "level/useless_click_hint.h"

#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/type_builder.h"
#include "platform/tween/tweens.h"

namespace douse {

ENG_COMPONENT(UselessClickHint, "UselessClickHint");

void UselessClickHint::reflect(eng::TypeBuilder<UselessClickHint>&) {}

void UselessClickHint::start() {
  if (const eng::Camera* cam = eng::Camera::main()) {
    above_ = transform().position().y - cam->worldRect().yMax();
    placed_ = true;
  }
  rest();
}

void UselessClickHint::lateUpdate() {
  if (!showed) rest();
}

void UselessClickHint::rest() {
  const eng::Camera* cam = eng::Camera::main();
  if (!cam || !placed_) return;
  eng::Rect view = cam->viewRect();
  // Placed again only when the window's shape changes: a lifted notice stays lifted.
  if (view == view_) return;
  view_ = view;
  float perPixel = view.height / static_cast<float>(eng::Screen::height());
  // With a view 10 units high on 1000 px and a safe top at 950, the cut-out is 50 * 0.01 = 0.5
  // units and the drop 2.7.
  float cutOut =
      (static_cast<float>(eng::Screen::height()) - eng::Screen::safeArea().yMax()) * perPixel;
  eng::Vec3 at = transform().position();
  float y = view.yMax() + above_;
  drop_ = kDrop + cutOut;  // it comes down clear of the cut-out
  if (at.y != y) transform().setPosition({at.x, y, at.z});
}

void UselessClickHint::showHint() {
  if (showed) return;
  showed = true;
  eng::tween::moveY(gameObject(), transform().position().y - drop_, ANIM_TIME);
  // The stay counts from the start of the slide down, so 0.5 s of it is movement.
  invoke(kStay, [this] { hideHint(); });
}

void UselessClickHint::hideHint() {
  // The notice may be destroyed before the slide ends, so the callback holds a checked reference
  // instead of a bare this.
  eng::Ref<UselessClickHint> self(this);
  eng::tween::moveY(gameObject(), transform().position().y + drop_, ANIM_TIME).onComplete([self] {
    if (UselessClickHint* u = self.get()) u->showed = false;
  });
}

}  // namespace douse
