#pragma once
// Stretches a spring's coil between its own object and the spring's far end: the coil's
// picture is one world unit long along local x, so its x scale is the distance.

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace douse {

class SpringCollier : public eng::Component {
 public:
  eng::Ref<eng::GameObject> anchor;  // the far end of the spring

  void update() override;
  static void reflect(eng::TypeBuilder<SpringCollier>& t);

 private:
  eng::Vec3 tempScale;
};

}  // namespace douse
