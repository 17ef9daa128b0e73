// The scene controllers' common start: the background music follows the player's switch
// when the scene asks for it, and is left alone when it does not.

#include "level/base_controller.h"

#include <gtest/gtest.h>

#include "core/pref_manager.h"
#include "level/game_fixture.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_test_files.h"
#include "ui/sound_manager.h"

namespace douse {
namespace {

class SceneMusic : public game_testing::GameTest {
 protected:
  SceneMusic() {
    eng::Audio::setSilent(true);
    assets.write("Audio/bg_gameplay.wav", audio_test::sineWav(800));
    for (const char* sound : {"true", "false"}) {
      assets.write(
          std::string("Scenes/Sound_") + sound + ".json",
          std::string(
              R"({"objects": [{"name": "C", "components": {"BaseController": {"enableSound": )") +
              sound + "}}}]}");
    }
  }
  bool playing() { return engine.service<eng::Audio>().musicState().playing; }
};

TEST_F(SceneMusic, FollowsTheSwitchOnlyInScenesThatSetIt) {
  enter("Sound_true");
  EXPECT_TRUE(playing());
  enter("Sound_false");
  EXPECT_TRUE(playing()) << "left as it was";

  PrefManager::setBgMusiceEnable(false);
  enter("Sound_true");
  EXPECT_FALSE(playing());
  SoundManager::Instance().playBg();
  enter("Sound_false");
  EXPECT_TRUE(playing()) << "left as it was";
}

}  // namespace
}  // namespace douse
