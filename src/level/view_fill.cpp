/*
 * Sets the object's scale each frame to the view's size over the playfield's: a view 24 wide over
 * a field 16 wide gives 1.5. A scale set elsewhere is overwritten.
 */
#include "level/view_fill.h"

#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(ViewFill, "ViewFill");

void ViewFill::reflect(eng::TypeBuilder<ViewFill>& t) {
  t.field("widthOnly", &ViewFill::widthOnly);
}

void ViewFill::lateUpdate() {
  const eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  eng::Rect field = cam->worldRect(), view = cam->viewRect();
  // An empty field would mean dividing by zero.
  if (field.width <= 0 || field.height <= 0) return;
  eng::Vec3 s{view.width / field.width, widthOnly ? 1 : view.height / field.height, 1};
  if (transform().localScale() != s) transform().setLocalScale(s);
}

}  // namespace douse
