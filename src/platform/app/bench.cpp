/*
 * Keeps one process-wide list of benchmarks, filled by ENG_BENCH initialisers and sorted by name
 * at each registration.
 */
#include "platform/app/bench.h"

#include <algorithm>

namespace eng {
namespace {
std::vector<BenchInfo>& registry() {
  // A function-local static exists as soon as the first initialiser registers, whatever order the
  // source files initialise in.
  static std::vector<BenchInfo> r;
  return r;
}
}  // namespace

bool registerBench(const char* name, const char* description, BenchFn fn) {
  auto& r = registry();
  r.push_back({name, description, fn});
  std::sort(r.begin(), r.end(),
            [](const BenchInfo& a, const BenchInfo& b) { return a.name < b.name; });
  return true;
}

const std::vector<BenchInfo>& benches() {
  return registry();
}

const BenchInfo* findBench(const std::string& name) {
  for (const auto& b : registry())
    if (b.name == name) return &b;
  return nullptr;
}

}  // namespace eng
