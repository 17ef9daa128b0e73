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
const std::vector<BenchInfo>& benches();
const BenchInfo* findBench(const std::string& name);

}  // namespace eng

/// Registers a benchmark; put it in the benchmark's .cpp file.
#define ENG_BENCH(Name, Description, Fn)                              \
  static const bool ENG_BENCH_CONCAT(engBenchRegistered_, __LINE__) = \
      ::eng::registerBench(Name, Description, Fn)
#define ENG_BENCH_CONCAT_INNER(a, b) a##b
#define ENG_BENCH_CONCAT(a, b) ENG_BENCH_CONCAT_INNER(a, b)
