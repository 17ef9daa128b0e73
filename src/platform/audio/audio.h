#pragma once
// Sound: one-shot effects layered over each other on a pool of mixer channels, and one
// music track at a time. The device opens when the service is first asked for. Headless
// runs and machines without a usable device get a silent device instead: the same calls
// work and keep the same state (a sound "plays" for the length of its clip on the engine's
// real-time clock), so tests and scripted runs can check what was played.
//
//   Audio& audio = Audio::get();
//   audio.playEffect("Audio/splash", 0.8f);
//   audio.playMusic("Audio/theme", true, MusicStart::KeepIfSame);  // no restart across scenes

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_file.h"
#include "platform/engine_service.h"

namespace eng {

class AudioBackend;
class BackendClip;

/// A sound file from assets/, loaded once per path and kept until the engine goes.
class AudioClip {
 public:
  const std::string& path() const { return path_; }
  /// Seconds; 0 when the file does not tell.
  double length() const { return info_.seconds; }
  const AudioFileInfo& info() const { return info_; }

 private:
  friend class Audio;
  std::string path_;
  AudioFileInfo info_;
  std::vector<uint8_t> bytes_;  // the file, for the device to decode on first use
  mutable std::unique_ptr<BackendClip> device_;
  mutable bool broken_ = false;  // the device could not decode it; reported once
};

/// One sound started on a channel. It stops being valid when the sound ends or when its
/// channel is taken for another sound; calls on an invalid voice do nothing.
struct Voice {
  int channel = -1;
  uint64_t serial = 0;
};

enum class MusicStart {
  Restart,     // always start the track from its beginning
  KeepIfSame,  // if this track is already the current one, keep it going (resume it if paused)
};

struct MusicState {
  std::string clip;      // path of the current track; "" when stopped, ended or never started
  bool playing = false;  // current and not paused
  bool paused = false;
  bool loop = false;
  float volume = 1;
  int starts = 0;  // tracks started from their beginning since the counters were reset
};

class Audio final : public EngineService {
 public:
  /// Channels for effects and effect sources; when all are busy the oldest unlooped sound
  /// gives its channel to the new one.
  static constexpr int kChannels = 16;
  static constexpr float kMinPitch = 0.5f;
  static constexpr float kMaxPitch = 2.0f;

  /// Makes every Audio created from now on use the silent device (headless runs, tests).
  static void setSilent(bool silent);
  /// The running engine's service.
  static Audio& get();

  explicit Audio(Engine& engine);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  /// Whether sounds go to the silent device (asked for, or no usable device).
  bool silent() const;

  /// The clip of a resource path, tried as given, then as .ogg and .wav. Null for an empty
  /// path, or for a missing or unreadable file (logged once per path).
  const AudioClip* clip(std::string_view path);

  // Effects ------------------------------------------------------------------------------
  /// Plays the clip once (or looped until stopped) at `volume` in 0..1 and `pitch` times its
  /// speed (kept within kMinPitch..kMaxPitch). Every call with a clip is counted, even when
  /// no channel could take it.
  Voice playEffect(const AudioClip* clip, float volume = 1, bool loop = false, float pitch = 1);
  Voice playEffect(std::string_view path, float volume = 1);
  /// Holds its sound and is not paused.
  bool isPlaying(Voice voice) const;
  bool isPaused(Voice voice) const;
  void stop(Voice voice);
  void pause(Voice voice);
  void resume(Voice voice);
  void setVolume(Voice voice, float volume);
  void stopAllEffects();

  // Music --------------------------------------------------------------------------------
  /// Makes the clip the current track and returns a claim on it (0 when nothing plays); the
  /// claim changes whenever the track is asked for again, see releaseMusic. A kept track
  /// keeps its loop setting.
  uint64_t playMusic(const AudioClip* clip, bool loop = true,
                     MusicStart start = MusicStart::Restart);
  uint64_t playMusic(std::string_view path, bool loop = true,
                     MusicStart start = MusicStart::Restart);
  void pauseMusic();
  void resumeMusic();
  void stopMusic();
  void setMusicVolume(float volume);
  float musicVolume() const { return musicVolume_; }
  /// A current track that is not paused; with a path, only if it is that clip's.
  bool isMusicPlaying() const;
  bool isMusicPlaying(std::string_view path) const;
  /// The current track, paused or not; null when none.
  const AudioClip* musicClip() const;
  MusicState musicState() const;
  /// The latest claim on the current track, while there is one; else 0.
  uint64_t musicClaim() const;
  /// Stops the track at the end of this frame, unless it was asked for again by then. A
  /// source going away uses it so that the next scene can take the same track over.
  void releaseMusic(uint64_t claim);

  // Counters -----------------------------------------------------------------------------
  /// Times a clip was played as an effect (one-shots and effect sources).
  int effectPlays(std::string_view path) const;
  int effectPlays() const { return totalEffectPlays_; }
  /// The pitch the clip was last played at as an effect (1 when it never was).
  float lastEffectPitch(std::string_view path) const;
  void resetCounters();

 private:
  bool owns(Voice voice) const;
  void endOfFrame();

  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
  std::vector<uint64_t> channelSerial_;
  uint64_t nextSerial_ = 1;
  std::map<std::string, int, std::less<>> effectPlays_;
  std::map<std::string, float, std::less<>> lastPitch_;
  int totalEffectPlays_ = 0;

  const AudioClip* music_ = nullptr;
  bool musicLoop_ = false;
  float musicVolume_ = 1;
  int musicStarts_ = 0;
  uint64_t musicClaim_ = 0;
  uint64_t nextClaim_ = 1;
  uint64_t releasedClaim_ = 0;
  int hook_ = 0;
};

}  // namespace eng
