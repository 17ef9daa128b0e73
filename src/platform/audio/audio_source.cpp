/*
 * Turns a scene object's sound settings into calls on the audio service and remembers what it
 * started: one main voice, a list of one-shots and a music claim. Starting a sound creates the
 * service if needed, while stopping, pausing and querying only use one that already exists.
 * Control over music lasts as long as the stored claim is the service's latest, so a source that
 * lost the track cannot disturb its successor.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/engine.h"
#include "platform/scene/game_object.h"

namespace eng {

ENG_COMPONENT(AudioSource, "AudioSource");

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("music", &AudioSource::music)
      .field("keepSameMusic", &AudioSource::keepSameMusic);
  t.method("play", &AudioSource::play)
      .method("stop", &AudioSource::stop)
      .method("pause", &AudioSource::pause)
      .method("unPause", &AudioSource::unPause);
}

namespace {
// Queries and stops must not bring the service up (a source going away at shutdown).
Audio* existingAudio() {
  return Engine::exists() ? Engine::get().findService<Audio>() : nullptr;
}
}  // namespace

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    Log::warning("AudioSource on \"", gameObject()->path(), "\" is disabled; not playing");
    return;
  }
  Audio& audio = Audio::get();
  const AudioClip* c = audio.clip(clip.path);
  if (!c) return;
  if (music) {
    // Set before the start, so the track does not begin at the volume of the one before.
    audio.setMusicVolume(volume);
    musicClaim_ =
        audio.playMusic(c, loop, keepSameMusic ? MusicStart::KeepIfSame : MusicStart::Restart);
    return;
  }
  // Replaces this source's previous main sound; a voice that has already ended is ignored.
  // One-shots play on.
  audio.stop(voice_);
  voice_ = audio.playEffect(c, volume, loop);
}

void AudioSource::playOneShot(const AudioClip* c, float volumeScale, float pitch) {
  if (!c) return;
  if (!isActiveAndEnabled()) {
    Log::warning("AudioSource on \"", gameObject()->path(), "\" is disabled; not playing");
    return;
  }
  Audio& audio = Audio::get();
  // Drops finished one-shots so that the list does not grow with each call. Paused ones also read
  // as not playing, but must stay for unPause() to find.
  oneShots_.erase(
      std::remove_if(oneShots_.begin(), oneShots_.end(),
                     [&audio](Voice v) { return !audio.isPlaying(v) && !audio.isPaused(v); }),
      oneShots_.end());
  Voice v = audio.playEffect(c, volume * volumeScale, false, pitch);
  if (v.channel >= 0) oneShots_.push_back(v);
}

void AudioSource::playOneShot(std::string_view path, float volumeScale) {
  playOneShot(Audio::get().clip(path), volumeScale);
}

// Zero is ruled out because musicClaim() also gives 0 when no track is current.
bool AudioSource::ownsMusic() const {
  Audio* audio = existingAudio();
  return audio && musicClaim_ != 0 && audio->musicClaim() == musicClaim_;
}

void AudioSource::stop() {
  Audio* audio = existingAudio();
  if (!audio) return;
  if (ownsMusic()) audio->stopMusic();
  musicClaim_ = 0;
  audio->stop(voice_);
  voice_ = {};
  for (Voice v : oneShots_) audio->stop(v);
  oneShots_.clear();
}

void AudioSource::pause() {
  Audio* audio = existingAudio();
  if (!audio) return;
  if (ownsMusic()) audio->pauseMusic();
  audio->pause(voice_);
  for (Voice v : oneShots_) audio->pause(v);
}

void AudioSource::unPause() {
  Audio* audio = existingAudio();
  if (!audio) return;
  if (ownsMusic()) audio->resumeMusic();
  audio->resume(voice_);
  for (Voice v : oneShots_) audio->resume(v);
}

bool AudioSource::isPlaying() const {
  Audio* audio = existingAudio();
  if (!audio) return false;
  if (ownsMusic() && audio->isMusicPlaying()) return true;
  if (audio->isPlaying(voice_)) return true;
  for (Voice v : oneShots_)
    if (audio->isPlaying(v)) return true;
  return false;
}

// Music volume belongs to the whole engine, so a source without the current claim must leave it
// alone.
void AudioSource::setVolume(float v) {
  volume = v;
  Audio* audio = existingAudio();
  if (!audio) return;
  if (ownsMusic()) audio->setMusicVolume(v);
  audio->setVolume(voice_, v);
}

void AudioSource::onEnable() {
  // Testing for an empty clip here keeps a source with nothing to play from starting the audio
  // service through play().
  if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDisable() {
  Audio* audio = existingAudio();
  if (!audio) return;
  // Unlike stop(), this only marks the track for the end of the frame. The service keeps the
  // released claim itself, so the copy here can be cleared at once.
  if (ownsMusic()) audio->releaseMusic(musicClaim_);
  musicClaim_ = 0;
  audio->stop(voice_);
  voice_ = {};
  for (Voice v : oneShots_) audio->stop(v);
  oneShots_.clear();
}

}  // namespace eng
