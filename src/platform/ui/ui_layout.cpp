#include "platform/ui/ui_layout.h"

#include "platform/scene/game_object.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/text.h"

namespace eng {
namespace {

// The first enabled T of `o`, without building a list: this runs for every UI object.
template <class T>
T* enabledComponent(GameObject* o) {
  for (const auto& c : o->components()) {
    T* t = c->as<T>();
    if (t && t->enabled()) return t;
  }
  return nullptr;
}

}  // namespace

Vec2 preferredSizeOf(GameObject* o) {
  if (LayoutGroup* g = enabledComponent<LayoutGroup>(o)) return g->preferredSize();
  if (Text* t = enabledComponent<Text>(o)) return t->preferredSize();
  RectTransform* rt = o->getComponent<RectTransform>();
  return rt ? rt->size() : Vec2{};
}

void layoutTree(GameObject* o) {
  if (!o || !o->activeInHierarchy()) return;
  if (RectTransform* rt = o->getComponent<RectTransform>()) {
    if (ContentSizeFitter* f = enabledComponent<ContentSizeFitter>(o)) f->fit();
    rt->resolve();
    if (LayoutGroup* g = enabledComponent<LayoutGroup>(o)) g->arrange();
  }
  for (GameObject* c : o->children()) layoutTree(c);
}

}  // namespace eng
