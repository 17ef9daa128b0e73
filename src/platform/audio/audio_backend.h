#pragma once
// What Audio asks of the sound device. Two devices exist: SDL_mixer, and a silent one for
// headless runs and machines without sound, which keeps the same state on the engine's
// clock so that what a caller sees (what plays, for how long) does not depend on the machine.
// Internal to the audio folder.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// Device-side data of a clip (decoded samples, a music stream).
class BackendClip {
 public:
  virtual ~BackendClip() = default;
};

/// What a device sees of a clip: the file, a slot for its own decoded form, its length.
struct ClipRef {
  const std::vector<uint8_t>& bytes;
  std::unique_ptr<BackendClip>& device;
  double seconds;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool silent() const = 0;
  virtual int channelCount() const = 0;

  /// Starts `clip` on a free channel, else on the channel of the oldest unlooped sound, at
  /// `pitch` times its speed (higher and shorter above 1). Returns the channel, or -1 when
  /// every channel holds a looped sound or the clip cannot be decoded (the reason in `error`).
  virtual int playChannel(const ClipRef& clip, float volume, bool loop, float pitch,
                          std::string& error) = 0;
  /// Whether the channel holds a sound, paused or not.
  virtual bool channelBusy(int channel) = 0;
  virtual bool channelPaused(int channel) = 0;
  virtual void haltChannel(int channel) = 0;
  virtual void pauseChannel(int channel) = 0;
  virtual void resumeChannel(int channel) = 0;
  virtual void setChannelVolume(int channel, float volume) = 0;

  /// Starts the track from its beginning, replacing the one before.
  virtual bool playMusic(const ClipRef& clip, bool loop, std::string& error) = 0;
  /// Whether a track is loaded and has not ended, paused or not.
  virtual bool musicActive() = 0;
  virtual bool musicPaused() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void haltMusic() = 0;
  virtual void setMusicVolume(float volume) = 0;
};

/// Opens the SDL_mixer device; null (with the reason logged) when there is no usable one.
std::unique_ptr<AudioBackend> openMixerBackend(int channels);
/// A device that plays nothing; time passes by `now` (seconds).
std::unique_ptr<AudioBackend> makeSilentBackend(int channels, std::function<double()> now);

}  // namespace eng
