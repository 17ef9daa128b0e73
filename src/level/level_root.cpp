#include "level/level_root.h"

#include "level/fail_detector.h"
#include "level/game_controller.h"
#include "level/level_part.h"
#include "level/man.h"
#include "level/time_limit.h"
#include "mechanisms/bow.h"
#include "mechanisms/click_dismiss.h"
#include "mechanisms/water.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(LevelRoot, "LevelRoot");

void LevelRoot::reflect(eng::TypeBuilder<LevelRoot>&) {}

namespace {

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

void LevelRoot::lightFuse() {
  clock_.light(timeLimit ? timeLimit->total() : 0, gameObject());
}

}  // namespace douse
