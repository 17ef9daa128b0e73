#include "menus/menu_scroll.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_layout.h"

namespace douse {

float centredScrollOffset(float y, float h, float H) {
  float d = std::max(0.0f, -h / 2 - y);
  // Content shorter than the list has no room to scroll: H - h would push it off the top.
  return std::min(d, std::max(0.0f, H - h));
}

void centreScrollOn(eng::ScrollRect* scroll, int index) {
  if (!scroll || !scroll->content) return;
  eng::RectTransform* content = scroll->content.get();
  eng::GameObject* item = content->gameObject()->child(static_cast<size_t>(std::max(index, 0)));
  if (index < 0 || !item) return;
  // The items were added this frame or the last: make sure their places are known.
  eng::GameObject* top = scroll->gameObject();
  while (top->parent()) top = top->parent();
  eng::layoutTree(top);
  float y = eng::RectTransform::on(item).anchoredPosition().y;
  float h = eng::RectTransform::on(scroll->gameObject()).size().y;
  float d = centredScrollOffset(y, h, content->size().y);
  scroll->setContentPosition({0, d});
}

}  // namespace douse
