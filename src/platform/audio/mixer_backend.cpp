// The SDL_mixer device. Only the main thread calls in here; the mixer's own audio thread
// reads the channels, so a channel's volume and group are set before its sound starts.

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#ifndef __EMSCRIPTEN__
#include "platform/audio/alsa_messages.h"
#endif
#include "platform/audio/audio_backend.h"
#include "platform/base/log.h"
#include "platform/base/shared_library.h"

namespace eng {
namespace {

// SDL_mixer and its decoders (about a dozen libraries) are loaded when a sound device
// opens, not at every start: a headless run (tests, the verifier, benchmarks) is silent.
struct Mixer {
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&Mix_GroupChannel) GroupChannel = nullptr;
  decltype(&Mix_GroupOldest) GroupOldest = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&Mix_Init) Init = nullptr;
  decltype(&Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_PauseMusic) PauseMusic = nullptr;
  decltype(&Mix_Paused) Paused = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
  decltype(&Mix_Quit) Quit = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
  decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
  std::string error;  // why it could not be loaded; empty when loaded
};

const Mixer& mix() {
  static const Mixer api = [] {
    Mixer m;
#ifdef __EMSCRIPTEN__
    // A web page links SDL_mixer in: nothing to load.
#define DOUSE_MIX_BIND(name) m.name = &Mix_##name
#else
    void* lib = openSharedLibrary("libSDL2_mixer-2.0.so.0", "sound", m.error);
    if (!lib) return m;
    auto bind = [&](auto& fn, const char* name) {
      if (!bindSymbol(lib, fn, name) && m.error.empty())
        m.error = std::string("the sound library has no ") + name + " (too old)";
    };
#define DOUSE_MIX_BIND(name) bind(m.name, "Mix_" #name)
#endif
    DOUSE_MIX_BIND(AllocateChannels);
    DOUSE_MIX_BIND(CloseAudio);
    DOUSE_MIX_BIND(FreeChunk);
    DOUSE_MIX_BIND(FreeMusic);
    DOUSE_MIX_BIND(GroupChannel);
    DOUSE_MIX_BIND(GroupOldest);
    DOUSE_MIX_BIND(HaltChannel);
    DOUSE_MIX_BIND(HaltMusic);
    DOUSE_MIX_BIND(Init);
    DOUSE_MIX_BIND(LoadMUS_RW);
    DOUSE_MIX_BIND(LoadWAV_RW);
    DOUSE_MIX_BIND(OpenAudio);
    DOUSE_MIX_BIND(Pause);
    DOUSE_MIX_BIND(PauseMusic);
    DOUSE_MIX_BIND(Paused);
    DOUSE_MIX_BIND(PlayChannel);
    DOUSE_MIX_BIND(PlayMusic);
    DOUSE_MIX_BIND(Playing);
    DOUSE_MIX_BIND(PlayingMusic);
    DOUSE_MIX_BIND(QuerySpec);
    DOUSE_MIX_BIND(QuickLoad_RAW);
    DOUSE_MIX_BIND(Quit);
    DOUSE_MIX_BIND(Resume);
    DOUSE_MIX_BIND(ResumeMusic);
    DOUSE_MIX_BIND(Volume);
    DOUSE_MIX_BIND(VolumeMusic);
#undef DOUSE_MIX_BIND
    return m;
  }();
  return api;
}

constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;  // about 23 ms: low latency for taps, safe against underruns
// Channel groups: a new sound may take the channel of the oldest one-shot, never of a loop.
constexpr int kOneShotGroup = 1;
constexpr int kLoopGroup = 2;

int mixVolume(float v) {
  return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
}

/// A decoded clip resampled to play `pitch` times faster; it points into `samples`.
struct PitchedChunk {
  std::vector<Sint16> samples;
  Mix_Chunk* chunk = nullptr;
};

struct MixerClip final : BackendClip {
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;
  std::map<int, PitchedChunk> pitched;  // by pitch in hundredths
  ~MixerClip() override {
    for (auto& [key, p] : pitched)
      if (p.chunk) mix().FreeChunk(p.chunk);  // frees the chunk only, not its samples
    if (chunk) mix().FreeChunk(chunk);
    if (music) mix().FreeMusic(music);
  }
};

// Pitches are rounded to hundredths, so a clip keeps a handful of resampled copies.
int pitchKey(float pitch) {
  return static_cast<int>(std::lround(pitch * 100));
}

/// The decoded chunk (16-bit samples of `channels` interleaved) resampled by linear
/// interpolation to `key` / 100 times its speed; null when the mixer would not take it.
Mix_Chunk* pitchedChunk(MixerClip& d, int key, int channels) {
  auto it = d.pitched.find(key);
  if (it != d.pitched.end()) return it->second.chunk;
  PitchedChunk& p = d.pitched[key];
  const auto* in = reinterpret_cast<const Sint16*>(d.chunk->abuf);
  size_t inFrames = d.chunk->alen / (sizeof(Sint16) * static_cast<size_t>(channels));
  double step = key / 100.0;
  size_t outFrames = static_cast<size_t>(static_cast<double>(inFrames) / step);
  if (inFrames < 2 || outFrames < 1) return nullptr;
  p.samples.resize(outFrames * static_cast<size_t>(channels));
  for (size_t f = 0; f < outFrames; ++f) {
    double at = static_cast<double>(f) * step;
    size_t i = static_cast<size_t>(at);
    if (i >= inFrames - 1) i = inFrames - 2;
    double t = at - static_cast<double>(i);
    if (t > 1) t = 1;
    for (int c = 0; c < channels; ++c) {
      double a = in[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
      double b = in[(i + 1) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
      p.samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
          static_cast<Sint16>(std::lround(a + (b - a) * t));
    }
  }
  p.chunk = mix().QuickLoad_RAW(reinterpret_cast<Uint8*>(p.samples.data()),
                                static_cast<Uint32>(p.samples.size() * sizeof(Sint16)));
  return p.chunk;
}

MixerClip& deviceOf(const ClipRef& clip) {
  if (!clip.device) clip.device = std::make_unique<MixerClip>();
  return static_cast<MixerClip&>(*clip.device);
}

SDL_RWops* readerOf(const ClipRef& clip) {
  return SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
}

class MixerBackend final : public AudioBackend {
 public:
  MixerBackend(int channels, int outChannels, bool sixteenBit)
      : channels_(mix().AllocateChannels(channels)),
        outChannels_(outChannels),
        sixteenBit_(sixteenBit) {}
  ~MixerBackend() override {
    mix().HaltMusic();
    mix().HaltChannel(-1);
    mix().CloseAudio();
    mix().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool silent() const override { return false; }
  int channelCount() const override { return channels_; }

  int playChannel(const ClipRef& clip, float volume, bool loop, float pitch,
                  std::string& error) override {
    MixerClip& d = deviceOf(clip);
    if (!d.chunk) {
      d.chunk = mix().LoadWAV_RW(readerOf(clip), 1);
      if (!d.chunk) {
        error = SDL_GetError();
        return -1;
      }
    }
    Mix_Chunk* chunk = d.chunk;
    // A pitch needs 16-bit samples to resample; on any other device format it plays as is.
    if (int key = pitchKey(pitch); key != 100 && sixteenBit_ && outChannels_ > 0)
      if (Mix_Chunk* p = pitchedChunk(d, key, outChannels_)) chunk = p;
    int ch = -1;
    for (int i = 0; i < channels_ && ch < 0; ++i)
      if (!mix().Playing(i)) ch = i;
    if (ch < 0) {
      ch = mix().GroupOldest(kOneShotGroup);
      if (ch < 0) return -1;
      mix().HaltChannel(ch);
    }
    mix().Volume(ch, mixVolume(volume));
    mix().GroupChannel(ch, loop ? kLoopGroup : kOneShotGroup);
    if (mix().PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
      Log::warning("audio: channel ", ch, " did not start: ", SDL_GetError());
      return -1;
    }
    return ch;
  }
  bool channelBusy(int ch) override { return mix().Playing(ch) != 0; }
  bool channelPaused(int ch) override { return mix().Playing(ch) && mix().Paused(ch); }
  void haltChannel(int ch) override { mix().HaltChannel(ch); }
  void pauseChannel(int ch) override { mix().Pause(ch); }
  void resumeChannel(int ch) override { mix().Resume(ch); }
  void setChannelVolume(int ch, float volume) override { mix().Volume(ch, mixVolume(volume)); }

  bool playMusic(const ClipRef& clip, bool loop, std::string& error) override {
    MixerClip& d = deviceOf(clip);
    if (!d.music) {
      // Streams from the clip's bytes, which live as long as the clip.
      d.music = mix().LoadMUS_RW(readerOf(clip), 1);
      if (!d.music) {
        error = SDL_GetError();
        return false;
      }
    }
    // -1 loops inside the decoder, without a gap between the end and the start.
    if (mix().PlayMusic(d.music, loop ? -1 : 1) < 0) {
      error = SDL_GetError();
      return false;
    }
    musicPaused_ = false;
    return true;
  }
  // A paused track cannot end, and Mix_PlayingMusic does not count paused tracks alike in
  // every mixer version: trust our own flag while paused.
  bool musicActive() override { return musicPaused_ || mix().PlayingMusic(); }
  bool musicPaused() override { return musicPaused_; }
  void pauseMusic() override {
    mix().PauseMusic();
    musicPaused_ = true;
  }
  void resumeMusic() override {
    mix().ResumeMusic();
    musicPaused_ = false;
  }
  void haltMusic() override {
    mix().HaltMusic();
    musicPaused_ = false;
  }
  void setMusicVolume(float volume) override { mix().VolumeMusic(mixVolume(volume)); }

 private:
  int channels_;
  int outChannels_;
  bool sixteenBit_;
  bool musicPaused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> openMixerBackend(int channels) {
#ifndef __EMSCRIPTEN__
  routeAlsaMessagesToLog();
#endif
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
  // With no device to play on, SDL's audio is left initialised until the process ends:
  // quitting it waits for its device-watching thread to wake (up to 100 ms with ALSA), on
  // every start of a machine without sound.
  if (!mix().error.empty()) {
    Log::warning("audio: ", mix().error, "; running silent");
    return nullptr;
  }
  mix().Init(MIX_INIT_OGG);
  if (mix().OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
    Log::warning("audio: the sound device did not open (", SDL_GetError(), "); running silent");
    mix().Quit();
    return nullptr;
  }
  int frequency = 0, outChannels = 0;
  Uint16 format = 0;
  mix().QuerySpec(&frequency, &format, &outChannels);
  auto backend = std::make_unique<MixerBackend>(channels, outChannels, format == AUDIO_S16SYS);
  Log::info("audio: ", frequency, " Hz, ", outChannels, " output channels, ",
            backend->channelCount(), " mixing channels, driver ", driver ? driver : "?");
  return backend;
}

}  // namespace eng
