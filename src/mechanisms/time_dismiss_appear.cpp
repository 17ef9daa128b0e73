#include "mechanisms/time_dismiss_appear.h"

#include "mechanisms/dashes.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(TimeDismissAppear, "TimeDismissAppear");
ENG_COMPONENT(TimeDismissAppearDriver, "TimeDismissAppearDriver");

void TimeDismissAppear::reflect(eng::TypeBuilder<TimeDismissAppear>& t) {
  t.field("disAppearTime", &TimeDismissAppear::disAppearTime);
  t.method("onClick", &TimeDismissAppear::onClick);
}

void TimeDismissAppear::onClick() {
  gameObject()->setActive(false);
  showGhost(true);
  // The call that shows the object again has to come while it is hidden.
  invoke(
      disAppearTime,
      [this] {
        gameObject()->setActive(true);
        showGhost(false);
      },
      eng::TimeMode::Scaled, eng::WhileInactive::Run);
}

void TimeDismissAppear::onDestroy() {
  if (eng::GameObject* g = ghost_.get()) eng::GameObject::destroy(g);
}

void TimeDismissAppear::showGhost(bool on) {
  eng::GameObject* g = ghost_.get();
  if (!g && on) {
    std::vector<eng::Vec2> corners = drawnCorners(gameObject());
    if (corners.empty()) return;
    const auto* sr = gameObject()->getComponent<eng::SpriteRenderer>();
    g = eng::GameObject::create(gameObject()->name() + " (ghost)");
    DashStyle style;
    style.color = eng::Color::rgba8(0x1F, 0x24, 0x30, 150);  // ink, softened: it is not there
    style.layer = sr->sortingLayer;
    style.order = sr->sortingOrder;
    addDashes(g, corners, true, style);
    ghost_ = eng::Ref<eng::GameObject>(g);
  }
  if (!g) return;
  if (on) {
    // Where the part is now, in case it moved since the last time it went away.
    g->transform().setPositionAndRotation(transform().position(), transform().rotation());
    g->transform().setLocalScale(transform().lossyScale());
  }
  g->setActive(on);
}

void TimeDismissAppearDriver::reflect(eng::TypeBuilder<TimeDismissAppearDriver>& t) {
  t.field("target", &TimeDismissAppearDriver::target)
      .field("shownTime", &TimeDismissAppearDriver::shownTime)
      .field("firstDelay", &TimeDismissAppearDriver::firstDelay);
}

void TimeDismissAppearDriver::start() {
  startRoutine(blink());
}

eng::Routine TimeDismissAppearDriver::blink() {
  co_await eng::waitSeconds(firstDelay < 0 ? shownTime : firstDelay);
  for (;;) {
    TimeDismissAppear* part = target.get();
    if (!part) co_return;
    part->onClick();
    // Hidden for the part's own span, then shown again for ours; a span of zero would
    // spin in one frame.
    float hidden = part->disAppearTime;
    co_await eng::waitSeconds(hidden > 0 ? hidden : 0.01f);
    co_await eng::waitSeconds(shownTime > 0 ? shownTime : 0.01f);
  }
}

}  // namespace douse
