#pragma once
// A level-like test scene for the tap, bow, glue and portal parts: a fresh engine and
// progress store, the main camera of the level convention (100 px per world unit), silent
// audio that counts the effects played, and the remote configuration at its defaults.

#include <filesystem>
#include <string>

#include "config/remote_config.h"
#include "core/path_helper.h"
#include "level/game_fixture.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_test_files.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"

namespace parts_testing {

class PartsTest : public game_testing::GameTest {
 protected:
  PartsTest() {
    eng::Audio::setSilent(true);
    for (const char* n : {"ballon", "metal_hit", "Hit_obj", "draw_bow"})
      assets.write(std::string("Audio/") + n + ".wav", audio_test::sineWav(80));
    resetRemoteConfig();
  }
  ~PartsTest() override { resetRemoteConfig(); }

  /// Loads a scene of the main camera plus `objects` (JSON object nodes joined by commas)
  /// and runs its first frame, so that every component has started.
  void load(const std::string& objects) {
    assets.write("Scenes/T.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": {"Camera": {}}})" +
                                      (objects.empty() ? "" : ", " + objects) + "]}");
    enter("T");
    frames(1);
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
  static eng::Vec2 screenAt(eng::Vec2 world) {
    return eng::Camera::main()->worldToScreenPoint(eng::Vec3(world));
  }
  /// Effects played so far under the sound's name.
  static int plays(const std::string& sound) {
    return eng::Audio::get().effectPlays("Audio/" + sound);
  }
  /// Writes the cached remote configuration and reads it again.
  static void remoteConfig(const std::string& json) {
    std::ofstream(douse::PathHelper::CACHE_REMOTE_CONFIG_FILE(), std::ios::binary) << json;
    douse::RemoteConfig::init();
  }
  static void resetRemoteConfig() {
    std::filesystem::remove(douse::PathHelper::CACHE_REMOTE_CONFIG_FILE());
    douse::RemoteConfig::init();
  }
};

}  // namespace parts_testing
