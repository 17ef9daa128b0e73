#pragma once
// Benchmarks run by `douse --bench NAME`. Each prints key=value lines on its output.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace eng {

struct BenchContext {
  std::ostream& out;
  std::filesystem::path scratchDir;  // an empty folder the benchmark may use
  std::vector<std::string> args;     // words after the benchmark's name
};

using BenchFn = int (*)(BenchContext&);  // returns the process exit code

struct BenchInfo {
  std::string name;
  std::string description;
  BenchFn fn;
};

bool registerBench(const char* name, const char* description, BenchFn fn);
/// More cases for a benchmark, run after it in the same run: layers above the engine
/// (the game's real scenes) add theirs to the engine's benchmarks this way.
bool registerBenchPart(const char* bench, BenchFn fn);
const std::vector<BenchInfo>& benches();
const BenchInfo* findBench(const std::string& name);
/// Runs a benchmark and its parts; the first non-zero exit code, or 0.
int runBench(const BenchInfo& bench, BenchContext& ctx);

/// The sample at fraction `p` (0 to 1) of the sorted samples, nearest rank; 0 when empty.
double percentile(std::vector<double> samples, double p);

}  // namespace eng

/// Registers a benchmark; put it in the benchmark's .cpp file.
#define ENG_BENCH(Name, Description, Fn)                              \
  static const bool ENG_BENCH_CONCAT(engBenchRegistered_, __LINE__) = \
      ::eng::registerBench(Name, Description, Fn)
/// Adds a case to the benchmark named Bench; put it in the case's .cpp file.
#define ENG_BENCH_PART(Bench, Fn)                                         \
  static const bool ENG_BENCH_CONCAT(engBenchPartRegistered_, __LINE__) = \
      ::eng::registerBenchPart(Bench, Fn)
#define ENG_BENCH_CONCAT_INNER(a, b) a##b
#define ENG_BENCH_CONCAT(a, b) ENG_BENCH_CONCAT_INNER(a, b)
