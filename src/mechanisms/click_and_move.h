#pragma once
// A second tap component for press-and-drag parts. It only holds its settings: nothing in
// the game listens to it or reads it.

#include "platform/base/math.h"
#include "platform/base/signal.h"
#include "platform/scene/component.h"
#include "platform/scene/template_ref.h"

namespace douse {

class ClickAndMove : public eng::Component {
 public:
  eng::TemplateRef particles;
  eng::Signal<eng::GameObject*> onDismiss;
  eng::Ref<eng::GameObject> downObj;
  eng::Vec3 downPos;
  bool move = false;
  eng::Vec3 start;
  eng::Vec3 end;

  static void reflect(eng::TypeBuilder<ClickAndMove>& t);
};

}  // namespace douse
