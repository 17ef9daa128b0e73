/*
 * Plays effects and one music track through a mixing or silent device, and loads each clip's file
 * once into a cache keyed by path. An effect comes back as a channel with a serial, and later
 * calls on that voice act only while the channel still carries the serial. Music comes back as a
 * claim; releasing it takes effect in the end-of-frame hook, so a request made before then can
 * carry the track on. Silence must be chosen before the service is constructed, because the
 * constructor picks the device.
 */
#include "platform/audio/audio.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio/audio_backend.h"
#include "platform/base/log.h"
#include "platform/data/resources.h"
#include "platform/engine.h"

namespace eng {
namespace {

bool& silentRequested() {
  static bool silent = false;
  return silent;
}

float clampVolume(float v) {
  return v > 0 ? (v < 1 ? v : 1) : 0;
}  // NaN gives 0

}  // namespace

void Audio::setSilent(bool silent) {
  silentRequested() = silent;
}

Audio& Audio::get() {
  return Engine::get().service<Audio>();
}

Audio::Audio(Engine& engine) : engine_(engine) {
  if (!silentRequested()) backend_ = openMixerBackend(kChannels);
  // Reached when silence was asked for and also when the mixer gave null, so the methods below use
  // backend_ without a null check.
  if (!backend_) {
    backend_ = makeSilentBackend(kChannels, [&engine] { return engine.time().unscaledTime; });
  }
  channelSerial_.assign(static_cast<size_t>(backend_->channelCount()), 0);
  hook_ = engine_.addHook(Engine::Phase::EndFrame, [this] { endOfFrame(); });
}

Audio::~Audio() {
  // The hook captures this object, so it goes first. Playback is halted next because a channel may
  // still be reading the data freed below.
  engine_.removeHook(hook_);
  backend_->haltMusic();
  for (int ch = 0; ch < backend_->channelCount(); ++ch) backend_->haltChannel(ch);
  // Decoded data belongs to the device: free it before the device closes.
  for (auto& [path, clip] : clips_)
    if (clip) clip->device_.reset();
}

bool Audio::silent() const {
  return backend_->silent();
}

const AudioClip* Audio::clip(std::string_view path) {
  if (path.empty()) return nullptr;
  auto it = clips_.find(path);
  if (it != clips_.end()) return it->second.get();
  // A failed path is cached as null so that it is reported once.
  std::unique_ptr<AudioClip>& slot = clips_[std::string(path)];
  auto file = Resources::resolve(path, {".ogg", ".wav"});
  if (!file) {
    Log::warning("audio clip \"", path, "\" not found (tried it as given, .ogg and .wav)");
    return nullptr;
  }
  // One read of the whole file: a stream iterator would copy the music byte by byte.
  std::vector<uint8_t> bytes;
  std::string error;
  std::error_code ec;
  auto size = std::filesystem::file_size(*file, ec);
  std::ifstream in(*file, std::ios::binary);
  if (ec || !in) {
    error = "cannot read the file";
  } else {
    bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (!in) error = "cannot read the file";
  }
  AudioFileInfo info;
  if (error.empty()) probeAudioFile(bytes.data(), bytes.size(), info, error);
  if (!error.empty()) {
    Log::warning("audio clip \"", path, "\" not loaded (", file->string(), "): ", error);
    return nullptr;
  }
  slot = std::make_unique<AudioClip>();
  slot->path_ = std::string(path);
  slot->info_ = info;
  // The silent device decodes nothing, so the bytes are dropped; the length it needs stays in
  // info_.
  if (!backend_->silent()) slot->bytes_ = std::move(bytes);
  return slot.get();
}

// Effects ------------------------------------------------------------------------------

Voice Audio::playEffect(const AudioClip* clip, float volume, bool loop, float pitch) {
  if (!clip) return {};
  // NaN fails both range tests on the next line and would reach the device unclamped.
  if (!(pitch == pitch)) pitch = 1;  // NaN
  pitch = pitch < kMinPitch ? kMinPitch : (pitch > kMaxPitch ? kMaxPitch : pitch);
  // Stored after clamping, so a request for 3 reads back as 2.
  lastPitch_[clip->path()] = pitch;
  auto counted = effectPlays_.find(clip->path());
  if (counted == effectPlays_.end()) counted = effectPlays_.emplace(clip->path(), 0).first;
  ++counted->second;
  ++totalEffectPlays_;
  if (clip->broken_) return {};
  std::string error;
  int ch = backend_->playChannel(ClipRef{clip->bytes_, clip->device_, clip->length()},
                                 clampVolume(volume), loop, pitch, error);
  // An empty error means the clip is not to blame, for example when loops hold all channels, so
  // later calls may try again. A reason in error marks the clip broken for good.
  if (ch < 0) {
    if (!error.empty()) {
      clip->broken_ = true;
      Log::warning("audio clip \"", clip->path(), "\" cannot be played: ", error);
    }
    return {};
  }
  // If channel 3 passes from serial 7 to serial 8, the old voice {3, 7} no longer matches and
  // cannot touch the new sound.
  uint64_t serial = nextSerial_++;
  channelSerial_[static_cast<size_t>(ch)] = serial;
  return {ch, serial};
}

Voice Audio::playEffect(std::string_view path, float volume) {
  return playEffect(clip(path), volume);
}

// The range tests come first because they guard the index. The busy test is needed as well, since
// a serial stays in its slot after the sound has ended.
bool Audio::owns(Voice v) const {
  return v.channel >= 0 && v.channel < static_cast<int>(channelSerial_.size()) &&
         channelSerial_[static_cast<size_t>(v.channel)] == v.serial &&
         backend_->channelBusy(v.channel);
}

bool Audio::isPlaying(Voice v) const {
  return owns(v) && !backend_->channelPaused(v.channel);
}
bool Audio::isPaused(Voice v) const {
  return owns(v) && backend_->channelPaused(v.channel);
}

void Audio::stop(Voice v) {
  if (owns(v)) backend_->haltChannel(v.channel);
}
void Audio::pause(Voice v) {
  if (owns(v)) backend_->pauseChannel(v.channel);
}
void Audio::resume(Voice v) {
  if (owns(v)) backend_->resumeChannel(v.channel);
}
void Audio::setVolume(Voice v, float volume) {
  if (owns(v)) backend_->setChannelVolume(v.channel, clampVolume(volume));
}

void Audio::stopAllEffects() {
  for (int ch = 0; ch < backend_->channelCount(); ++ch) backend_->haltChannel(ch);
}

// Music --------------------------------------------------------------------------------

uint64_t Audio::playMusic(const AudioClip* clip, bool loop, MusicStart start) {
  if (!clip) return 0;
  // Pointers can be compared because clip() keeps one object per path. The same file asked for
  // with and without its extension gives two clips, which do not count as the same track.
  bool current = musicClip() == clip;
  if (!(start == MusicStart::KeepIfSame && current)) {
    if (clip->broken_) return 0;
    std::string error;
    if (!backend_->playMusic(ClipRef{clip->bytes_, clip->device_, clip->length()}, loop, error)) {
      clip->broken_ = true;
      Log::warning("audio clip \"", clip->path(), "\" cannot be played as music: ", error);
      music_ = nullptr;
      return 0;
    }
    music_ = clip;
    musicLoop_ = loop;
    ++musicStarts_;
  } else if (backend_->musicPaused()) {
    backend_->resumeMusic();
  }
  // A kept track gets a new claim too, which cancels a pending release: if claim 4 was released
  // and 5 is handed out here, endOfFrame() finds 4 outdated and leaves the track running.
  musicClaim_ = nextClaim_++;
  return musicClaim_;
}

uint64_t Audio::playMusic(std::string_view path, bool loop, MusicStart start) {
  return playMusic(clip(path), loop, start);
}

void Audio::pauseMusic() {
  // The mixer device reports a paused track as active, so pausing after the track has ended would
  // make it look current again.
  if (musicClip() && !backend_->musicPaused()) backend_->pauseMusic();
}

void Audio::resumeMusic() {
  if (musicClip() && backend_->musicPaused()) backend_->resumeMusic();
}

void Audio::stopMusic() {
  backend_->haltMusic();
  music_ = nullptr;
}

void Audio::setMusicVolume(float volume) {
  musicVolume_ = clampVolume(volume);
  backend_->setMusicVolume(musicVolume_);
}

bool Audio::isMusicPlaying() const {
  return musicClip() && !backend_->musicPaused();
}

bool Audio::isMusicPlaying(std::string_view path) const {
  return isMusicPlaying() && music_->path() == path;
}

// Nothing clears music_ when a track ends by itself; asking the device on each call is what makes
// an ended track read as null.
const AudioClip* Audio::musicClip() const {
  return music_ && backend_->musicActive() ? music_ : nullptr;
}

MusicState Audio::musicState() const {
  MusicState s;
  const AudioClip* current = musicClip();
  if (current) {
    s.clip = current->path();
    s.paused = backend_->musicPaused();
    s.playing = !s.paused;
    s.loop = musicLoop_;
  }
  s.volume = musicVolume_;
  s.starts = musicStarts_;
  return s;
}

uint64_t Audio::musicClaim() const {
  return musicClip() ? musicClaim_ : 0;
}

void Audio::releaseMusic(uint64_t claim) {
  if (claim != 0 && claim == musicClaim()) releasedClaim_ = claim;
}

void Audio::endOfFrame() {
  if (releasedClaim_ != 0 && releasedClaim_ == musicClaim()) stopMusic();
  releasedClaim_ = 0;
}

// Counters -----------------------------------------------------------------------------

int Audio::effectPlays(std::string_view path) const {
  auto it = effectPlays_.find(path);
  return it == effectPlays_.end() ? 0 : it->second;
}

float Audio::lastEffectPitch(std::string_view path) const {
  auto it = lastPitch_.find(path);
  return it == lastPitch_.end() ? 1 : it->second;
}

// Serials and claims keep counting, so voices and claims held by callers stay valid across a
// reset.
void Audio::resetCounters() {
  effectPlays_.clear();
  lastPitch_.clear();
  totalEffectPlays_ = 0;
  musicStarts_ = 0;
}

}  // namespace eng
