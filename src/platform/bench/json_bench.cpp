// `douse --bench json [keys]`: reading one object of many keys (100,000 by default, 1.2 MB),
// beside the JSON library's own parse of the same text as the bare baseline.

#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/app/bench.h"
#include "platform/data/json.h"

namespace {

// Returns 2 for a bad key count, 1 when the two parsers disagree on the number of keys, and 0
// after a full run.
int benchJson(eng::BenchContext& ctx) {
  long keys = 100000;
  if (!ctx.args.empty()) {
    char* end = nullptr;
    keys = std::strtol(ctx.args[0].c_str(), &end, 10);
    // Rejects text without digits, trailing characters as in "12x", and counts outside 1 to
    // 1,000,000. An overflowing number comes back as the largest long and fails the upper bound.
    if (end == ctx.args[0].c_str() || *end != '\0' || keys <= 0 || keys > 1000000) {
      ctx.out << "error=bad key count '" << ctx.args[0] << "'\n";
      return 2;
    }
  }
  std::string text = "{";
  for (long i = 0; i < keys; ++i) text += "\"key" + std::to_string(i) + "\":1,";
  // The last key closes the object without a trailing comma and is counted too, so 100,000 keys
  // print as keys=100001.
  text += "\"end\":0}";

  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  };
  Clock::time_point t0 = Clock::now();
  // The parsed document is a temporary that dies with this statement, so the time includes freeing
  // it, as it does for the data layer's parse below.
  const size_t bare = nlohmann::json::parse(text).size();
  const double bareMs = ms(t0);
  t0 = Clock::now();
  const size_t ours =
      eng::JsonDocument::parse(text, "bench.json", {.maxBytes = text.size()}).root().size();
  const double oursMs = ms(t0);
  if (bare != ours) {
    ctx.out << "error=key counts differ: " << bare << " and " << ours << '\n';
    return 1;
  }
  ctx.out << std::fixed << std::setprecision(1) << "keys=" << ours << " bytes=" << text.size()
          << " ms=" << oursMs << " bare_ms=" << bareMs << '\n';
  return 0;
}

}  // namespace

ENG_BENCH("json", "one object of 100,000 keys read by the data layer and by the bare library",
          benchJson);
