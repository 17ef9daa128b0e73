/*
 * Counts down in a routine that destroys the object at the end, with a crumbling warning first if
 * it is solid. The routine opens the warning by setting the shared timer to 0; until then it is
 * negative and the per-frame update does nothing. Each frame's shake and spread are worked out
 * from the values saved at start, not from the last frame, so they don't pile up.
 */
#include "mechanisms/destroy_on_time.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/time/time.h"

namespace douse {

ENG_COMPONENT(DestroyOnTime, "DestroyOnTime");

void DestroyOnTime::reflect(eng::TypeBuilder<DestroyOnTime>& t) {
  t.field("time", &DestroyOnTime::time)
      .field("inDependenceTimeScale", &DestroyOnTime::inDependenceTimeScale)
      .field("warnTime", &DestroyOnTime::warnTime);
}

void DestroyOnTime::start() {
  solid_ = gameObject()->getComponent<eng::Collider2D>() != nullptr && warnTime > 0;
  if (solid_) {
    if (auto* sr = gameObject()->getComponent<eng::SpriteRenderer>()) baseOffset_ = sr->offset;
    for (eng::GameObject* c : gameObject()->children())
      if (c->name() == "Cracks") {
        cracks_.push_back({c, c->transform().localScale()});
        crackPlaces_.push_back(c->transform().localPosition());
      }
  }
  startRoutine(destroyLater());
}

eng::Routine DestroyOnTime::destroyLater() {
  // With time 5 and warnTime 1.2 it waits 3.8 s, then warns for 1.2 s; with time 0.8 the whole
  // life is warning.
  float warning = solid_ ? std::min(warnTime, time) : 0;
  float before = time - warning;
  if (inDependenceTimeScale)
    co_await eng::waitRealSeconds(before);
  else
    co_await eng::waitSeconds(before);
  if (warning > 0) {
    warnedFor_ = 0;
    warn(0);
    if (inDependenceTimeScale)
      co_await eng::waitRealSeconds(warning);
    else
      co_await eng::waitSeconds(warning);
  }
  eng::GameObject::destroy(gameObject());
}

void DestroyOnTime::update() {
  if (warnedFor_ < 0) return;
  // Must follow the same clock as the routine's waits, or the shake would not peak as the object
  // goes.
  warnedFor_ += inDependenceTimeScale ? eng::Time::unscaledDeltaTime() : eng::Time::deltaTime();
  warn(std::min(warnedFor_ / std::min(warnTime, time), 1.0f));
}

// The share of the warning gone by: the shake grows with it (on a fixed beat, so the same
// moment always looks the same) and the cracks spread from their middle.
void DestroyOnTime::warn(float share) {
  // The shake starts at 30% of kShake, 0.018 units, and reaches the full 0.06 at the end.
  float amp = kShake * (0.3f + 0.7f * share);
  float t = warnedFor_;
  eng::Vec2 shake{amp * std::sin(t * 71.0f), amp * 0.6f * std::cos(t * 53.0f)};
  if (auto* sr = gameObject()->getComponent<eng::SpriteRenderer>())
    sr->offset = {baseOffset_.x + shake.x, baseOffset_.y + shake.y};
  float grow = 1 + (kSpread - 1) * share;
  for (size_t i = 0; i < cracks_.size(); ++i) {
    eng::Vec3 s = cracks_[i].second;
    cracks_[i].first->transform().setLocalScale({s.x * grow, s.y * grow, s.z});
    // The sprite's offset does not move child objects, so the cracks get the same shake to stay on
    // the picture.
    eng::Vec3 at = crackPlaces_[i];
    cracks_[i].first->transform().setLocalPosition({at.x + shake.x, at.y + shake.y, at.z});
  }
}

}  // namespace douse
