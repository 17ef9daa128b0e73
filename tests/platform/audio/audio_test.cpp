// The Audio service on the silent device: loading, effects, the channel pool and music.

#include <gtest/gtest.h>

#include <cmath>

#include "audio_test_files.h"
#include "platform/base/log.h"

using namespace eng;

namespace {

using AudioService = audio_test::AudioTest;

// The scratch assets are known by path without extension, and the log is captured before the first
// bad request so that its reports can be counted.
TEST_F(AudioService, ClipsLoadOnceFromWavFilesAndMissingOnesAreReportedOnce) {
  ASSERT_TRUE(audio().silent());
  LogCapture logs;
  const AudioClip* pop = audio().clip("Audio/pop");
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->path(), "Audio/pop");
  // The test file holds 400 sample frames at 8000 per second, and 400 / 8000 = 0.05 s.
  EXPECT_NEAR(pop->length(), 0.05, 1e-9);
  EXPECT_EQ(audio().clip("Audio/pop"), pop) << "cached";
  EXPECT_NE(audio().clip("Audio/pop.wav"), nullptr) << "an extension may be given";
  EXPECT_EQ(audio().clip(""), nullptr);

  assets.write("Audio/broken.wav", "RIFF....this is not a sound");
  // Three rounds ask for the same two bad paths, one through playEffect and one through clip. A
  // failed load has to be remembered like a good one, or the counts below would be 3 and a game
  // asking each frame would flood its log.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(audio().playEffect("Audio/missing").channel >= 0);
    EXPECT_EQ(audio().clip("Audio/broken"), nullptr);
  }
  EXPECT_EQ(logs.count("\"Audio/missing\" not found"), 1);
  EXPECT_EQ(logs.count("\"Audio/broken\" not loaded"), 1);
  EXPECT_TRUE(logs.contains("not a WAVE file", LogLevel::Warning));
  EXPECT_EQ(logs.count("\"\""), 0) << "an empty path is no error";
  // A play whose clip cannot be found is not counted. A play refused for want of a channel is, as
  // the channel test below shows.
  EXPECT_EQ(audio().effectPlays("Audio/missing"), 0);
  EXPECT_EQ(audio().effectPlays(), 0);
}

TEST_F(AudioService, EffectsAreCountedPerClipAndLayerOverEachOther) {
  Voice a = audio().playEffect("Audio/pop");
  Voice b = audio().playEffect("Audio/pop", 0.5f);
  Voice c = audio().playEffect("Audio/ding");
  EXPECT_EQ(audio().effectPlays("Audio/pop"), 2);
  EXPECT_EQ(audio().effectPlays("Audio/ding"), 1);
  EXPECT_EQ(audio().effectPlays(), 3);
  // Two plays of one clip need a channel each, or the second would cut the first short.
  EXPECT_NE(a.channel, b.channel);
  EXPECT_TRUE(audio().isPlaying(a) && audio().isPlaying(b) && audio().isPlaying(c));
  frames(2);  // 0.033 s of a 0.05 s clip
  EXPECT_TRUE(audio().isPlaying(a));
  // Four frames make 0.067 s, past the 0.05 s length. The clips have ended by themselves, with no
  // call to stop.
  frames(2);
  EXPECT_FALSE(audio().isPlaying(a) || audio().isPlaying(b) || audio().isPlaying(c));

  audio().resetCounters();
  EXPECT_EQ(audio().effectPlays("Audio/pop"), 0);
  EXPECT_EQ(audio().effectPlays(), 0);
}

// The clip lasts three frames of the test clock. One is played before the pause and one after it,
// so a third is still left at the first check. The ten paused frames would outlast the clip three
// times over if paused time counted.
TEST_F(AudioService, PausedVoicesKeepTheirRemainderAndStoppedOnesAreGone) {
  Voice v = audio().playEffect("Audio/pop");
  frames(1);
  audio().pause(v);
  frames(10);
  EXPECT_TRUE(audio().isPaused(v));
  EXPECT_FALSE(audio().isPlaying(v));
  audio().resume(v);
  frames(1);
  EXPECT_TRUE(audio().isPlaying(v)) << "about 0.017 s of it is left";
  frames(2);
  EXPECT_FALSE(audio().isPlaying(v));

  // Thirty frames are 0.5 s, ten times the clip's length, so only looping can keep this voice
  // alive.
  Voice loop = audio().playEffect(audio().clip("Audio/pop"), 1, true);
  frames(30);
  EXPECT_TRUE(audio().isPlaying(loop));
  audio().stop(loop);
  EXPECT_FALSE(audio().isPlaying(loop));
  // A stopped voice is neither playing nor paused, so resume has nothing to bring back.
  EXPECT_FALSE(audio().isPaused(loop));
}

// The loops leave two channels free. The first and second one-shots fill them, and the third has
// to take the channel of the older one.
TEST_F(AudioService, WhenEveryChannelIsBusyTheOldestOneShotGivesWay) {
  const AudioClip* pop = audio().clip("Audio/pop");
  std::vector<Voice> loops;
  for (int i = 0; i < Audio::kChannels - 2; ++i) loops.push_back(audio().playEffect(pop, 1, true));
  Voice first = audio().playEffect(pop);
  Voice second = audio().playEffect(pop);
  Voice third = audio().playEffect(pop);
  EXPECT_FALSE(audio().isPlaying(first)) << "its channel went to the newest sound";
  EXPECT_TRUE(audio().isPlaying(second));
  EXPECT_TRUE(audio().isPlaying(third));
  // Both voices now name the same channel, yet only the third counts as playing. A voice therefore
  // has to be told apart by more than its channel number.
  EXPECT_EQ(third.channel, first.channel);
  audio().stop(first);  // a stale voice must not stop the sound now on its channel
  EXPECT_TRUE(audio().isPlaying(third));
  for (Voice v : loops) EXPECT_TRUE(audio().isPlaying(v)) << "loops are never taken over";

  // These two loops push out the second and third one-shots. Every channel then holds a loop, and
  // the next one-shot finds nothing it may replace.
  audio().playEffect(pop, 1, true);
  audio().playEffect(pop, 1, true);
  Voice none = audio().playEffect(pop);
  EXPECT_EQ(none.channel, -1) << "only loops left";
  // The sum is (kChannels - 2) loops, 3 one-shots, 2 more loops and 1 refused play, which makes
  // kChannels + 4.
  EXPECT_EQ(audio().effectPlays("Audio/pop"), Audio::kChannels + 4) << "refused plays count";
  // Loops are stopped too; otherwise the play on the next line would be refused like the one
  // before.
  audio().stopAllEffects();
  EXPECT_TRUE(audio().playEffect(pop).channel >= 0);
}

TEST_F(AudioService, MusicPlaysPausesResumesAndStops) {
  audio().setMusicVolume(0.25f);
  // A successful request returns a nonzero claim. Zero is kept for a request that started nothing,
  // as with the missing track further down.
  EXPECT_NE(audio().playMusic("Audio/theme"), 0u);
  MusicState s = audio().musicState();
  EXPECT_EQ(s.clip, "Audio/theme");
  EXPECT_TRUE(s.playing);
  EXPECT_FALSE(s.paused);
  EXPECT_TRUE(s.loop);
  EXPECT_FLOAT_EQ(s.volume, 0.25f);
  EXPECT_EQ(s.starts, 1);
  EXPECT_EQ(audio().musicClip(), audio().clip("Audio/theme"));

  frames(30);  // far past the 0.1 s clip: it loops
  EXPECT_TRUE(audio().isMusicPlaying("Audio/theme"));
  EXPECT_FALSE(audio().isMusicPlaying("Audio/intro"));
  audio().pauseMusic();
  s = audio().musicState();
  EXPECT_TRUE(s.paused);
  EXPECT_FALSE(s.playing);
  EXPECT_EQ(s.clip, "Audio/theme") << "a paused track is still the current one";
  EXPECT_FALSE(audio().isMusicPlaying("Audio/theme"));
  audio().resumeMusic();
  EXPECT_TRUE(audio().isMusicPlaying("Audio/theme"));

  EXPECT_EQ(audio().playMusic("Audio/missing"), 0u);
  EXPECT_TRUE(audio().isMusicPlaying("Audio/theme")) << "a missing track changes nothing";

  audio().stopMusic();
  s = audio().musicState();
  EXPECT_EQ(s.clip, "");
  EXPECT_FALSE(s.playing || s.paused);
  EXPECT_EQ(audio().musicClip(), nullptr);
  audio().resumeMusic();
  EXPECT_FALSE(audio().isMusicPlaying()) << "nothing to resume after a stop";

  // Three frames use 0.05 s of the 0.1 s track before the pause. Four more after it make seven,
  // about 0.117 s, so the track ends only if those are added to the time already played.
  audio().playMusic("Audio/intro", false);
  frames(3);
  audio().pauseMusic();
  frames(30);
  audio().resumeMusic();
  EXPECT_TRUE(audio().isMusicPlaying("Audio/intro"));
  frames(4);
  EXPECT_FALSE(audio().isMusicPlaying()) << "an unlooped track ends after its length";
  // A track that runs out leaves the same empty state as stopMusic.
  EXPECT_EQ(audio().musicState().clip, "");
  // Only the theme and the intro count as starts. The missing track and the resumes add nothing.
  EXPECT_EQ(audio().musicState().starts, 2);
}

TEST_F(AudioService, TheSameTrackIsKeptWhenAskedAndRestartedOtherwise) {
  uint64_t first = audio().playMusic("Audio/theme", true, MusicStart::KeepIfSame);
  frames(5);
  uint64_t kept = audio().playMusic("Audio/theme", true, MusicStart::KeepIfSame);
  EXPECT_EQ(audio().musicState().starts, 1);
  // The track plays on untouched, but the newest caller now owns it, so the first claim can no
  // longer release it.
  EXPECT_NE(kept, first) << "each request is a new claim";
  EXPECT_EQ(audio().musicClaim(), kept);

  audio().pauseMusic();
  // The request passes false for looping, yet the track found under the same name goes on with the
  // setting it was started with.
  audio().playMusic("Audio/theme", false, MusicStart::KeepIfSame);
  MusicState s = audio().musicState();
  EXPECT_TRUE(s.playing) << "asking for the paused track resumes it";
  EXPECT_EQ(s.starts, 1);
  EXPECT_TRUE(s.loop) << "a kept track keeps its loop setting";

  audio().playMusic("Audio/theme");
  EXPECT_EQ(audio().musicState().starts, 2) << "Restart restarts the same track";
  // KeepIfSame compares the clip asked for with the current one. A different clip replaces it and
  // counts as a start.
  audio().playMusic("Audio/intro", true, MusicStart::KeepIfSame);
  EXPECT_EQ(audio().musicState().clip, "Audio/intro");
  EXPECT_EQ(audio().musicState().starts, 3);
}

// Release only marks the track, and the stop waits for the end of the frame. A request later in
// the same frame can thus take the track over without a gap or a restart.
TEST_F(AudioService, AReleasedTrackStopsAtFrameEndUnlessClaimedAgain) {
  uint64_t claim = audio().playMusic("Audio/theme");
  audio().releaseMusic(claim);
  EXPECT_TRUE(audio().isMusicPlaying()) << "not before the frame ends";
  frames(1);
  EXPECT_FALSE(audio().isMusicPlaying());

  claim = audio().playMusic("Audio/theme");
  audio().releaseMusic(claim);
  audio().playMusic("Audio/theme", true, MusicStart::KeepIfSame);
  frames(1);
  EXPECT_TRUE(audio().isMusicPlaying("Audio/theme"));
  // The first start ended with its release and the second was kept by KeepIfSame, so the count
  // stays at 2.
  EXPECT_EQ(audio().musicState().starts, 2);

  audio().releaseMusic(claim);  // an old claim no longer holds the track
  frames(1);
  EXPECT_TRUE(audio().isMusicPlaying());
}

TEST_F(AudioService, APitchPlaysTheClipFasterOrSlowerWithinItsBounds) {
  // The 0.05 s clip at each pitch: whether it still plays after two frames (0.033 s) and
  // after four (0.067 s), and the pitch it was kept at.
  struct Case {
    // The pitch asked for and the one expected after bounding: 8 and 0.1 go to the nearest bound,
    // while NaN, which has no nearest bound, becomes the normal pitch of 1.
    float asked, kept;
    bool afterTwo, afterFour;
  } cases[] = {{1, 1, true, false},
               {2, 2, false, false},
               {0.5f, 0.5f, true, true},
               {8, Audio::kMaxPitch, false, false},
               {0.1f, Audio::kMinPitch, true, true},
               {NAN, 1, true, false}};
  for (const Case& c : cases) {
    // Slow voices from the case before may still be sounding, so each case starts with the
    // channels empty.
    audio().stopAllEffects();
    Voice v = audio().playEffect(audio().clip("Audio/pop"), 1, false, c.asked);
    EXPECT_FLOAT_EQ(audio().lastEffectPitch("Audio/pop"), c.kept) << c.asked;
    frames(2);
    EXPECT_EQ(audio().isPlaying(v), c.afterTwo) << c.asked;
    frames(2);
    EXPECT_EQ(audio().isPlaying(v), c.afterFour) << c.asked;
  }
  EXPECT_FLOAT_EQ(audio().lastEffectPitch("Audio/ding"), 1) << "never played";
}

// NaN compares false with both bounds, so it needs a rule of its own. Here it becomes 0, silence,
// where a pitch falls back to 1.
TEST_F(AudioService, VolumesAreKeptBetweenZeroAndOne) {
  struct Case {
    float asked, kept;
  } cases[] = {{0.5f, 0.5f}, {1.5f, 1}, {-1, 0}, {NAN, 0}};
  for (const Case& c : cases) {
    audio().setMusicVolume(c.asked);
    EXPECT_FLOAT_EQ(audio().musicVolume(), c.kept) << c.asked;
    EXPECT_FLOAT_EQ(audio().musicState().volume, c.kept) << c.asked;
  }
}

}  // namespace
