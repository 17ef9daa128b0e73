/*
 * Builds the grid of levels for the current section and starts the level that is picked.
 * LevelController::start runs initLevels as a routine: it fills the header, makes an item for each
 * scene of the section, and a frame later scrolls the list. Each LevelItem is handed its index by
 * that loop, and its own start turns the index into a label, lock, stars and picture. A click
 * writes the index back to LevelManager and plays. Both classes read the section from
 * LevelManager, so it has to be chosen before this scene opens.
 */
#include "menus/level_controller.h"

#include "ads/ad_platform.h"
#include "core/pref_manager.h"
#include "hints/hint_helper.h"
#include "level/level_manager.h"
#include "menus/menu_scroll.h"
#include "menus/progress_text.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_builder.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "ui/dialog_controller.h"
#include "ui/localization_manager.h"
#include "ui/text_extension.h"

namespace douse {

ENG_COMPONENT(LevelController, "LevelController");
ENG_COMPONENT(LevelItem, "LevelItem");

void LevelController::reflect(eng::TypeBuilder<LevelController>& t) {
  t.inherit<BaseController>();
  t.field("levelItemTemplate", &LevelController::levelItemTemplate)
      .field("scrollView", &LevelController::scrollView)
      .field("stars", &LevelController::stars)
      .field("progressTxt", &LevelController::progressTxt)
      .field("progressImg", &LevelController::progressImg)
      .field("title", &LevelController::title)
      .field("levelProgressTxt", &LevelController::levelProgressTxt);
}

void LevelController::start() {
  startRoutine(initLevels());
  AdPlatform::get().showBanner();
}

eng::Routine LevelController::initLevels() {
  const LevelManager::Section& s = LevelManager::getCurrentSection();
  int n = static_cast<int>(s.sceneName.size());
  // Serves both as the number of levels passed and as the index of the first one not passed: with
  // 3, levels 0 to 2 are done and index 3 is next.
  int u = PrefManager::getUnlockLevel(LevelManager::sectionIndex());
  TextExtension::SetLocalizedText(title.get(),
                                  LocalizationManager::Instance().getLocalizeString(s.name));
  if (eng::Text* t = stars.get())
    t->text = progressText(LevelManager::totalStarGeted(), LevelManager::totalStars());
  if (eng::Text* t = progressTxt.get()) t->text = progressText(s.starGeted, s.totalStars);
  // 3 passed of 12 fills a quarter of the bar; an empty section gives 0 instead of dividing by
  // zero.
  if (eng::Image* bar = progressImg.get())
    bar->setFillAmount(n > 0 ? static_cast<float>(u) / static_cast<float>(n) : 0);
  if (eng::Text* t = levelProgressTxt.get()) t->text = progressText(u, n);

  eng::ScrollRect* scroll = scrollView.get();
  eng::GameObject* content = scroll && scroll->content ? scroll->content->gameObject() : nullptr;
  // The header is already filled at this point, so without a list the screen still shows the
  // section's progress.
  if (!content) {
    eng::Log::error("the level grid has no scroll list content");
    co_return;
  }
  for (int i = 0; i < n; ++i) {
    eng::GameObject* item = eng::instantiate(levelItemTemplate, eng::Placement::under(content));
    if (!item) co_return;                            // the template's error is logged
    item->setName("Level" + std::to_string(i + 1));  // a path for scripts and tools
    if (auto* li = item->getComponent<LevelItem>()) li->levelIndex = i;
    item->transform().setLocalScale({1, 1, 1});
  }

  // The new items get a frame to start before the list is measured; centreScrollOn then runs the
  // layout itself.
  co_await eng::nextFrame();

  // Once all levels are passed, u no longer names an item, so the last one is used: with 12
  // levels, u = 12 centres index 11. An empty section gives -1, which centreScrollOn ignores.
  centreScrollOn(scroll, u >= n ? n - 1 : u);
}

void LevelItem::reflect(eng::TypeBuilder<LevelItem>& t) {
  t.field("txt", &LevelItem::txt)
      .field("lockObj", &LevelItem::lockObj)
      .field("starOff", &LevelItem::starOff)
      .field("starOn", &LevelItem::starOn)
      .field("shortCut", &LevelItem::shortCut)
      .field("starItems", &LevelItem::starItems)
      .field("levelIndex", &LevelItem::levelIndex);
  t.method("onClick", &LevelItem::onClick);
}

std::string LevelItem::pictureOf(const std::string& sectionName, int sceneNumber) {
  // Section "fan" and scene 3 give "LevelConfig/LevelImg/fan/3". The path carries no file
  // extension.
  return "LevelConfig/LevelImg/" + sectionName + "/" + std::to_string(sceneNumber);
}

void LevelItem::start() {
  int section = LevelManager::sectionIndex();
  const LevelManager::Section& s = LevelManager::getCurrentSection();
  // Level numbers run on across sections: with 20 levels in the earlier ones, index 0 here is
  // labelled 21.
  int before = LevelManager::getLevelCountBeforeSection(section);
  TextExtension::SetLocalizedText(txt.get(),
                                  LocalizationManager::Instance().getLocalizeString("Level") + " " +
                                      std::to_string(before + levelIndex + 1));

  // The comparison includes equality, so the first level not yet passed is open too: an unlock
  // value of 3 opens indices 0 to 3.
  unlocked = PrefManager::getUnlockLevel(section) >= levelIndex;
  if (eng::GameObject* lock = lockObj.get()) lock->setActive(!unlocked);

  if (auto* b = gameObject()->getComponent<eng::Button>()) {
    // The button's listener holds a Ref instead of a bare pointer, so a click that comes after the
    // item is gone does nothing.
    eng::Ref<LevelItem> self(this);
    b->addListener([self] {
      if (self) self->onClick();
    });
  }

  int best = PrefManager::getStar(section, levelIndex);
  // Stars light from the left: a best of 2 turns on images 0 and 1 and leaves the third off.
  for (size_t j = 0; j < starItems.size(); ++j) {
    if (eng::Image* star = starItems[j].get())
      star->sprite = static_cast<int>(j) < best ? starOn : starOff;
  }

  if (eng::Image* img = shortCut.get()) {
    // levelIndex is a reflected field that scene data can set to any number, so it is checked
    // before it indexes the list.
    if (levelIndex >= 0 && levelIndex < static_cast<int>(s.sceneName.size())) {
      std::string path = pictureOf(s.name, s.sceneName[static_cast<size_t>(levelIndex)]);
      // If there is no picture, the image keeps the sprite it came with.
      if (eng::Sprite::exists(path)) {
        img->sprite = eng::SpriteRef(path);
      } else {
        eng::Log::warning("no picture \"", path, "\" (a .svg or .png under assets/) for level ",
                          LevelManager::sceneNameOf(section, levelIndex));
      }
    }
  }
}

void LevelItem::onClick() {
  if (!unlocked && !HintHelper::openEdit()) {  // the test mode opens every level
    if (DialogController* d = DialogController::instance.get()) {
      d->ShowDialog(DialogType::levelUnlockTip, DialogShow::REPLACE_CURRENT, "");
    } else {
      eng::Log::error("no dialog controller in \"", eng::SceneManager::activeSceneName(),
                      "\" for the level lock tip");
    }
    // Leaves before the current level is changed, so a press on a locked item does not alter what
    // is played next.
    return;
  }
  // levelIndex() returns a reference, and playGame takes no argument: the choice has to be stored
  // first.
  LevelManager::levelIndex() = levelIndex;
  LevelManager::playGame();
}

}  // namespace douse
