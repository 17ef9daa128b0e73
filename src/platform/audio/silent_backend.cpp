// The silent device: no sound, but each channel and the music track hold their sound for
// the clip's length on the given clock, as the mixer would.

#include <limits>

#include "platform/audio/audio_backend.h"

namespace eng {
namespace {

// An infinite end keeps `now < end` true for a looping sound. Pausing needs no special case, since
// infinity minus or plus a finite time is still infinity.
constexpr double kForever = std::numeric_limits<double>::infinity();

/// A sound that lasts `length` seconds from `start`, minus the time spent paused.
struct Playback {
  bool loaded = false;
  bool paused = false;
  double end = 0;        // while playing
  double remaining = 0;  // while paused

  void begin(double now, double length, bool loop) {
    loaded = true;
    paused = false;
    end = loop ? kForever : now + length;
  }
  // While paused, `end` is stale and not looked at, so a paused sound stays active however late it
  // gets.
  bool active(double now) const { return loaded && (paused || now < end); }
  void pause(double now) {
    // A sound that has run out must not be paused, or the flag would make it active again. A
    // second pause must not recompute `remaining` from the stale `end`.
    if (!active(now) || paused) return;
    paused = true;
    remaining = end - now;
  }
  void resume(double now) {
    if (!loaded || !paused) return;
    paused = false;
    // The end moves by the length of the pause: a sound due to end at 13, paused at 11 and resumed
    // at 20, ends at 22.
    end = now + remaining;
  }
};

class SilentBackend final : public AudioBackend {
 public:
  SilentBackend(int channels, std::function<double()> now)
      : channels_(static_cast<size_t>(channels)), now_(std::move(now)) {}

  bool silent() const override { return true; }
  int channelCount() const override { return static_cast<int>(channels_.size()); }

  int playChannel(const ClipRef& clip, float, bool loop, float pitch, std::string&) override {
    double now = now_();
    int chosen = -1;
    for (size_t i = 0; i < channels_.size() && chosen < 0; ++i)
      if (!channels_[i].sound.active(now)) chosen = static_cast<int>(i);
    // With every channel busy, the non-looping sound that started first gives way, even if paused.
    // Loops are never cut off, so the result is -1 when all channels loop.
    if (chosen < 0) {
      uint64_t oldest = std::numeric_limits<uint64_t>::max();
      for (size_t i = 0; i < channels_.size(); ++i) {
        if (!channels_[i].looped && channels_[i].started < oldest) {
          oldest = channels_[i].started;
          chosen = static_cast<int>(i);
        }
      }
      if (chosen < 0) return -1;
    }
    Channel& c = channels_[static_cast<size_t>(chosen)];
    // Pitch shortens or stretches the hold: a 3 second clip at pitch 2 occupies its channel for
    // 1.5 seconds.
    c.sound.begin(now, clip.seconds / pitch, loop);
    c.looped = loop;
    c.started = ++starts_;
    return chosen;
  }
  bool channelBusy(int ch) override { return channels_[at(ch)].sound.active(now_()); }
  bool channelPaused(int ch) override { return channelBusy(ch) && channels_[at(ch)].sound.paused; }
  // An empty Playback is not loaded, so the channel is free at once and a later resume does
  // nothing.
  void haltChannel(int ch) override { channels_[at(ch)].sound = {}; }
  void pauseChannel(int ch) override { channels_[at(ch)].sound.pause(now_()); }
  void resumeChannel(int ch) override { channels_[at(ch)].sound.resume(now_()); }
  void setChannelVolume(int, float) override {}

  bool playMusic(const ClipRef& clip, bool loop, std::string&) override {
    music_.begin(now_(), clip.seconds, loop);
    return true;
  }
  bool musicActive() override { return music_.active(now_()); }
  bool musicPaused() override { return musicActive() && music_.paused; }
  void pauseMusic() override { music_.pause(now_()); }
  void resumeMusic() override { music_.resume(now_()); }
  void haltMusic() override { music_ = {}; }
  void setMusicVolume(float) override {}

 private:
  struct Channel {
    Playback sound;
    bool looped = false;
    uint64_t started = 0;  // order of starting, to find the oldest
  };
  // There is no range check: `ch` must lie between 0 and channelCount() - 1, so the -1 of a failed
  // playChannel must not be passed on.
  static size_t at(int ch) { return static_cast<size_t>(ch); }

  std::vector<Channel> channels_;
  Playback music_;
  std::function<double()> now_;
  uint64_t starts_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentBackend(int channels, std::function<double()> now) {
  return std::make_unique<SilentBackend>(channels, std::move(now));
}

}  // namespace eng
