/*
 * Turns a finished level into stored progress and moves the player on from the result dialog. A
 * win is written in one transaction and announced only once it is stored, so listeners read the
 * new values. The dialog's two buttons share one flag, so whichever is pressed first decides where
 * play goes.
 */
#include "level/level_result.h"

#include "core/economy.h"
#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "level/game_controller.h"
#include "level/level_manager.h"
#include "platform/base/log.h"
#include "platform/data/prefs_store.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(LevelResult, "LevelResult");

void LevelResult::reflect(eng::TypeBuilder<LevelResult>& t) {
  t.field("stars", &LevelResult::stars);
  t.method("onNext", &LevelResult::onNext).method("onRetry", &LevelResult::onRetry);
}

void LevelResult::commitWin(int stars) {
  int section = LevelManager::sectionIndex();
  int level = LevelManager::levelIndex();
  // The pass and its stars are stored together, then told.
  bool passed = false, better = false;
  const bool stored = eng::PrefsStore::shared().transaction([&] {
    // With unlock level 3, winning level 3 is a first pass and raises it to 4, while replaying
    // level 1 can only improve that level's stars. Equal stars write nothing.
    passed = level >= PrefManager::getUnlockLevel(section);
    better = PrefManager::getStar(section, level) < stars;
    if (passed) {
      PrefManager::setUnlockLevel(section, level + 1);
      PrefManager::setLevelPassed(Economy::saturatingAdd(PrefManager::getLevelPassed(), 1));
    }
    if (better) PrefManager::setStar(section, level, stars);
  });
  if (!stored) return;
  if (passed) MessageManager::instance().Publish(MessageManager::Event::NEW_LEVEL_PASSED);
  if (better) MessageManager::instance().Publish(MessageManager::Event::STARS_UPDATE, section);
}

bool LevelResult::playingCurrentLevel() {
  int s = LevelManager::sectionIndex(), l = LevelManager::levelIndex();
  // The indices are checked first because getSection answers an index past the end with section 0,
  // which would compare the scene with the wrong section.
  if (s < 0 || s >= LevelManager::getSectionCount() || l < 0 ||
      l >= static_cast<int>(LevelManager::getSection(s).sceneName.size()))
    return false;
  return LevelManager::sceneNameOf(s, l) == eng::SceneManager::activeSceneName();
}

void LevelResult::awake() {
  const int earned = GameController::starCount();
  for (size_t i = 0; i < stars.size(); ++i)
    if (eng::GameObject* s = stars[i].get()) s->setActive(static_cast<int>(i) < earned);
}

void LevelResult::onNext() {
  if (leaving_) return;
  leaving_ = true;
  LevelManager::playNext();
}

void LevelResult::onRetry() {
  if (leaving_) return;
  leaving_ = true;
  LevelManager::playGame();
}

}  // namespace douse
