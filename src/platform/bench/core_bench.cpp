// `douse --bench core`: the per-frame cost of the engine core on a scene of 1,000 objects
// with three updating components each, built through the scene-file path.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <vector>

#include "platform/app/bench.h"
#include "platform/data/json.h"
#include "platform/engine.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/type_builder.h"
#include "platform/scene/world.h"

namespace eng {
namespace {

class BenchSpin : public Component {
 public:
  float speed = 90;
  void update() override { transform().rotate(speed * Time::deltaTime()); }
  static void reflect(TypeBuilder<BenchSpin>& t) { t.field("speed", &BenchSpin::speed); }
};

class BenchBob : public Component {
 public:
  float amplitude = 0.5f;
  float phase = 0;
  // The starting height is kept so that each update sets an absolute height around it; adding the
  // sine to the current height would let the object drift.
  void start() override { baseY_ = transform().localPosition().y; }
  void update() override {
    Vec3 p = transform().localPosition();
    p.y = baseY_ + amplitude * std::sin(static_cast<float>(Time::time()) + phase);
    transform().setLocalPosition(p);
  }
  static void reflect(TypeBuilder<BenchBob>& t) {
    t.field("amplitude", &BenchBob::amplitude).field("phase", &BenchBob::phase);
  }

 private:
  float baseY_ = 0;
};

class BenchCounter : public Component {
 public:
  int frames = 0;
  // Adds a read of the position to the cost of each frame, beside the two components that change
  // the transform.
  void lateUpdate() override {
    ++frames;
    sum_ += transform().position().y;
  }

 private:
  float sum_ = 0;
};

// These names must match the component keys in the scene text that benchCore writes.
ENG_COMPONENT(BenchSpin, "BenchSpin");
ENG_COMPONENT(BenchBob, "BenchBob");
ENG_COMPONENT(BenchCounter, "BenchCounter");

int benchCore(BenchContext& ctx) {
  int objects = 1000, frames = 6000;
  // atoi gives 0 for text that is not a number, which max turns into a run of one frame.
  if (!ctx.args.empty()) frames = std::max(1, std::atoi(ctx.args[0].c_str()));
  std::ostringstream json;
  json << "{\"objects\":[";
  for (int i = 0; i < objects; ++i) {
    // Lays the objects out in rows of 40, half a unit apart, with varied speeds and phases. Object
    // 85 is in column 5 of row 2, so it sits at (2.5, 1) with speed 55 and phase 8.5.
    json << (i ? "," : "") << "{\"name\":\"O" << i << "\",\"position\":[" << (i % 40) * 0.5 << ","
         << (i / 40) * 0.5 << "],\"components\":{\"BenchSpin\":{\"speed\":" << 30 + i % 60
         << "},\"BenchBob\":{\"phase\":" << i * 0.1 << "},\"BenchCounter\":{}}}";
  }
  json << "]}";

  Engine engine;
  // Taken after the scene text is written and the engine is constructed, so load_ms covers
  // parsing, building the scene and the endFrame call.
  auto t0 = std::chrono::steady_clock::now();
  JsonDocument doc = JsonDocument::parse(json.str(), "bench scene");
  engine.world().setPendingScene(SceneBuilder::buildScene("Bench", doc.root()));
  engine.world().endFrame();
  auto t1 = std::chrono::steady_clock::now();
  // Two simulated seconds that count neither as load time nor as frame time.
  for (int i = 0; i < 120; ++i) engine.step(1.0 / 60.0);  // warm up

  std::vector<double> ms;
  // Reserved up front so that growing the vector does not add to the total measured around the
  // loop.
  ms.reserve(static_cast<size_t>(frames));
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    // Each sample spans the step alone, while the total also includes the clock reads and the
    // storing, so ms_per_frame can lie slightly above the mean of the samples.
    auto a = std::chrono::steady_clock::now();
    engine.step(1.0 / 60.0);
    auto b = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(b - a).count());
  }
  double total =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ctx.out << "objects=" << objects << " components=" << objects * 3 << " frames=" << frames
          << " load_ms=" << std::chrono::duration<double, std::milli>(t1 - t0).count()
          << " ms_per_frame=" << total / frames << " p50_ms=" << percentile(ms, 0.5)
          << " p99_ms=" << percentile(ms, 0.99) << " max_ms=" << percentile(ms, 1.0) << "\n";
  return 0;
}

}  // namespace

ENG_BENCH("core", "per-frame cost of 1,000 objects with 3 updating components each", benchCore);

}  // namespace eng
