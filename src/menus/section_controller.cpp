/*
 * Builds a scrolling list with one item per catalogue section and turns a tap on an item into
 * either a scene load or the star-unlock tip. The controller's start launches a coroutine that
 * makes the items and hands each its index. An item then reads the catalogue and the progress
 * store through that index, so the index must be written before the item's own start runs. The
 * verdict is kept in the item's unlocked flag, which the tap handler reads. ADS_UNLOCK_SECTION can
 * flip that flag later without a rebuild.
 */
#include "menus/section_controller.h"

#include "ads/ad_platform.h"
#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "core/scene_anim_cover_manager.h"
#include "core/session.h"
#include "hints/hint_helper.h"
#include "level/level_manager.h"
#include "menus/menu_scroll.h"
#include "menus/progress_text.h"
#include "platform/base/log.h"
#include "platform/engine.h"
#include "platform/render/sprite.h"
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

// Returns a reference into the session object, so whoever raises the flag and the routine that
// clears it work on the same bool.
bool& SectionController::showStarUnlockTip() {
  return Session::get().showStarUnlockTip;
}

ENG_COMPONENT(SectionController, "SectionController");
ENG_COMPONENT(SectionItem, "SectionItem");

namespace {
constexpr float kTipDelaySeconds = 0.3f;
}  // namespace

void SectionController::reflect(eng::TypeBuilder<SectionController>& t) {
  t.inherit<BaseController>();
  t.field("stars", &SectionController::stars)
      .field("sectionItemTemplate", &SectionController::sectionItemTemplate)
      .field("scrollView", &SectionController::scrollView)
      .field("endItemTemplate", &SectionController::endItemTemplate);
}

// The build is a coroutine because it has to wait a frame midway; the banner is requested without
// waiting for the finished list.
void SectionController::start() {
  startRoutine(init());
  AdPlatform::get().showBanner();
}

eng::Routine SectionController::init() {
  LevelManager::levelData();  // the totals are read below: make sure the catalogue is in
  if (eng::Text* t = stars.get())
    t->text = progressText(LevelManager::totalStarGeted(), LevelManager::totalStars());
  // Without a content object the items would have no parent. The routine then ends early with the
  // star total already written, and a raised tip flag stays raised for a later build.
  eng::ScrollRect* scroll = scrollView.get();
  eng::GameObject* content = scroll && scroll->content ? scroll->content->gameObject() : nullptr;
  if (!content) {
    eng::Log::error("the section map has no scroll list content");
    co_return;
  }
  int count = LevelManager::getSectionCount();
  for (int i = 0; i < count; ++i) {
    eng::GameObject* item = eng::instantiate(sectionItemTemplate, eng::Placement::under(content));
    if (!item) co_return;                                          // the template's error is logged
    item->setName("Section_" + LevelManager::getSection(i).name);  // a path for scripts and tools
    // SectionItem::init takes everything it shows from this index; an item left at the default 0
    // would present the first section.
    if (auto* s = item->getComponent<SectionItem>()) s->sectionIndex = i;
  }
  if (!endItemTemplate.empty()) eng::instantiate(endItemTemplate, eng::Placement::under(content));

  co_await eng::nextFrame();

  int c = LevelManager::getContinueSectionIndex();
  // With 3 sections of 10 levels, a continue index of 2 and an unlock level of 10 give c = 3, the
  // place of the end item; an unlock level of 9 leaves c at 2.
  if (c == count - 1 && PrefManager::getUnlockLevel(c) >=
                            static_cast<int>(LevelManager::getSection(c).sceneName.size())) {
    ++c;  // everything passed: the end of the list
  }
  centreScrollOn(scroll, c);

  if (showStarUnlockTip()) {
    // Lowered before the timer is scheduled, so a second build within the delay does not queue a
    // second tip.
    showStarUnlockTip() = false;
    // Not owned by the map: the tip opens even if the list is rebuilt meanwhile, but only
    // while a dialog controller is there to show it.
    eng::Engine::get().scheduler().add(kTipDelaySeconds, eng::TimeMode::Scaled, [] {
      if (DialogController* d = DialogController::instance.get()) {
        d->ShowDialog(DialogType::starUnlockTip, DialogShow::REPLACE_CURRENT, "");
      }
    });
  }
}

void SectionItem::reflect(eng::TypeBuilder<SectionItem>& t) {
  t.field("title", &SectionItem::title)
      .field("levelIndex", &SectionItem::levelIndex)
      .field("progress", &SectionItem::progress)
      .field("sectionImg", &SectionItem::sectionImg)
      .field("cleared", &SectionItem::cleared)
      .field("lockObj", &SectionItem::lockObj)
      .field("needStars", &SectionItem::needStars)
      .field("sectionIndex", &SectionItem::sectionIndex);
  t.method("onItemClick", &SectionItem::onItemClick).method("Unlocked", &SectionItem::Unlocked);
}

std::string SectionItem::pictureOf(const std::string& sectionName) {
  return "LevelConfig/SectionImg/" + sectionName;
}

void SectionItem::start() {
  init();
}

// The item listens while it is enabled. onDisable passes the same object and method pair to
// Unsubscribe, so the two calls must be changed together.
void SectionItem::onEnable() {
  MessageManager::instance().Subscribe(MessageManager::Event::ADS_UNLOCK_SECTION,
                                       funsig(this, &SectionItem::Unlocked));
}

void SectionItem::onDisable() {
  MessageManager::instance().Unsubscribe(MessageManager::Event::ADS_UNLOCK_SECTION,
                                         funsig(this, &SectionItem::Unlocked));
}

// May run more than once: the previous click listener is removed before a new one is added,
// otherwise one tap would call onItemClick twice.
void SectionItem::init() {
  if (auto* b = gameObject()->getComponent<eng::Button>()) {
    // The listener holds a Ref rather than the bare pointer and tests it on each click, so a click
    // after the item is gone does nothing.
    eng::Ref<SectionItem> self(this);
    b->removeListener(clickListener_);
    clickListener_ = b->addListener([self] {
      if (self) self->onItemClick();
    });
  }
  const LevelManager::Section& s = LevelManager::getSection(sectionIndex);
  int n = static_cast<int>(s.sceneName.size());
  TextExtension::SetLocalizedText(title.get(),
                                  LocalizationManager::Instance().getLocalizeString(s.name));
  // A missing picture costs only a warning; the image keeps the sprite it already has.
  if (eng::Image* img = sectionImg.get()) {
    std::string path = pictureOf(s.name);
    if (eng::Sprite::exists(path)) {
      img->sprite = eng::SpriteRef(path);
    } else {
      eng::Log::warning("no picture \"", path, "\" (a .svg or .png under assets/) for section \"",
                        s.name, "\"");
    }
  }
  // With 20 levels in the earlier sections and 10 in this one, the label reads "21-30".
  int before = LevelManager::getLevelCountBeforeSection(sectionIndex);
  if (eng::Text* t = levelIndex.get())
    t->text = std::to_string(before + 1) + "-" + std::to_string(before + n);
  if (eng::Text* t = progress.get()) t->text = progressText(s.starGeted, s.totalStars);
  if (eng::Text* t = needStars.get()) t->text = std::to_string(s.unlockStarCount);

  // Stars are tested first. With 10 levels in the section, an unlock level of 10 sets the cleared
  // mark and 9 shows the section open without it. The store's single last-unlocked index covers
  // the sections up to it: with 4 stored, index 3 also passes the second test.
  if (LevelManager::totalStarGeted() >= s.unlockStarCount) {
    showState(true, PrefManager::getUnlockLevel(sectionIndex) >= n);
  } else if (sectionIndex <= PrefManager::getLastSectionUnlocked()) {
    showState(true, true);  // let in without the stars
  } else {
    showState(false, false);
  }
}

// The flag is stored whether or not the two marker objects are set, so taps behave the same on an
// item without them.
void SectionItem::showState(bool open, bool clearedMark) {
  unlocked = open;
  if (eng::GameObject* o = cleared.get()) o->setActive(clearedMark);
  if (eng::GameObject* o = lockObj.get()) o->setActive(!open);
}

void SectionItem::onItemClick() {
  if (!unlocked && !HintHelper::openEdit()) {  // the test mode opens every section
    DialogController* d = DialogController::instance.get();
    if (!d) {
      eng::Log::error("no dialog controller in \"", eng::SceneManager::activeSceneName(),
                      "\" for the section unlock tip");
      return;
    }
    // The dialog is fetched first and shown in a second step, so that it knows its section before
    // it opens. The index goes by message name, which spares this code the tip's concrete type.
    Dialog* tip = d->GetDialog(DialogType::starUnlockTip, "");
    // The tip offers exactly this section.
    tip->gameObject()->sendMessage("setSectionIndex", sectionIndex);
    d->ShowDialog(tip, DialogShow::REPLACE_CURRENT);
    return;
  }
  // Written before the scene change begins, so the choice is in place by the time the next scene
  // starts.
  LevelManager::sectionIndex() = sectionIndex;
  SceneAnimCoverManager::loadCovered("Level");
}

// The handler receives no index, so each listening item compares its own with the stored one. The
// store must therefore be updated before the message is sent.
void SectionItem::Unlocked() {
  if (sectionIndex != PrefManager::getLastSectionUnlocked()) return;
  showState(true, true);
}

}  // namespace douse
