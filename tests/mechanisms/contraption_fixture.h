#pragma once
// A level-like test scene for the moving parts, switches, springs, balloons and ropes: a
// fresh engine and progress store, the main camera of the level convention, and silent
// audio that counts the effects played.

#include <string>

#include "level/game_fixture.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_test_files.h"
#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"

namespace contraption_testing {

class ContraptionTest : public game_testing::GameTest {
 protected:
  ContraptionTest() {
    eng::Audio::setSilent(true);
    for (const char* n : {"ballon", "bubble", "Switch", "spring", "Catapult"})
      assets.write(std::string("Audio/") + n + ".wav", audio_test::sineWav(80));
  }

  /// Loads a scene of the main camera plus `objects` (JSON object nodes joined by commas)
  /// and runs the frame that makes it the running scene; its components start in the next.
  void load(const std::string& objects) {
    assets.write("Scenes/T.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": {"Camera": {}}})" +
                                      (objects.empty() ? "" : ", " + objects) + "]}");
    enter("T");
  }
  /// An object of the running scene by its path from a root, active or not.
  static eng::GameObject* obj(const std::string& path) {
    return testing_support::sceneObject(path);
  }
  template <class T>
  static T* comp(const std::string& path) {
    eng::GameObject* o = obj(path);
    return o ? o->getComponent<T>() : nullptr;
  }
  /// Root objects of the running scene named `name`.
  static int countRoots(const std::string& name) {
    int n = 0;
    for (eng::GameObject* r : eng::Engine::get().world().activeScene().roots())
      if (r->name() == name && !r->isDestroying()) ++n;
    return n;
  }
  /// Effects played so far under the sound's name.
  static int plays(const std::string& sound) {
    return eng::Audio::get().effectPlays("Audio/" + sound);
  }
  static float x(const std::string& path) { return obj(path)->transform().position().x; }
  static float y(const std::string& path) { return obj(path)->transform().position().y; }
};

/// The rotation in degrees folded into (-180, 180].
inline float heading(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

}  // namespace contraption_testing
