/*
 * Plays effects by enum value and one looping music track through two audio sources on a single
 * persistent object. Instance() builds that object and records it in the engine's slot;
 * onDestroy() empties the slot, so a later Instance() can build a new one. Clips are looked up on
 * first use and the result is kept, even a miss. playSound() asks PrefManager before it plays; the
 * music methods do not.
 */
#include "ui/sound_manager.h"

#include "core/engine_slot.h"
#include "core/pref_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(SoundManager, "SoundManager");

namespace {
eng::Ref<SoundManager>& slot() {
  return engineSlot<SoundManager, eng::Ref<SoundManager>>();
}
const char* kMusic = "Audio/bg_gameplay";
constexpr float kMusicVolume = 0.5f;

eng::AudioSource* addSource(eng::GameObject* o, bool music) {
  auto* s = o->addComponent<eng::AudioSource>();
  s->playOnAwake = false;
  s->music = music;
  s->loop = music;
  s->volume = 1;
  return s;
}
}  // namespace

const char* SoundManager::name(Sound s) {
  // clang-format off
  static const char* const names[kSoundCount] = {
      "boom", "button", "jumpinwater", "star", "ballon", "popup", "characterunlock",
      "freeprize", "coins", "hints", "rewardx3", "rain", "redClick", "win", "fail", "bubble",
      "spring", "Switch", "Catapult", "draw_bow", "Hit_obj", "arrow_hit", "metal_hit",
      "man_hurt"};
  // clang-format on
  int i = static_cast<int>(s);
  // The range check comes before the lookup, so a cast value such as -1 or 24 gives "", which
  // playSound() takes as nothing to play.
  return i >= 0 && i < kSoundCount ? names[i] : "";
}

SoundManager& SoundManager::Instance() {
  if (SoundManager* m = slot().get()) return *m;
  eng::GameObject* o = eng::GameObject::create("SoundManager");
  eng::SceneManager::dontDestroyOnLoad(o);
  eng::AudioSource* effects = addSource(o, false);
  eng::AudioSource* music = addSource(o, true);
  SoundManager* m = o->addComponent<SoundManager>();
  m->audioSource = effects;
  m->bgAudioSource = music;
  // Set last, once both sources are attached and linked.
  slot() = m;
  return *m;
}

void SoundManager::onDestroy() {
  // The comparison keeps a second manager's destruction from clearing the slot of the registered
  // one.
  if (slot().get() == this) slot() = nullptr;
}

void SoundManager::playSound(Sound sound, float pitch) {
  // Read on every call and before the lookup, so with effects off no clip is loaded.
  if (!PrefManager::isSoundEnable()) return;
  const char* n = name(sound);
  if (!*n) return;
  auto it = soundCache_.find(sound);
  if (it == soundCache_.end()) {
    // A missing clip is cached as none, so it is looked up (and reported) once.
    it = soundCache_.emplace(sound, eng::Audio::get().clip(std::string("Audio/") + n)).first;
  }
  if (it->second && audioSource) audioSource->playOneShot(it->second, 1, pitch);
}

const eng::AudioClip* SoundManager::getBgClip() {
  // A separate flag, because null is also a valid result: a missing track is not looked up again.
  if (!bgLoaded_) {
    bgLoaded_ = true;
    bg_gameplay_ = eng::Audio::get().clip(kMusic);
  }
  return bg_gameplay_;
}

void SoundManager::playBg() {
  const eng::AudioClip* clip = getBgClip();
  eng::AudioSource* source = bgAudioSource.get();
  if (!clip || !source) return;
  // The same track already playing runs on, so that scene changes do not restart it.
  if (source->isPlaying() && source->clip.path == clip->path()) return;
  source->stop();
  source->clip.path = clip->path();
  source->loop = true;
  source->volume = kMusicVolume;
  source->play();
}

void SoundManager::stopBg() {
  if (bgAudioSource) bgAudioSource->stop();
}
void SoundManager::bgPause() {
  if (bgAudioSource) bgAudioSource->pause();
}
void SoundManager::bgResume() {
  if (bgAudioSource) bgAudioSource->unPause();
}

}  // namespace douse
