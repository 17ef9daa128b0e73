#pragma once
// An inset fill: its sprite is drawn a little smaller than its parent's, just in front of it
// (a tiled pattern inside a framed panel, say).

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace douse {

class TileContent : public eng::Component {
 public:
  eng::Vec2 inset() const { return offset; }
  void start() override;

 private:
  eng::Vec2 offset{0.2f, 0.2f};  // how much smaller than the parent's sprite, in world units
};

}  // namespace douse
