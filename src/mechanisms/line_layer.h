#pragma once
// Sets the drawing order of the line on its object when the scene starts.

#include "platform/scene/component.h"

namespace douse {

class LineLayer : public eng::Component {
 public:
  int sortingOrder = 0;
  void start() override;
  static void reflect(eng::TypeBuilder<LineLayer>& t);
};

}  // namespace douse
