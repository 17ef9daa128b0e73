/*
 * Keeps benchmarks and their added parts in two process-wide lists, and runs a benchmark followed
 * by the parts registered under its name. The lists are function-local statics, made on first use,
 * because the registration macros run during static initialisation, whose order across source
 * files is not fixed.
 */
#include "platform/app/bench.h"

#include <algorithm>

namespace eng {
namespace {
std::vector<BenchInfo>& registry() {
  static std::vector<BenchInfo> r;
  return r;
}
std::vector<std::pair<std::string, BenchFn>>& parts() {
  static std::vector<std::pair<std::string, BenchFn>> p;
  return p;
}
}  // namespace

bool registerBenchPart(const char* bench, BenchFn fn) {
  parts().emplace_back(bench, fn);
  return true;
}

int runBench(const BenchInfo& bench, BenchContext& ctx) {
  int rc = bench.fn(ctx);
  for (const auto& [name, fn] : parts()) {
    if (name != bench.name) continue;
    // Parts run even after a failure: codes 0, 3, 5 give 3.
    int partRc = fn(ctx);
    if (rc == 0) rc = partRc;
  }
  return rc;
}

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

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Five samples at p = 0.5: 0.5 * 4 + 0.5 = 2.5, cut to index 2, the middle one.
  size_t i =
      std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

}  // namespace eng
