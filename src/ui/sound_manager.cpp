#include "ui/sound_manager.h"

#include "core/pref_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(SoundManager, "SoundManager");

namespace {
eng::Ref<SoundManager>& slot() {
  static eng::Ref<SoundManager> s;
  return s;
}
const char* kMusic = "Audio/bg_gameplay";
constexpr float kMusicVolume = 0.5f;
}  // namespace

const char* SoundManager::name(Sound s) {
  static const char* names[kSoundCount] = {
      "boom",  "button",  "jumpinwater", "star",    "ballon",   "popup",     "characterunlock", "freeprize",
      "coins", "hints",   "rewardx3",    "rain",    "redClick", "win",       "fail",            "bubble",
      "spring", "Switch", "Catapult",    "draw_bow", "Hit_obj", "arrow_hit", "metal_hit",       "man_hurt"};
  int i = static_cast<int>(s);
  return i >= 0 && i < kSoundCount ? names[i] : "";
}

SoundManager& SoundManager::Instance() {
  if (SoundManager* m = slot().get()) return *m;
  eng::GameObject* o = eng::GameObject::create("SoundManager");
  eng::SceneManager::dontDestroyOnLoad(o);
  SoundManager* m = o->addComponent<SoundManager>();
  slot() = m;
  return *m;
}

void SoundManager::onDestroy() {
  if (slot().get() == this) slot() = nullptr;
}

void SoundManager::playSound(Sound sound) {
  if (!PrefManager::isSoundEnable()) return;
  auto it = soundCache_.find(sound);
  if (it == soundCache_.end()) {
    // A missing clip is cached as none, so it is looked up once.
    it = soundCache_.emplace(sound, eng::Audio::get().clip(std::string("Audio/") + name(sound))).first;
  }
  if (it->second) eng::Audio::get().playEffect(it->second, 1.0f);
}

const eng::AudioClip* SoundManager::getBgClip() {
  if (!bgLoaded_) {
    bgLoaded_ = true;
    bg_gameplay_ = eng::Audio::get().clip(kMusic);
  }
  return bg_gameplay_;
}

void SoundManager::playBg() {
  const eng::AudioClip* clip = getBgClip();
  if (!clip) return;
  eng::Audio& audio = eng::Audio::get();
  // The same track already playing runs on, so that scene changes do not restart it.
  if (audio.isMusicPlaying() && audio.musicClip() == clip) return;
  audio.stopMusic();
  audio.setMusicVolume(kMusicVolume);
  audio.playMusic(clip, true, eng::MusicStart::Restart);
}

void SoundManager::stopBg() { eng::Audio::get().stopMusic(); }
void SoundManager::bgPause() { eng::Audio::get().pauseMusic(); }
void SoundManager::bgResume() { eng::Audio::get().resumeMusic(); }

}  // namespace douse
