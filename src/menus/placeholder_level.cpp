/*
 * Labels a level scene with its section, level and scene names and offers two ways out of it.
 * start first makes LevelManager's current section and level agree with the active scene, because
 * the titles, and the step to the next level in onWin, go by that selection. onWin stores a result
 * before moving on; onHome leaves without storing one.
 */
#include "menus/placeholder_level.h"

#include "ads/ad_platform.h"
#include "core/scene_anim_cover_manager.h"
#include "level/level_manager.h"
#include "level/level_result.h"
#include "platform/base/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_builder.h"
#include "platform/ui/text.h"
#include "ui/localization_manager.h"
#include "ui/text_extension.h"

namespace douse {

ENG_COMPONENT(PlaceholderLevel, "PlaceholderLevel");

void PlaceholderLevel::reflect(eng::TypeBuilder<PlaceholderLevel>& t) {
  t.inherit<BaseController>();
  t.field("sectionTitle", &PlaceholderLevel::sectionTitle)
      .field("levelTitle", &PlaceholderLevel::levelTitle)
      .field("sceneLabel", &PlaceholderLevel::sceneLabel);
  t.method("onWin", &PlaceholderLevel::onWin).method("onHome", &PlaceholderLevel::onHome);
}

void PlaceholderLevel::start() {
  AdPlatform::get().hideBanner();  // as in a real level: no banner over the playfield
  // Started on its own (a tool, --scene), the current level is not this one yet: find it in
  // the catalogue, so that the title and a win are about this scene.
  const std::string& scene = eng::SceneManager::activeSceneName();
  // The order of the tests matters: each index is proved in range before the next call uses it.
  // With a section index of -1 the first test fails and getCurrentSection is not reached.
  bool current =
      LevelManager::sectionIndex() >= 0 &&
      LevelManager::sectionIndex() < LevelManager::getSectionCount() &&
      LevelManager::levelIndex() >= 0 &&
      LevelManager::levelIndex() <
          static_cast<int>(LevelManager::getCurrentSection().sceneName.size()) &&
      LevelManager::sceneNameOf(LevelManager::sectionIndex(), LevelManager::levelIndex()) == scene;
  // Skipped when the selection already fits. Otherwise both loops stop at the first match, so a
  // scene listed twice is taken as its earlier entry.
  for (int s = 0; !current && s < LevelManager::getSectionCount(); ++s) {
    int n = static_cast<int>(LevelManager::getSection(s).sceneName.size());
    for (int l = 0; l < n && !current; ++l) {
      if (LevelManager::sceneNameOf(s, l) == scene) {
        LevelManager::sectionIndex() = s;
        LevelManager::levelIndex() = l;
        current = true;
      }
    }
  }
  // The selection is left as it was and the labels keep their authored text, since there is no
  // level to name.
  if (!current) {
    eng::Log::error("level scene \"", scene, "\" is not in LevelConfig/sectionConfig");
    return;
  }
  const LocalizationManager& l10n = LocalizationManager::Instance();
  TextExtension::SetLocalizedText(sectionTitle.get(),
                                  l10n.getLocalizeString(LevelManager::getCurrentSection().name));
  TextExtension::SetLocalizedText(
      levelTitle.get(), l10n.getLocalizeString("Level") + " " + LevelManager::getLevelName());
  if (eng::Text* t = sceneLabel.get()) t->text = scene;
}

void PlaceholderLevel::onWin() {
  if (leaving_) return;
  leaving_ = true;
  // The win has to be stored before playNext, which moves the selection away from the level just
  // finished.
  LevelResult::commitWin(kStars);
  LevelManager::playNext();
}

void PlaceholderLevel::onHome() {
  SceneAnimCoverManager::loadCovered("Home");
}

}  // namespace douse
