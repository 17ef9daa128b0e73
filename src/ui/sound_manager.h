#pragma once
// The game's sound effects by name and its one music track. Lives on its own object kept
// across scene loads, made the first time it is used, with two audio sources: one for the
// effects and one for the music. Effects follow "SoundEnable", the music "BgMusiceEnable"
// (PrefManager).

#include <map>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"

namespace douse {

class SoundManager : public eng::Component {
 public:
  /// The effects, in this order; each clip is the resource "Audio/" + the name.
  enum class Sound {
    boom,
    button,
    jumpinwater,
    star,
    ballon,
    popup,
    characterunlock,
    freeprize,
    coins,
    hints,
    rewardx3,
    rain,
    redClick,
    win,
    fail,
    bubble,
    spring,
    Switch,
    Catapult,
    draw_bow,
    Hit_obj,
    arrow_hit,
    metal_hit,
    man_hurt
  };
  static constexpr int kSoundCount = 24;
  /// The name of the effect ("boom"); "" for a value outside the enumeration.
  static const char* name(Sound s);

  /// The manager, made with its persistent object on first use.
  static SoundManager& Instance();

  /// The effects source (volume 1) and the music source, on the manager's object.
  eng::Ref<eng::AudioSource> audioSource;
  eng::Ref<eng::AudioSource> bgAudioSource;

  /// Plays one effect, layered over any still playing, at `pitch` times its speed; nothing
  /// while effects are off.
  void playSound(Sound sound, float pitch = 1);
  /// Starts the music unless that track is already playing (so it runs on across scenes).
  void playBg();
  void stopBg();
  void bgPause();
  void bgResume();
  /// The music clip ("Audio/bg_gameplay"), loaded on first use; null when it is missing.
  const eng::AudioClip* getBgClip();

  void onDestroy() override;

 private:
  std::map<Sound, const eng::AudioClip*> soundCache_;
  const eng::AudioClip* bg_gameplay_ = nullptr;
  bool bgLoaded_ = false;
};

}  // namespace douse
