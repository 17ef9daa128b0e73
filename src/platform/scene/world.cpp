/*
 * Takes components through enable, start, updates, disable and destruction, and replaces the
 * active scene at the end of a frame. Enabling a component enters it in the lists its type has
 * callbacks for and queues its start, without which the update loops pass it over. Removal is
 * deferred while a frame runs: disabling leaves a null in the lists, and destroy requests queue up
 * as ids. endFrame() destroys what was queued, closes the holes and only then commits a pending
 * scene.
 */
#include "platform/scene/world.h"

#include "platform/engine.h"

namespace eng {

// Both scenes exist from construction on, because activeScene() and persistentScene() dereference
// their pointers.
World::World()
    : active_(std::make_unique<Scene>("", true)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", true)) {}

World::~World() = default;

void World::reportFailure(Component* c, const char* step, const char* what) {
  GameObject* o = c ? c->gameObject() : nullptr;
  Log::error(c ? c->type().name() : std::string("component"), " on \"",
             o ? o->path() : std::string("?"), "\" failed in ", step, ": ", what);
}

// Lists ---------------------------------------------------------------------------------

static void listAdd(std::vector<Component*>& list, int& slot, Component* c) {
  slot = static_cast<int>(list.size());
  list.push_back(c);
}

// Nulls the entry instead of erasing it, so an index loop walking the list neither skips nor
// repeats a neighbour. A slot of -1 means not listed, which lets disable() call this for all three
// lists whatever callbacks the type has.
static void listRemove(std::vector<Component*>& list, int& slot, bool& holes) {
  if (slot < 0) return;
  list[static_cast<size_t>(slot)] = nullptr;
  slot = -1;
  holes = true;
}

void World::enable(Component* c) {
  c->enabledNow_ = true;
  uint32_t cb = c->type_->callbacks();
  if (cb & ComponentType::kUpdate) listAdd(update_, c->updateSlot_, c);
  if (cb & ComponentType::kLateUpdate) listAdd(lateUpdate_, c->lateUpdateSlot_, c);
  if (cb & ComponentType::kFixedUpdate) listAdd(fixedUpdate_, c->fixedUpdateSlot_, c);
  // Disabling and enabling again before the start leaves two entries; started_ turns the second
  // into a no-op.
  if (!c->started_) pendingStart_.emplace_back(c);
  // Comes last, with the slots already set, so an onEnable that disables its own component finds
  // entries to remove. If it throws, the component stays enabled and listed.
  guarded(c, "onEnable", [c] { c->onEnable(); });
}

void World::disable(Component* c) {
  c->enabledNow_ = false;
  listRemove(update_, c->updateSlot_, listsHaveHoles_);
  listRemove(lateUpdate_, c->lateUpdateSlot_, listsHaveHoles_);
  listRemove(fixedUpdate_, c->fixedUpdateSlot_, listsHaveHoles_);
  guarded(c, "onDisable", [c] { c->onDisable(); });
}

// Moves entries, so it must not run while a list is being walked. Survivors get their new index as
// slot: [A, null, B] becomes [A, B] and B's slot goes from 2 to 1. With a stale slot, a later
// listRemove() would null another component's entry.
void World::compactLists() {
  if (!listsHaveHoles_) return;
  auto compact = [](std::vector<Component*>& list, int Component::*slot) {
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
      if (!list[r]) continue;
      list[w] = list[r];
      list[w]->*slot = static_cast<int>(w);
      ++w;
    }
    list.resize(w);
  };
  compact(update_, &Component::updateSlot_);
  compact(lateUpdate_, &Component::lateUpdateSlot_);
  compact(fixedUpdate_, &Component::fixedUpdateSlot_);
  listsHaveHoles_ = false;
}

// Frame phases --------------------------------------------------------------------------

void World::runPendingStarts() {
  // Starts may enable further components; their starts run in the same pass.
  while (!pendingStart_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    for (const Ref<Component>& r : batch) {
      Component* c = r.get();
      // A component disabled since it was queued loses its place here; enable() queues it again.
      if (!c || c->started_ || !c->enabledNow_ || c->destroying_) continue;
      // Set before the call, so a start that throws is not tried again and the component still
      // gets its updates.
      c->started_ = true;
      guarded(c, "start", [c] { c->start(); });
    }
  }
}

// Index loops over lists that may grow while they run; new entries wait for their start.
#define ENG_RUN_LIST(list, step, call)                  \
  for (size_t i = 0; i < (list).size(); ++i) {          \
    Component* c = (list)[i];                           \
    if (!c || c->destroying_ || !c->started_) continue; \
    guarded(c, step, [c] { c->call(); });               \
  }

void World::runFixedUpdate() {
  ENG_RUN_LIST(fixedUpdate_, "fixedUpdate", fixedUpdate)
}
void World::runUpdate() {
  ENG_RUN_LIST(update_, "update", update)
}
void World::runLateUpdate() {
  ENG_RUN_LIST(lateUpdate_, "lateUpdate", lateUpdate)
}

#undef ENG_RUN_LIST

// Destruction ---------------------------------------------------------------------------

void World::requestDestroy(GameObject* o) {
  // Queues an id, not a pointer: if a parent's destruction frees this object first, the lookup in
  // flushDestroyed() finds nothing and skips it.
  destroyQueue_.push_back(o->id());
}
void World::requestDestroy(Component* c) {
  destroyQueue_.push_back(c->id());
}

static void collectTree(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (GameObject* c : o->children()) collectTree(c, out);
}

void World::destroyTreeNow(GameObject* root) {
  std::vector<GameObject*> objs;
  collectTree(root, objs);
  // Marks the whole tree before the first callback, so no callback meets a relative that still
  // looks alive.
  for (GameObject* o : objs) o->markDestroying();
  // First every onDisable, then every onDestroy, parents before children.
  for (GameObject* o : objs) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->enabledNow_) disable(c);
    }
    o->activeInHierarchy_ = false;
  }
  Engine& engine = Engine::get();
  for (GameObject* o : objs) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->awoken_) guarded(c, "onDestroy", [c] { c->onDestroy(); });
      engine.routines().stopOwnedBy(c->id());
      engine.scheduler().cancelOwnedBy(c->id());
    }
  }
  // Unlink and free; destructors release every id, so all Refs now read as null.
  std::unique_ptr<GameObject> holder;
  if (GameObject* p = root->parent_) {
    for (auto it = p->children_.begin(); it != p->children_.end(); ++it) {
      if (it->get() == root) {
        // Moved out before the erase, which would otherwise free the tree at once; held here, it
        // lasts until the parent's child list is rebuilt.
        holder = std::move(*it);
        p->children_.erase(it);
        break;
      }
    }
    p->rebuildChildList();
  } else if (root->scene_) {
    holder = root->scene_->removeRoot(root);
  }
}

void World::destroyComponentNow(Component* c) {
  if (c->enabledNow_) disable(c);
  if (c->awoken_) guarded(c, "onDestroy", [c] { c->onDestroy(); });
  Engine& engine = Engine::get();
  engine.routines().stopOwnedBy(c->id());
  engine.scheduler().cancelOwnedBy(c->id());
  GameObject* o = c->owner_;
  for (auto it = o->components_.begin(); it != o->components_.end(); ++it) {
    if (it->get() == c) {
      // The owner lets go of c here, so everything that reads c has to come earlier.
      o->components_.erase(it);
      break;
    }
  }
}

void World::flushDestroyed() {
  while (!destroyQueue_.empty()) {
    std::vector<ObjectId> queue;
    // Requests made by callbacks land in the emptied queue and get another turn of the outer loop,
    // so one flush also covers what destruction itself asks to destroy.
    queue.swap(destroyQueue_);
    for (ObjectId id : queue) {
      Object* o = ObjectTable::get(id);
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        destroyTreeNow(go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        destroyComponentNow(c);
      }
    }
  }
  compactLists();
}

// Scene swaps ---------------------------------------------------------------------------

void World::setPendingScene(std::unique_ptr<Scene> next) {
  pending_ = std::move(next);
}

int World::addSceneLoadedListener(std::function<void(const std::string&)> fn) {
  int id = nextListener_++;
  sceneLoaded_[id] = std::move(fn);
  return id;
}

void World::removeSceneLoadedListener(int id) {
  sceneLoaded_.erase(id);
}

void World::commitPendingScene() {
  // Taken out first, so a scene requested by a callback or listener during the swap waits for the
  // next endFrame() instead of being overwritten.
  std::unique_ptr<Scene> next = std::move(pending_);
  // Works on a copy, because destroyTreeNow() removes each root from the scene.
  std::vector<GameObject*> roots = active_->roots();
  for (GameObject* r : roots) destroyTreeNow(r);
  flushDestroyed();
  if (betweenScenes_) betweenScenes_();
  active_ = std::move(next);
  active_->live_ = true;
  Engine& engine = Engine::get();
  engine.time().sceneLoadTime = engine.time().time;
  std::vector<GameObject*> newRoots = active_->roots();
  for (GameObject* r : newRoots) r->refreshActive();
  // Listeners may add or remove listeners, so a copy is walked. The lookup in the real map skips
  // one that an earlier listener removed; one added now first hears of the next load.
  auto listeners = sceneLoaded_;
  const std::string name = active_->name();
  for (auto& [id, fn] : listeners) {
    if (!sceneLoaded_.count(id)) continue;
    try {
      fn(name);
    } catch (const std::exception& e) {
      Log::error("scene-loaded listener failed: ", e.what());
    }
  }
}

void World::endFrame() {
  flushDestroyed();
  // Tested after the flush, so a scene requested from an onDestroy is swapped in during the same
  // frame.
  if (pending_) commitPendingScene();
}

void World::keepAcrossLoads(GameObject* object) {
  // Scenes hold roots only, so the object's ancestors and their other children move along with it.
  GameObject* root = object;
  while (root->parent_) root = root->parent_;
  if (root->scene_ == persistent_.get() || !root->scene_) return;
  std::unique_ptr<GameObject> owned = root->scene_->removeRoot(root);
  if (owned) persistent_->addRoot(std::move(owned));
}

void World::destroyAll() {
  // A scene still pending is dropped without passing through destroyTreeNow().
  pending_.reset();
  for (Scene* s : {active_.get(), persistent_.get()}) {
    std::vector<GameObject*> roots = s->roots();
    for (GameObject* r : roots) destroyTreeNow(r);
  }
  flushDestroyed();
  pendingStart_.clear();
}

}  // namespace eng
