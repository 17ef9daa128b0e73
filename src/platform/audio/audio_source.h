#pragma once
// A sound on a scene object. Two uses:
//   effect source (music = false): play() starts `clip` on a mixer channel (looped if `loop`),
//     playOneShot() layers extra sounds over it; stop, pause and isPlaying cover them all.
//   music source (music = true): play() makes `clip` the engine's one music track. Only one
//     track plays at a time: a second music source that plays takes the track over (it
//     switches to its clip, or with keepSameMusic keeps the same clip going), and the first
//     no longer controls it: its isPlaying() reads false and its stop/pause do nothing.
// Disabling or destroying a source stops what it plays. For a music source that happens at
// the end of the frame, so that the next scene's source for the same track with
// keepSameMusic carries it on without a restart.

#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/template_ref.h"
#include "platform/scene/type_builder.h"

namespace eng {

class AudioSource : public Component {
 public:
  ResourcePath clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = true;  // play whenever the source becomes enabled
  bool music = false;
  bool keepSameMusic = false;  // play() keeps the current track going if it is this clip

  /// Starts `clip` from its beginning (see keepSameMusic). Does nothing on a disabled
  /// source, since nothing would stop it.
  void play();
  /// Plays a clip once over whatever the source plays, at volume * volumeScale and `pitch`
  /// times its speed.
  void playOneShot(const AudioClip* clip, float volumeScale = 1, float pitch = 1);
  void playOneShot(std::string_view path, float volumeScale = 1);
  void stop();
  void pause();
  void unPause();
  bool isPlaying() const;
  /// Sets `volume` and applies it to what is playing (one-shots keep theirs).
  void setVolume(float v);

  void onEnable() override;
  void onDisable() override;
  static void reflect(TypeBuilder<AudioSource>& t);

 private:
  bool ownsMusic() const;

  Voice voice_;
  std::vector<Voice> oneShots_;
  uint64_t musicClaim_ = 0;
};

}  // namespace eng
