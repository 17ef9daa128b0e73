#pragma once
// Keeps a two-point line from its own object to another (a balloon's string).

#include "platform/scene/component.h"

namespace douse {

class Linescript : public eng::Component {
 public:
  eng::Ref<eng::GameObject> ConnectedObj;
  void start() override;
  void update() override;
  static void reflect(eng::TypeBuilder<Linescript>& t);
};

}  // namespace douse
