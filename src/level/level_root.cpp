#include "level/level_root.h"

#include <algorithm>

#include "level/fail_detector.h"
#include "level/game_controller.h"
#include "level/level_part.h"
#include "level/man.h"
#include "level/time_limit.h"
#include "mechanisms/bow.h"
#include "mechanisms/click_dismiss.h"
#include "mechanisms/water.h"
#include "platform/base/log.h"
#include "platform/engine.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_builder.h"
#include "platform/time/time.h"

namespace douse {

ENG_COMPONENT(LevelRoot, "LevelRoot");

void LevelRoot::reflect(eng::TypeBuilder<LevelRoot>&) {}

namespace {

/// The engine's running level: the root of the last level scene built, until it is gone.
struct RunningLevel : eng::EngineService {
  explicit RunningLevel(eng::Engine&) {}
  eng::Ref<LevelRoot> root;
};

/// Keeps the first of each kind, as a level has one of each.
template <class T>
void keepFirst(eng::Ref<T>& slot, eng::Component* c) {
  if (slot.wasSet()) return;
  if (T* t = dynamic_cast<T*>(c)) slot = t;
}

}  // namespace

void LevelRoot::build() {
  if (built_) return;
  built_ = true;
  eng::Engine::get().service<RunningLevel>().root = this;
  // One walk over the scene, switched-off objects included: while the scene is being
  // switched on, the objects after this one in the file are not on yet.
  std::vector<LevelPart*> parts;
  for (eng::GameObject* r : eng::SceneManager::activeScene().roots()) {
    for (eng::Component* c : r->getComponentsInChildren<eng::Component>(true)) {
      keepFirst(controller, c);
      keepFirst(timeLimit, c);
      keepFirst(man, c);
      keepFirst(tapHandler, c);
      keepFirst(failDetector, c);
      keepFirst(hud, c);
      keepFirst(bow, c);
      if (auto* p = dynamic_cast<LevelPart*>(c)) parts.push_back(p);
      if (auto* w = dynamic_cast<Water*>(c)) pools.emplace_back(w);
    }
  }
  eng::Ref<LevelRoot> self(this);
  if (Man* m = man.get()) m->level = self;
  if (LevelHud* h = hud.get()) h->level = self;
  for (const auto& p : pools) p->level = self;
  for (LevelPart* p : parts) p->level = self;
  if (FailDetector* d = failDetector.get()) {
    d->level = self;
    // Every tap counts, also those made before the level switches the detector on.
    if (ClickDismiss* tap = tapHandler.get())
      tap->onDismiss.connect(d, [d](eng::GameObject* o) { d->onItemClick(o); });
  }
}

ClickDismiss* LevelPart::levelTaps() const {
  const LevelRoot* l = level.get();
  return l ? l->tapHandler.get() : nullptr;
}

namespace {

/// The bounds of the parts still joined to him and their mean velocity; false if none.
bool manBody(const Man& m, eng::Rect& bounds, eng::Vec2& velocity) {
  bool any = false;
  eng::Vec2 lo, hi, sum;
  int n = 0;
  for (eng::GameObject* part : m.gameObject()->children()) {
    auto* rb = part->getComponent<eng::Rigidbody2D>();
    if (!rb || !part->activeInHierarchy()) continue;
    sum = sum + rb->velocity();
    ++n;
    for (eng::Collider2D* c : part->getComponents<eng::Collider2D>()) {
      if (!c->enabled()) continue;
      eng::Rect b = c->bounds();
      if (!any) {
        lo = {b.x, b.y};
        hi = {b.xMax(), b.yMax()};
        any = true;
      } else {
        lo = {std::min(lo.x, b.x), std::min(lo.y, b.y)};
        hi = {std::max(hi.x, b.xMax()), std::max(hi.y, b.yMax())};
      }
    }
  }
  if (!any) return false;
  bounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  velocity = sum * (1.0f / static_cast<float>(n));
  return true;
}

}  // namespace

void LevelRoot::update() {
  Man* m = man.get();
  GameController* c = controller.get();
  if (!m || !c || c->ended() || m->saved() || m->exploded()) return;
  const eng::Camera* cam = eng::Camera::main();
  eng::Rect body;
  eng::Vec2 velocity;
  if (!cam || !manBody(*m, body, velocity)) return;
  const eng::Vec3 lo = cam->viewportToWorldPoint({0, 0});
  const eng::Vec3 hi = cam->viewportToWorldPoint({1, 1});
  const eng::Rect view{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  if (!outOfLevel_.update(view, body, velocity, eng::Physics2D::gravity().y,
                          eng::Time::deltaTime()))
    return;
  eng::Log::info("the man left the playfield for good: the level is lost");
  clock_.stop();  // no blast far off screen later
  c->onFail(LossReason::FellOut);
}

LevelRoot* LevelRoot::current() {
  if (!eng::Engine::exists()) return nullptr;
  RunningLevel* running = eng::Engine::get().findService<RunningLevel>();
  return running ? running->root.get() : nullptr;
}

void LevelRoot::lightFuse() {
  clock_.light(timeLimit ? timeLimit->total() : 0, gameObject());
}

}  // namespace douse
