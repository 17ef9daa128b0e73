// AudioSource: scene fields, effect sources with their one-shots, music sources sharing the
// one track, and what happens to the music across scene loads.

#include <gtest/gtest.h>

#include "audio_test_files.h"
#include "platform/audio/audio_source.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"

using namespace eng;

namespace {

// Drives AudioSource components both from scene files and from objects built in code, and checks
// the result through the audio service's play counts and music state. Effect sources play on their
// own and cover the one-shots they started. Music sources compete for a single track: the last one
// to start it controls it, and calls on an earlier holder leave it alone. Time passes only through
// frames(), so each test's expectations depend on how many frames it has stepped.
class AudioSourceTest : public audio_test::AudioTest {
 protected:
  AudioSource* source(const char* name, const char* clip, bool music = false) {
    GameObject* o = GameObject::create(name);
    o->setActive(false);  // fields first, then playOnAwake on activation
    AudioSource* s = o->addComponent<AudioSource>();
    // Set directly, without the check a scene file gets, so a test can build a source whose clip
    // does not exist.
    s->clip.path = clip;
    s->music = music;
    s->loop = music;
    s->playOnAwake = false;
    o->setActive(true);
    return s;
  }
  void musicScene(const char* name, const char* body) {
    assets.write(std::string("Scenes/") + name + ".json",
                 std::string(R"({"objects": [)") + body + "]}");
  }
};

TEST_F(AudioSourceTest, SceneFieldsAndPlayOnAwake) {
  assets.write("Scenes/Main.json", R"({"objects": [
    {"name": "Splash", "components": {"AudioSource": {"clip": "Audio/pop", "volume": 0.5}}},
    {"name": "Quiet", "components": {"AudioSource": {"clip": "Audio/ding", "playOnAwake": false}}},
    {"name": "Band", "components": {"AudioSource": {"clip": "Audio/theme", "music": true,
       "loop": true, "volume": 0.3, "keepSameMusic": true}}}]})");
  ASSERT_TRUE(SceneManager::loadScene("Main"));
  frames(1);
  AudioSource* band = GameObject::find("Band")->getComponent<AudioSource>();
  EXPECT_TRUE(band->keepSameMusic);
  EXPECT_FLOAT_EQ(GameObject::find("Splash")->getComponent<AudioSource>()->volume, 0.5f);
  // "Splash" does not mention playOnAwake, so this single play also shows that it is on by
  // default.
  EXPECT_EQ(audio().effectPlays("Audio/pop"), 1);
  EXPECT_EQ(audio().effectPlays("Audio/ding"), 0);
  EXPECT_EQ(audio().effectPlays("Audio/theme"), 0) << "music is no effect";
  MusicState m = audio().musicState();
  EXPECT_EQ(m.clip, "Audio/theme");
  EXPECT_TRUE(m.playing && m.loop);
  EXPECT_FLOAT_EQ(m.volume, 0.3f);
  EXPECT_TRUE(band->isPlaying());

  assets.write("Scenes/Bad.json", R"({"objects": [
    {"name": "X", "components": {"AudioSource": {"clip": "Audio/none"}}}]})");
  EXPECT_FALSE(SceneManager::loadScene("Bad")) << "a clip that is not there is a file error";
}

TEST_F(AudioSourceTest, EffectSourceCoversItsOneShots) {
  AudioSource* s = source("Tap", "Audio/theme");
  s->play();
  s->playOneShot("Audio/pop");
  s->playOneShot(audio().clip("Audio/pop"), 0.5f);
  EXPECT_EQ(audio().effectPlays("Audio/pop"), 2);
  EXPECT_EQ(audio().effectPlays("Audio/theme"), 1);
  EXPECT_TRUE(s->isPlaying());
  s->pause();
  EXPECT_FALSE(s->isPlaying());
  // 20 frames are 0.33 s, longer than any of these sounds; they are still there afterwards only
  // because the pause stopped their clocks.
  frames(20);
  s->unPause();
  EXPECT_TRUE(s->isPlaying());
  // Four frames are 0.067 s: past the end of the 0.05 s one-shots but inside the 0.1 s clip, so
  // only the source's own sound can keep isPlaying true.
  frames(4);
  EXPECT_TRUE(s->isPlaying()) << "the 0.1 s clip still plays after the one-shots ended";
  s->play();
  EXPECT_EQ(audio().effectPlays("Audio/theme"), 2);
  s->playOneShot("Audio/pop");
  s->stop();
  EXPECT_FALSE(s->isPlaying()) << "stop takes the one-shots too";
  frames(10);
  EXPECT_FALSE(s->isPlaying());

  s->loop = true;
  s->play();
  frames(30);
  EXPECT_TRUE(s->isPlaying());
  s->gameObject()->setActive(false);
  EXPECT_FALSE(s->isPlaying()) << "deactivation stops an effect at once";
  // The play count for "Audio/pop" stays at 3 below, two from the start and one before stop(), so
  // a refused one-shot is not counted.
  LogCapture logs;
  s->play();
  s->playOneShot("Audio/pop");
  EXPECT_TRUE(logs.contains("is disabled; not playing", LogLevel::Warning));
  EXPECT_EQ(audio().effectPlays("Audio/pop"), 3);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ASecondMusicSourceTakesTheTrackOver) {
  AudioSource* menu = source("Menu", "Audio/theme", true);
  AudioSource* game = source("Game", "Audio/intro", true);
  menu->setVolume(0.8f);
  menu->play();
  EXPECT_FLOAT_EQ(audio().musicVolume(), 0.8f);
  // Written to the field rather than through setVolume: play() must apply it when it takes the
  // track.
  game->volume = 0.4f;
  game->play();
  EXPECT_EQ(audio().musicState().clip, "Audio/intro");
  EXPECT_FLOAT_EQ(audio().musicVolume(), 0.4f);
  EXPECT_FALSE(menu->isPlaying());
  EXPECT_TRUE(game->isPlaying());
  // "Menu" lost the track when "Game" started, so none of these three calls may reach it.
  menu->stop();
  menu->pause();
  menu->setVolume(0.1f);
  EXPECT_TRUE(game->isPlaying()) << "the first source no longer controls the track";
  EXPECT_FLOAT_EQ(audio().musicVolume(), 0.4f);

  AudioSource* broken = source("Broken", "Audio/none", true);
  // A volume that would show up at once if play() applied it before finding out that the clip is
  // missing.
  broken->volume = 0.1f;
  broken->play();
  EXPECT_TRUE(game->isPlaying()) << "a source without a clip leaves the track alone";
  EXPECT_FLOAT_EQ(audio().musicVolume(), 0.4f);

  game->pause();
  EXPECT_TRUE(audio().musicState().paused);
  game->unPause();
  GameObject::destroy(menu->gameObject());
  frames(1);
  EXPECT_TRUE(game->isPlaying());
  // Unlike an effect, music is released with a delay, which leaves a source in a newly loaded
  // scene time to claim the same track without a gap.
  game->setEnabled(false);
  EXPECT_TRUE(audio().isMusicPlaying()) << "a music source lets go at the end of the frame";
  frames(1);
  EXPECT_FALSE(audio().isMusicPlaying());
}

TEST_F(AudioSourceTest, SceneLoadsKeepOrRestartTheTrack) {
  const char* keep = R"({"name": "Music", "components": {"AudioSource":
    {"clip": "Audio/theme", "music": true, "loop": true, "keepSameMusic": true}}})";
  musicScene("Menu", keep);
  musicScene("Level", keep);
  musicScene("Credits", R"({"name": "Music", "components": {"AudioSource":
    {"clip": "Audio/theme", "music": true, "loop": true}}})");
  musicScene("Quiet", R"({"name": "Nothing"})");
  // The steps run in order and starts is a running total, so each row depends on the rows before
  // it. "Quiet" leaves it at 2 because stopping is not a start.
  struct Step {
    const char* scene;
    bool playing;
    int starts;
  } steps[] = {
      {"Menu", true, 1},
      {"Level", true, 1},    // the same track carries on
      {"Credits", true, 2},  // a source that does not ask to keep it restarts it
      {"Quiet", false, 2},   // no source holds it any more
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(SceneManager::loadScene(s.scene));
    // Gives the new scene's source time to claim the track and the old one's release time to take
    // effect at the end of a frame.
    frames(2);
    EXPECT_EQ(audio().isMusicPlaying("Audio/theme"), s.playing) << s.scene;
    EXPECT_EQ(audio().musicState().starts, s.starts) << s.scene;
  }
}

}  // namespace
