// Template building: any template file is instantiated into the running scene or refused
// with a DataError; the copy runs a frame and is destroyed.

#include "fuzz_support.h"
#include "platform/data/json.h"
#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::writeAsset("FuzzInput/Template.json", fuzzing::text(data, size));
  static eng::Engine engine;
  eng::SceneBuilder::clearTemplateCache();
  try {
    eng::GameObject* made = eng::SceneBuilder::instantiate(eng::TemplateRef{"FuzzInput/Template"});
    engine.step(1.0 / 60.0);
    eng::GameObject::destroy(made);
  } catch (const eng::DataError&) {
  }
  engine.step(1.0 / 60.0);
  return 0;
}
