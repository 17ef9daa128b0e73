// The SDL_mixer device. Only the main thread calls in here; the mixer's own audio thread
// reads the channels, so a channel's volume and group are set before its sound starts.

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "platform/audio/alsa_messages.h"
#include "platform/audio/audio_backend.h"
#include "platform/base/log.h"

namespace eng {
namespace {

constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;  // about 23 ms: low latency for taps, safe against underruns
// Channel groups: a new sound may take the channel of the oldest one-shot, never of a loop.
constexpr int kOneShotGroup = 1;
constexpr int kLoopGroup = 2;

int mixVolume(float v) {
  return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
}

struct MixerClip final : BackendClip {
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;
  ~MixerClip() override {
    if (chunk) Mix_FreeChunk(chunk);
    if (music) Mix_FreeMusic(music);
  }
};

MixerClip& deviceOf(const ClipRef& clip) {
  if (!clip.device) clip.device = std::make_unique<MixerClip>();
  return static_cast<MixerClip&>(*clip.device);
}

SDL_RWops* readerOf(const ClipRef& clip) {
  return SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
}

class MixerBackend final : public AudioBackend {
 public:
  explicit MixerBackend(int channels) : channels_(Mix_AllocateChannels(channels)) {}
  ~MixerBackend() override {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool silent() const override { return false; }
  int channelCount() const override { return channels_; }

  int playChannel(const ClipRef& clip, float volume, bool loop, std::string& error) override {
    MixerClip& d = deviceOf(clip);
    if (!d.chunk) {
      d.chunk = Mix_LoadWAV_RW(readerOf(clip), 1);
      if (!d.chunk) {
        error = Mix_GetError();
        return -1;
      }
    }
    int ch = -1;
    for (int i = 0; i < channels_ && ch < 0; ++i)
      if (!Mix_Playing(i)) ch = i;
    if (ch < 0) {
      ch = Mix_GroupOldest(kOneShotGroup);
      if (ch < 0) return -1;
      Mix_HaltChannel(ch);
    }
    Mix_Volume(ch, mixVolume(volume));
    Mix_GroupChannel(ch, loop ? kLoopGroup : kOneShotGroup);
    if (Mix_PlayChannel(ch, d.chunk, loop ? -1 : 0) < 0) {
      Log::warning("audio: channel ", ch, " did not start: ", Mix_GetError());
      return -1;
    }
    return ch;
  }
  bool channelBusy(int ch) override { return Mix_Playing(ch) != 0; }
  bool channelPaused(int ch) override { return Mix_Playing(ch) && Mix_Paused(ch); }
  void haltChannel(int ch) override { Mix_HaltChannel(ch); }
  void pauseChannel(int ch) override { Mix_Pause(ch); }
  void resumeChannel(int ch) override { Mix_Resume(ch); }
  void setChannelVolume(int ch, float volume) override { Mix_Volume(ch, mixVolume(volume)); }

  bool playMusic(const ClipRef& clip, bool loop, std::string& error) override {
    MixerClip& d = deviceOf(clip);
    if (!d.music) {
      // Streams from the clip's bytes, which live as long as the clip.
      d.music = Mix_LoadMUS_RW(readerOf(clip), 1);
      if (!d.music) {
        error = Mix_GetError();
        return false;
      }
    }
    // -1 loops inside the decoder, without a gap between the end and the start.
    if (Mix_PlayMusic(d.music, loop ? -1 : 1) < 0) {
      error = Mix_GetError();
      return false;
    }
    musicPaused_ = false;
    return true;
  }
  // A paused track cannot end, and Mix_PlayingMusic does not count paused tracks alike in
  // every mixer version: trust our own flag while paused.
  bool musicActive() override { return musicPaused_ || Mix_PlayingMusic(); }
  bool musicPaused() override { return musicPaused_; }
  void pauseMusic() override {
    Mix_PauseMusic();
    musicPaused_ = true;
  }
  void resumeMusic() override {
    Mix_ResumeMusic();
    musicPaused_ = false;
  }
  void haltMusic() override {
    Mix_HaltMusic();
    musicPaused_ = false;
  }
  void setMusicVolume(float volume) override { Mix_VolumeMusic(mixVolume(volume)); }

 private:
  int channels_;
  bool musicPaused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> openMixerBackend(int channels) {
  routeAlsaMessagesToLog();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::warning("audio: no sound device (", SDL_GetError(), "); running silent");
    return nullptr;
  }
  // These drivers are chosen on purpose (SDL_AUDIODRIVER) and play nothing audible.
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0)) {
    Log::info("audio: the \"", driver, "\" driver plays nothing; running silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
    Log::warning("audio: the sound device did not open (", Mix_GetError(), "); running silent");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto backend = std::make_unique<MixerBackend>(channels);
  int frequency = 0, outChannels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &outChannels);
  Log::info("audio: ", frequency, " Hz, ", outChannels, " output channels, ",
            backend->channelCount(), " mixing channels, driver ", driver ? driver : "?");
  return backend;
}

}  // namespace eng
