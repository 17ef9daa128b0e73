#pragma once
// The recipes of the game's sound effects, by the names the game plays them under.

#include <vector>

#include "dsp.h"

namespace synth {

struct Effect {
  const char* name;  // the file is Audio/<name>.ogg
  Buf (*make)();
  double maxSeconds;  // longer output is faded out to this length
  double liftDb = 0;  // how much louder than the even level of all effects
};

const std::vector<Effect>& effects();

/// The music loop, stereo, exactly `loopFrames()` frames long; it repeats without a seam.
void music(Buf& left, Buf& right);
size_t loopFrames();

}  // namespace synth
