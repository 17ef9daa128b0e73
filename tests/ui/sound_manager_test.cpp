// Sound: effects under the player's switch, the music track across scenes, and a check of
// the shipped clips (format, length, level, a seamless music loop).

#include "ui/sound_manager.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <set>

#include <map>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/pref_manager.h"
#include "platform/audio/audio_file.h"
#include "platform/audio/audio_test_files.h"
#include "platform/base/log.h"
#include "platform/data/paths.h"
#include "platform/data/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"

namespace douse {
namespace {

namespace fs = std::filesystem;
using S = SoundManager::Sound;

// A silent device, a fresh progress store, and short clips for a few effects and the music.
class SoundTest : public audio_test::AudioTest {
 protected:
  // The store carries the test's name, so switches saved by one test do not reach another. Clips
  // exist for just these three effects and the music; the tests that ask for boom and redClick
  // rely on those being absent at first.
  SoundTest() {
    store_ = eng::Paths::dataDir() /
             (std::string("sound-") +
              testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    removeStore();
    eng::PrefsStore::setShared(eng::PrefsStore::open(store_));
    for (const char* n : {"button", "coins", "star"})
      assets.write(std::string("Audio/") + n + ".wav", audio_test::sineWav(400));
    assets.write("Audio/bg_gameplay.wav", audio_test::sineWav(800));
    for (const char* scene : {"Home", "Section"})
      assets.write(std::string("Scenes/") + scene + ".json", R"({"objects": [{"name": "X"}]})");
  }
  ~SoundTest() override {
    // The shared store is let go before its files are removed.
    eng::PrefsStore::setShared(nullptr);
    removeStore();
  }
  // What a screen controller does when its scene starts.
  void enterScreen(const char* scene) {
    // A failed ASSERT here leaves this helper but not the calling test. The frame before the
    // switch is read lets the new scene start; the one after it gives the audio a step to act
    // before the test looks.
    ASSERT_TRUE(eng::SceneManager::loadScene(scene));
    frames(1);
    if (PrefManager::isBgMusiceEnable())
      SoundManager::Instance().playBg();
    else
      SoundManager::Instance().stopBg();
    frames(1);
  }

 private:
  void removeStore() {
    // The two longer suffixes are the files SQLite keeps beside a database in write-ahead mode.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store_.string() + suffix);
  }
  fs::path store_;
};

TEST_F(SoundTest, OneManagerOnItsOwnObjectKeptAcrossScenes) {
  // The reference is held across two scene loads and its address compared at the end, so a manager
  // that was rebuilt along with a scene would be noticed.
  SoundManager& m = SoundManager::Instance();
  EXPECT_EQ(&SoundManager::Instance(), &m);
  EXPECT_EQ(m.gameObject()->name(), "SoundManager");
  ASSERT_TRUE(m.audioSource && m.bgAudioSource);
  EXPECT_FALSE(m.audioSource->music);
  EXPECT_FLOAT_EQ(m.audioSource->volume, 1.0f);
  EXPECT_TRUE(m.bgAudioSource->music);
  enterScreen("Home");
  enterScreen("Section");
  EXPECT_EQ(&SoundManager::Instance(), &m);
  // The name doubles as the clip's file name under Audio, so its spelling and case matter.
  // Wrapping the literal in a string compares characters rather than pointers.
  EXPECT_EQ(SoundManager::name(S::Switch), std::string("Switch"));
  EXPECT_EQ(SoundManager::name(S::man_hurt), std::string("man_hurt"));
}

TEST_F(SoundTest, EffectsFollowTheSwitchAndLoadNothingWhileOff) {
  SoundManager& m = SoundManager::Instance();
  PrefManager::setSoundEnable(false);
  {
    eng::LogCapture log;
    m.playSound(S::boom);  // its clip is not there yet
    m.playSound(S::button);
    // Without an argument the count covers all clips; with a path it covers that clip alone.
    EXPECT_EQ(audio().effectPlays(), 0);
    EXPECT_FALSE(log.contains("Audio/boom")) << "nothing is looked up while effects are off";
  }
  // Had the off call cached "no clip", the clip written now would never play.
  assets.write("Audio/boom.wav", audio_test::sineWav(400));
  PrefManager::setSoundEnable(true);
  m.playSound(S::boom);
  m.playSound(S::button);
  EXPECT_EQ(audio().effectPlays("Audio/boom"), 1);
  EXPECT_EQ(audio().effectPlays("Audio/button"), 1);
}

TEST_F(SoundTest, TheSameEffectTwicePlaysTwiceAndOverlaps) {
  SoundManager& m = SoundManager::Instance();
  m.playSound(S::coins);
  frames(1);  // the first is still sounding (0.05 s)
  m.playSound(S::coins);
  EXPECT_EQ(audio().effectPlays("Audio/coins"), 2);
  EXPECT_TRUE(m.audioSource->isPlaying());
  m.playSound(S::star);
  // Two coins and one star: a second play adds to the first instead of replacing it.
  EXPECT_EQ(audio().effectPlays(), 3);
}

TEST_F(SoundTest, AMissingClipIsReportedOnceAndOthersStillPlay) {
  SoundManager& m = SoundManager::Instance();
  eng::LogCapture log;
  m.playSound(S::redClick);
  m.playSound(S::redClick);
  // Two requests leave one message, so a failed lookup is remembered and a missing clip does not
  // fill the log however often it is asked for.
  EXPECT_EQ(log.count("Audio/redClick"), 1) << log.all();
  m.playSound(S::button);
  EXPECT_EQ(audio().effectPlays("Audio/button"), 1);
  EXPECT_EQ(audio().effectPlays("Audio/redClick"), 0);
}

TEST_F(SoundTest, MusicRunsOnAcrossScreensAndRestartsWhenSwitchedBackOn) {
  enterScreen("Home");
  eng::MusicState s = audio().musicState();
  EXPECT_EQ(s.clip, "Audio/bg_gameplay");
  EXPECT_TRUE(s.playing && s.loop);
  EXPECT_FLOAT_EQ(s.volume, 0.5f);
  // The starts counter tells a track that kept running from one that was started again, which the
  // playing flag alone cannot show.
  EXPECT_EQ(s.starts, 1);

  enterScreen("Section");
  // Both screens call playBg() while the track is already running, and that must leave it alone.
  enterScreen("Home");
  EXPECT_TRUE(audio().musicState().playing);
  EXPECT_EQ(audio().musicState().starts, 1) << "scene changes do not restart the track";

  SoundManager& m = SoundManager::Instance();
  // Pausing keeps the position and resuming adds no start. Stopping, further down, gives the
  // position up, so the next play counts as the second start.
  m.bgPause();
  EXPECT_TRUE(audio().musicState().paused);
  m.bgResume();
  EXPECT_TRUE(audio().musicState().playing);
  EXPECT_EQ(audio().musicState().starts, 1) << "resuming goes on where it was";

  // The music toggle: off, then on again.
  PrefManager::setBgMusiceEnable(false);
  m.stopBg();
  EXPECT_FALSE(audio().musicState().playing);
  // enterScreen() reads the stored switch, so the switch has to be off before the scene is entered
  // for the music to stay silent.
  enterScreen("Section");
  EXPECT_FALSE(audio().musicState().playing) << "screens keep it off";
  PrefManager::setBgMusiceEnable(true);
  m.playBg();
  EXPECT_TRUE(audio().musicState().playing);
  EXPECT_EQ(audio().musicState().starts, 2) << "from the beginning again";
  EXPECT_EQ(m.getBgClip(), audio().musicClip());
}

// --- The shipped clips ------------------------------------------------------------------

struct Pcm {
  int rate = 0, channels = 0;
  std::vector<std::vector<double>> ch;  // samples per channel, -1..1
  // Length comes from the first channel: 44100 samples at a rate of 44100 make 1.0 second. A clip
  // that could not be read has no channels and gives 0.
  double seconds() const { return ch.empty() ? 0 : double(ch[0].size()) / rate; }
};

// A shipped sound as the game's mixer decodes it: SDL_mixer on the silent "dummy" driver,
// opened at the file's own rate and channels so nothing is converted. Empty (with a
// failure) when the file is not Ogg Vorbis or does not decode.
Pcm readShipped(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  eng::AudioFileInfo info;
  std::string error;
  Pcm p;
  if (!eng::probeAudioFile(reinterpret_cast<const uint8_t*>(s.data()), s.size(), info, error) ||
      info.format != eng::AudioFileInfo::Format::OggVorbis) {
    ADD_FAILURE() << file << " is not Ogg Vorbis: " << error;
    return p;
  }
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
      Mix_OpenAudio(info.sampleRate, AUDIO_F32SYS, info.channels, 1024) != 0) {
    ADD_FAILURE() << "the dummy sound device did not open: " << SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return p;
  }
  if (Mix_Chunk* chunk = Mix_LoadWAV(file.c_str())) {
    const float* f = reinterpret_cast<const float*>(chunk->abuf);
    const size_t n = chunk->alen / sizeof(float);
    p.rate = info.sampleRate;
    p.channels = info.channels;
    p.ch.assign(size_t(p.channels), {});
    for (size_t i = 0; i < n; ++i) p.ch[i % size_t(p.channels)].push_back(f[i]);
    Mix_FreeChunk(chunk);
  } else {
    ADD_FAILURE() << file << " does not decode: " << Mix_GetError();
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
  return p;
}

double peakDb(const std::vector<double>& x) {
  double p = 0;
  for (double v : x) p = std::max(p, std::fabs(v));
  // Full scale is 0 dB and a peak of 0.5 about -6 dB. The floor of 1e-9 makes silence, or an empty
  // clip, -180 dB instead of the logarithm of zero.
  return 20 * std::log10(std::max(p, 1e-9));
}

double mean(const std::vector<double>& x) {
  double s = 0;
  for (double v : x) s += v;
  return x.empty() ? 0 : s / double(x.size());
}

// RMS of the 10 ms windows within 20 dB of the loudest one: the part that is sounding.
double activeRmsDb(const std::vector<double>& x, int rate) {
  // At 44100 Hz a window is 441 samples. The rate must be at least 100, or the window would be
  // empty and the loop could not advance.
  const size_t w = size_t(rate / 100);
  std::vector<double> power;
  for (size_t i = 0; i < x.size(); i += w) {
    double s = 0;
    size_t n = std::min(w, x.size() - i);
    for (size_t k = 0; k < n; ++k) s += x[i + k] * x[i + k];
    // The last window may be shorter, so it is divided by its own length.
    power.push_back(s / double(n));
  }
  double loudest = 0, sum = 0;
  for (double p : power) loudest = std::max(loudest, p);
  int n = 0;
  // The values are powers, so 20 dB below the loudest is a factor of 0.01. Leaving out the quieter
  // windows keeps a long tail or a pause from lowering the level of a short effect.
  for (double p : power)
    if (p >= loudest * 0.01) sum += p, ++n;
  return 10 * std::log10(std::max(sum / std::max(n, 1), 1e-12));
}

// The mix by category: hits and the boom punch above the game's moments (win, fail, a
// splash), and the interface (buttons, coins, dialogs) sits under them; within a category the
// level is even.
TEST(ShippedSounds, EveryEffectIsAShortCleanClipMixedByCategory) {
  const fs::path dir = fs::path(DOUSE_SOURCE_ASSETS) / "Audio";
  const std::set<std::string> hits = {"Hit_obj", "arrow_hit", "metal_hit", "Catapult", "spring"};
  const std::set<std::string> interface = {"button",    "popup",           "star",
                                           "coins",     "hints",           "rewardx3",
                                           "freeprize", "characterunlock", "redClick"};
  std::map<std::string, std::vector<double>> levels;
  double boom = -200;
  for (int i = 0; i < SoundManager::kSoundCount; ++i) {
    const std::string name = SoundManager::name(static_cast<S>(i));
    SCOPED_TRACE(name);
    Pcm p = readShipped(dir / (name + ".ogg"));
    ASSERT_EQ(p.channels, 1) << "a readable mono Ogg Vorbis file";
    EXPECT_EQ(p.rate, 44100);
    const bool longOne = name == "boom" || name == "win";
    EXPECT_GE(p.seconds(), 0.1);
    EXPECT_LE(p.seconds(), longOne ? 2.5 : 1.5);
    EXPECT_LT(peakDb(p.ch[0]), -1.0) << "peaks stay below -1 dBFS";
    EXPECT_LT(std::fabs(mean(p.ch[0])), 1e-3) << "no DC offset";
    double level = activeRmsDb(p.ch[0], p.rate);
    if (name == "boom")
      boom = level;
    else
      levels[hits.count(name)        ? "hit"
             : interface.count(name) ? "interface"
                                     : "game"]
          .push_back(level);
  }
  ASSERT_EQ(levels.size(), 3u);
  std::map<std::string, double> median;
  for (auto& [kind, l] : levels) {
    // K-weighted loudness is what the files are matched on; plain RMS still lands close.
    auto [lo, hi] = std::minmax_element(l.begin(), l.end());
    EXPECT_LT(*hi - *lo, 6.0) << kind << ": from " << *lo << " to " << *hi << " dBFS";
    std::sort(l.begin(), l.end());
    median[kind] = l[l.size() / 2];
  }
  EXPECT_GT(median["hit"] - median["game"], 2.0) << "hits punch above the game's moments";
  EXPECT_GT(median["game"] - median["interface"], 3.0) << "the interface sits under them";
  EXPECT_GT(boom - median["hit"], 2.0) << "and the boom above everything: " << boom << " dBFS";
}

TEST(ShippedSounds, TheMusicLoopsWithoutASeam) {
  Pcm p = readShipped(fs::path(DOUSE_SOURCE_ASSETS) / "Audio" / "bg_gameplay.ogg");
  ASSERT_EQ(p.channels, 2);
  EXPECT_EQ(p.rate, 44100);
  EXPECT_NEAR(p.seconds(), 30.0, 1.0);
  for (const std::vector<double>& c : p.ch) {
    EXPECT_LT(peakDb(c), -1.0);
    EXPECT_LT(std::fabs(mean(c)), 1e-4);
    // The step from the last sample back to the first is no larger than the loop's usual
    // steps: no click when it repeats.
    double typical = 0;
    for (size_t i = 1; i < c.size(); ++i) typical += std::fabs(c[i] - c[i - 1]);
    typical /= double(c.size() - 1);
    EXPECT_LT(std::fabs(c.front() - c.back()), 2 * typical);
    // It starts sounding at once rather than fading in.
    EXPECT_GT(std::fabs(c[0]) + std::fabs(c[1]) + std::fabs(c[2]), 0.0);
  }
  // Nor is the seam heard as a jump in level: the last half second is about as loud as the
  // first (a loop ending on a rest and starting on a downbeat is not).
  auto rms = [&](size_t from, size_t n) {
    double sum = 0;
    for (size_t i = from; i < from + n; ++i) {
      double m = 0.5 * (p.ch[0][i] + p.ch[1][i]);
      sum += m * m;
    }
    return std::sqrt(sum / double(n));
  };
  const size_t half = size_t(p.rate / 2), n = p.ch[0].size();
  double end = rms(n - half, half), start = rms(0, half);
  EXPECT_LT(std::max(end, start) / std::min(end, start), 1.3)
      << "RMS " << end << " at the end, " << start << " at the start";
}

}  // namespace
}  // namespace douse
