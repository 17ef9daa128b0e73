#pragma once
// The "done/total" counts of the section map and the level grid ("3/30").

#include <string>

namespace douse {

inline std::string progressText(int done, int total) {
  return std::to_string(done) + "/" + std::to_string(total);
}

}  // namespace douse
