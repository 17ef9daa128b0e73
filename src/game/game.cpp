#include "game/game.h"

#include "platform/render/sprite.h"

namespace douse {

void startGame() {
  // Back to front. UI canvases in front of the camera sort among these by their order.
  eng::SortingLayers::set({"Background", "Default", "Level", "Man", "Effects", "UI"});
}

}  // namespace douse
