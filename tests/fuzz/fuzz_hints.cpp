// Hint files: any text gives a list of steps, each of them due within the level.

#include <cmath>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "hints/hint_helper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::inputDir();
  std::vector<std::string> problems;
  douse::HintBeanList list =
      douse::HintBeanList::parse(std::string(fuzzing::text(data, size)), "Hints/fuzz", &problems);
  for (const douse::HintBean& b : list.hints)
    if (!std::isfinite(b.time) || b.time < 0) __builtin_trap();
  (void)list.toJson();
  return 0;
}
