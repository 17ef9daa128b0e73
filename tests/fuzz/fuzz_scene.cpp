// Scene building: any scene file text builds a scene or is refused with a DataError; a built
// scene is torn down cleanly.

#include "fuzz_support.h"
#include "platform/data/json.h"
#include "platform/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::inputDir();
  static eng::Engine engine;
  try {
    eng::JsonDocument doc = eng::JsonDocument::parse(fuzzing::text(data, size), "Scenes/Fuzz.json");
    std::unique_ptr<eng::Scene> scene = eng::SceneBuilder::buildScene("Fuzz", doc.root());
  } catch (const eng::DataError&) {
  }
  return 0;
}
