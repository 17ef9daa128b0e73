// `douse --bench startup [ROUNDS [OTHER_DOUSE]]`: the game started as a player starts it, each
// start timed from launch to exit with its peak memory, next to a bare SDL program doing a start's
// plain work (tools/bench/bare_sdl_start.cpp, built beside the game). Headless: the first scene,
// Home and a level, each for one frame. With a display (DISPLAY set): a level's first drawn
// frame in a window, next to the bare program's window. The starts alternate round by round,
// so that a busy machine slows each alike; the figures are medians. CPU time (user and
// system, from the kernel's account of the process) is printed beside the wall time: on a
// shared machine it is the steadier of the two. OTHER_DOUSE, another
// build of the game (an earlier one), has its starts timed in the same rounds.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/bench.h"

extern char** environ;

namespace douse {
namespace {

struct Run {
  double wallMs = 0, cpuMs = 0, peakMb = 0;
  bool ok = false;
};

// Starts `argv`, waits for it; its output goes to /dev/null.
Run runOnce(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  Run r;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int status = 0;
  struct rusage ru {};
  if (posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ) == 0 &&
      wait4(pid, &status, 0, &ru) == pid) {
    r.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    r.cpuMs = ms(ru.ru_utime) + ms(ru.ru_stime);
    r.peakMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  posix_spawn_file_actions_destroy(&fa);
  return r;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Case {
  std::string name;
  std::vector<std::string> argv;
  std::vector<Run> runs;
};

int benchStartup(eng::BenchContext& ctx) {
  int rounds = 15;
  if (!ctx.args.empty()) rounds = std::max(1, std::atoi(ctx.args[0].c_str()));
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path bare = self.parent_path() / "douse_bare_sdl_start";
  if (ec || !std::filesystem::exists(bare)) {
    ctx.out << "error=the bare program " << bare.string() << " is missing: build everything\n";
    return 1;
  }
  std::vector<std::pair<std::string, std::string>> builds = {{"", self.string()}};
  if (ctx.args.size() > 1) builds.emplace_back("other_", ctx.args[1]);
  const char* display = std::getenv("DISPLAY");
  bool window = display && *display;
  std::vector<Case> cases = {{"bare_sdl_headless", {bare.string(), "headless"}, {}}};
  if (window) cases.push_back({"bare_sdl_window", {bare.string(), "window"}, {}});
  for (const auto& [prefix, binary] : builds) {
    std::string data = (ctx.scratchDir / (prefix + "data")).string();
    const std::string& program = binary;  // clang 14 lambdas cannot capture a binding
    auto game = [&](std::vector<std::string> more) {
      std::vector<std::string> a{program, "--offline", "--data-dir", data};
      a.insert(a.end(), more.begin(), more.end());
      return a;
    };
    cases.push_back({prefix + "first_scene_headless", game({"--headless", "--frames", "1"}), {}});
    cases.push_back(
        {prefix + "home_headless", game({"--headless", "--scene", "Home", "--frames", "1"}), {}});
    cases.push_back({prefix + "level_headless",
                     game({"--headless", "--scene", "fall_1", "--frames", "1"}),
                     {}});
    if (window)
      cases.push_back({prefix + "level_window", game({"--scene", "fall_1", "--frames", "1"}), {}});
  }
  // One start of each first: the files are in the page cache, and the first start's own
  // work (the progress store made, the OpenGL answer noted) is done.
  for (Case& c : cases) {
    Run first = runOnce(c.argv);
    if (!first.ok) {
      ctx.out << "error=" << c.name << " did not start and exit cleanly\n";
      return 1;
    }
  }
  for (int i = 0; i < rounds; ++i)
    for (Case& c : cases) c.runs.push_back(runOnce(c.argv));
  auto figure = [](const Case& c, double Run::*field) {
    std::vector<double> v;
    for (const Run& r : c.runs) v.push_back(r.*field);
    return median(v);
  };
  for (const Case& c : cases) {
    const Case* b = c.name.find("window") != std::string::npos ? &cases[1] : &cases[0];
    bool ok = std::all_of(c.runs.begin(), c.runs.end(), [](const Run& r) { return r.ok; });
    double wall = figure(c, &Run::wallMs), peak = figure(c, &Run::peakMb);
    ctx.out << "case=" << c.name << " rounds=" << rounds << " start_to_exit_ms=" << wall
            << " cpu_ms=" << figure(c, &Run::cpuMs) << " peak_mb=" << peak;
    if (b && b != &c)
      ctx.out << " ratio=" << wall / std::max(1e-9, figure(*b, &Run::wallMs))
              << " cpu_ratio=" << figure(c, &Run::cpuMs) / std::max(1e-9, figure(*b, &Run::cpuMs))
              << " peak_ratio=" << peak / std::max(1e-9, figure(*b, &Run::peakMb));
    ctx.out << (ok ? "" : " failed_runs=yes") << "\n";
  }
  return 0;
}

}  // namespace
}  // namespace douse

ENG_BENCH("startup",
          "launch to exit and peak memory of headless starts (first scene, Home, a level) and, "
          "with a display, a level's first frame in a window, next to a bare SDL program",
          douse::benchStartup);
