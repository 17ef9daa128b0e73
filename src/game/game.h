#pragma once
// The game's start-up work that the engine runs before the first scene loads.

namespace douse {

/// Sorting layers, the display fonts' language hint, services the game needs from the start.
void startGame();

}  // namespace douse
