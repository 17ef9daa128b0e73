#pragma once
// Stretches a picture drawn at the playfield's size (a level's sky) over the whole view, so
// that a window wider or taller than the playfield shows sky there too. It scales its object
// by how much larger the camera's view is than the playfield, about the object's origin;
// with widthOnly, across only (the far hills keep their height and reach down by themselves).

#include "platform/scene/component.h"

namespace douse {

class ViewFill : public eng::Component {
 public:
  bool widthOnly = false;
  void lateUpdate() override;
  static void reflect(eng::TypeBuilder<ViewFill>& t);
};

}  // namespace douse
