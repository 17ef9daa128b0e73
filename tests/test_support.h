#pragma once
// Shared helpers for engine tests: a running engine, a scratch assets folder, and a probe
// component that records its lifecycle calls.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/data/paths.h"
#include "platform/engine.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/type_builder.h"
#include "platform/scene/world.h"

namespace testing_support {

/// An engine that runs 1/60 s frames.
class EngineTest : public ::testing::Test {
 protected:
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.step(1.0 / 60.0);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
  eng::Engine engine;
};

/// An object of the running scene by its path from a root ("Root/Child"), active or not.
eng::GameObject* sceneObject(const std::string& path);

/// Points the engine's assets folder at a fresh temporary folder while it lives.
class TempAssets {
 public:
  TempAssets();
  ~TempAssets();
  /// Writes `text` to `relativePath` under the folder (parents created).
  void write(const std::string& relativePath, const std::string& text) const;
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

/// Records "<event> <object name>" for every lifecycle call into a shared list.
class Probe : public eng::Component {
 public:
  static std::vector<std::string>& log();
  std::string label;  // used instead of the object name when set
  int number = 0;
  float value = 0;
  std::string text;
  eng::Vec3 point;
  eng::Color tint;
  eng::Ref<eng::GameObject> other;
  eng::Ref<Probe> peer;
  std::vector<eng::Ref<eng::GameObject>> many;
  std::vector<float> values;
  eng::TemplateRef spawn;
  enum class Mode { Off, Slow, Fast } mode = Mode::Off;
  std::map<Mode, int> perMode;
  std::map<std::string, float> byName;
  bool throwInUpdate = false;

  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void update() override;
  void lateUpdate() override { note("lateUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  void ping() { note("ping"); }
  void setNumber(int n) { number = n; }
  static void reflect(eng::TypeBuilder<Probe>& t);

 private:
  void note(const char* what);
};

/// Keeps only the entries of `log` that start with `prefix`.
std::vector<std::string> only(const std::vector<std::string>& log, const std::string& prefix);

/// `text` as a test name: each run of characters other than letters and digits becomes one
/// underscore ("force 2.01 fires" -> "force_2_01_fires").
std::string identifier(const std::string& text);

/// Names the cases of a parametrised suite after their PrintTo text, so that CTest lists
/// readable names instead of the parameters' raw bytes.
struct PrintedName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& info) const {
    return identifier(::testing::PrintToString(info.param));
  }
};

}  // namespace testing_support
