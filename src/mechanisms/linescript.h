#pragma once
// Keeps a two-point line from its own object to another (a balloon's string).

#include "platform/scene/component.h"

namespace eng {
class LineRenderer;
}

namespace douse {

class Linescript : public eng::Component {
 public:
  eng::Ref<eng::GameObject> ConnectedObj;  // the far end of the line

  void awake() override;
  void update() override;
  static void reflect(eng::TypeBuilder<Linescript>& t);

 private:
  eng::Ref<eng::LineRenderer> linerend;
};

}  // namespace douse
