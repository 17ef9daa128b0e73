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

namespace {

// `parent` is the RectTransform of o's parent, placed just before (null when it has none),
// so that each object is placed once per pass, not again for each of its descendants.
void layoutUnder(GameObject* o, const RectTransform* parent, bool top) {
  if (!o->activeInHierarchy()) return;
  RectTransform* rt = o->getComponent<RectTransform>();
  if (rt) {
    if (ContentSizeFitter* f = enabledComponent<ContentSizeFitter>(o)) f->fit();
    if (top)
      rt->resolve();
    else
      rt->resolveUnder(parent);
    if (LayoutGroup* g = enabledComponent<LayoutGroup>(o)) {
      g->arrange();
      // Should arranging have changed the group's own rect, its children see the new one.
      if (top)
        rt->resolve();
      else
        rt->resolveUnder(parent);
    }
  }
  for (GameObject* c : o->children()) layoutUnder(c, rt, false);
}

}  // namespace

void layoutTree(GameObject* o) {
  if (o) layoutUnder(o, nullptr, true);
}

}  // namespace eng
