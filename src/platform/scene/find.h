#pragma once
// Looking up the single component of a type in the running scenes (the level's controller,
// its man, its water), the way the game's components find their partners when they start.

#include <vector>

#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace eng {

/// The first component of type T on an active object, searching the running scene and then
/// the objects kept across loads, in hierarchy order. With `includeInactive`, inactive
/// objects and disabled components count too.
template <class T>
T* findObjectOfType(bool includeInactive = false) {
  World& w = Engine::get().world();
  for (Scene* s : {&w.activeScene(), &w.persistentScene()}) {
    for (GameObject* r : s->roots()) {
      if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  World& w = Engine::get().world();
  for (Scene* s : {&w.activeScene(), &w.persistentScene()}) {
    for (GameObject* r : s->roots()) {
      for (T* t : r->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
  }
  return out;
}

}  // namespace eng
