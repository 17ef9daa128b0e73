// `douse --bench levels [NAME ...]`: what a frame of each level costs headless (logic and
// physics, no drawing) over its solution run, and the wall time of the whole verifier.

#include <algorithm>
#include <chrono>
#include <sstream>
#include <vector>

#include "game/verifier.h"
#include "platform/app/bench.h"

namespace douse {
namespace {

int benchLevels(eng::BenchContext& ctx) {
  LevelVerifier verifier;
  verifier.timeFrames = true;
  std::vector<LevelVerifier::Level> levels = LevelVerifier::levels(ctx.args);
  std::vector<LevelCheck> checks;
  std::ostringstream report;
  auto start = std::chrono::steady_clock::now();
  int rc = verifier.run(levels, report, &checks);
  double wall =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  int verified = 0, skipped = 0, failed = 0;
  for (const LevelCheck& c : checks) {
    if (c.skipped) {
      ++skipped;
      continue;
    }
    ++verified;
    if (!c.passed()) ++failed;
    const std::vector<double>& ms = c.solution.frameMs;
    ctx.out << "level=" << c.scene << " frames=" << ms.size()
            << " p50_ms=" << eng::percentile(ms, 0.5) << " p99_ms=" << eng::percentile(ms, 0.99)
            << " max_ms=" << eng::percentile(ms, 1.0) << " passed=" << (c.passed() ? "yes" : "no")
            << "\n";
  }
  ctx.out << "levels=" << verified << " skipped=" << skipped << " failed=" << failed
          << " verifier_wall_ms=" << wall << "\n";
  return rc;
}

}  // namespace
}  // namespace douse

ENG_BENCH("levels", "cost per frame of each level's solution run, and the verifier's wall time",
          douse::benchLevels);
