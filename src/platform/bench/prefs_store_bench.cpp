// `douse --bench store [writes]`: latency of durable preference writes, each one a full
// commit with its sync, as the game does when it saves progress mid-frame.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <string>
#include <vector>

#include "platform/app/bench.h"
#include "platform/data/prefs_store.h"

namespace {

int benchStore(eng::BenchContext& ctx) {
  long writes = 2000;
  if (!ctx.args.empty()) {
    char* end = nullptr;
    writes = std::strtol(ctx.args[0].c_str(), &end, 10);
    if (end == ctx.args[0].c_str() || *end != '\0' || writes <= 0 || writes > 10000000) {
      ctx.out << "error=bad write count '" << ctx.args[0] << "'\n";
      return 2;
    }
  }

  auto store = eng::PrefsStore::open(ctx.scratchDir / "bench.db");
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(writes));
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  for (long i = 0; i < writes; ++i) {
    const Clock::time_point t0 = Clock::now();
    // A few keys, as a level result writes several values in a row.
    if (!store->setInt("bench_" + std::to_string(i % 8), static_cast<int32_t>(i))) {
      ctx.out << "error=write " << i << " failed\n";
      return 1;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  const double total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

  std::sort(ms.begin(), ms.end());
  auto rank = [&](double p) {  // nearest-rank percentile
    size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(ms.size())));
    return ms[std::min(ms.size(), std::max<size_t>(i, 1)) - 1];
  };
  ctx.out << std::fixed << std::setprecision(3) << "writes=" << writes << " p50_ms=" << rank(0.50)
          << " p99_ms=" << rank(0.99) << " max_ms=" << ms.back() << " total_ms=" << total << '\n';
  return 0;
}

}  // namespace

ENG_BENCH("store", "latency of durable preference store writes", benchStore);
