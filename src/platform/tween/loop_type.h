#pragma once

namespace eng {

/// What a looping tween does at the end of each loop.
enum class LoopType {
  Restart,      // jumps back to the start values (a sequence rewinds every tween in it)
  Yoyo,         // plays backwards, then forwards again
  Incremental,  // goes on from the end by the same change (sequences restart instead)
};

}  // namespace eng
