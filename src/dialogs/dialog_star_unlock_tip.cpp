#include "dialogs/dialog_star_unlock_tip.h"

#include <string>

#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(DialogStarUnlockTip, "DialogStarUnlockTip");

void DialogStarUnlockTip::reflect(eng::TypeBuilder<DialogStarUnlockTip>& t) {
  t.inherit<Dialog>();
  t.field("unlockStar", &DialogStarUnlockTip::unlockStar)
      .field("rewardStar", &DialogStarUnlockTip::rewardStar)
      .field("video", &DialogStarUnlockTip::video)
      .field("close", &DialogStarUnlockTip::close)
      .field("gotIt", &DialogStarUnlockTip::gotIt)
      .field("sectionIndex", &DialogStarUnlockTip::sectionIndex);
  t.method("setSectionIndex", &DialogStarUnlockTip::setSectionIndex);
}

void DialogStarUnlockTip::onEnable() {
  MessageManager::instance().Subscribe(MessageManager::Event::ADS_UNLOCK_SECTION,
                                       funsig<>(this, &DialogStarUnlockTip::onRewardVideoComplete));
}

void DialogStarUnlockTip::onDisable() {
  MessageManager::instance().Unsubscribe(
      MessageManager::Event::ADS_UNLOCK_SECTION,
      funsig<>(this, &DialogStarUnlockTip::onRewardVideoComplete));
}

void DialogStarUnlockTip::start() {
  Dialog::start();
  if (sectionIndex == -1) sectionIndex = LevelManager::getContinueSectionIndex() + 1;
  const auto& sections = LevelManager::levelData();
  if (sectionIndex < 0 || sectionIndex >= static_cast<int>(sections.size())) {
    // Nothing to explain (past the last section): a video here would let in nothing.
    eng::Log::error("star unlock tip: section ", sectionIndex,
                    " is not in LevelConfig/sectionConfig (", sections.size(),
                    " sections); the tip closes");
    Close();
    return;
  }
  section = sections[static_cast<size_t>(sectionIndex)];
  getStar = LevelManager::totalStarGeted();
  totalStar = section.unlockStarCount;
  requireStar = totalStar - getStar;
  if (eng::Text* t = unlockStar.get()) t->text = std::to_string(requireStar);
  if (PrefManager::getLastSectionUnlocked() < sectionIndex - 1) {
    // The section before has not been let in either: only stars open this one.
    if (eng::GameObject* o = gotIt.get()) o->setActive(true);
    if (eng::GameObject* o = video.get()) o->setActive(false);
    if (eng::GameObject* o = close.get()) o->setActive(false);
  }
}

void DialogStarUnlockTip::onRewardVideoComplete() {
  if (isClosing() || !showCalled) return;
  PrefManager::setLastSectionUnlocked(sectionIndex);
  // The section items heard this event before the store above; publishing it again lets
  // them open the section now, without running this handler a second time.
  auto self = funsig<>(this, &DialogStarUnlockTip::onRewardVideoComplete);
  MessageManager& bus = MessageManager::instance();
  bus.Unsubscribe(MessageManager::Event::ADS_UNLOCK_SECTION, self);
  bus.Publish(MessageManager::Event::ADS_UNLOCK_SECTION);
  bus.Subscribe(MessageManager::Event::ADS_UNLOCK_SECTION, self);
  Close();
}

}  // namespace douse
