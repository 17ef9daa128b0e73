/*
 * Turns passed levels and watched videos into skin unlocks and shows them later, one per level
 * start. Both counting paths look at the first locked skin of their kind, grant it through Economy
 * when its goal is met, and only then queue it. The levelStarted signal drives showManUnlockTip,
 * which hands the oldest entry to a dialog.
 */
#include "skins/man_unlock_tip_manager.h"

#include <algorithm>

#include "core/economy.h"
#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "core/session.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "skins/dialog_man_unlock.h"
#include "skins/man_style_manager.h"
#include "ui/dialog_controller.h"

namespace douse {

ENG_COMPONENT(ManUnlockTipManager, "ManUnlockTipManager");

namespace {

// Index of the first skin of `kind` not yet unlocked, or kind.size().
size_t firstLocked(const std::vector<ManConfig>& kind) {
  const auto owned = PrefManager::getUnlockedMan();
  for (size_t i = 0; i < kind.size(); ++i)
    if (std::find(owned.begin(), owned.end(), kind[i].manID) == owned.end()) return i;
  return kind.size();
}

}  // namespace

void ManUnlockTipManager::reflect(eng::TypeBuilder<ManUnlockTipManager>&) {}

void ManUnlockTipManager::awake() {
  Session::get().levelStarted.connect(this, [this] { showManUnlockTip(); });
  ManStyleManager& styles = ManStyleManager::instance();
  levelMans = styles.getMansByType(ManConfig::TYPE_LEVEL);
  videoMans = styles.getMansByType(ManConfig::TYPE_VIDEO);
  MessageManager::instance().Subscribe(MessageManager::Event::NEW_LEVEL_PASSED,
                                       funsig<>(this, &ManUnlockTipManager::onNewLevelPassed));
}

void ManUnlockTipManager::onDestroy() {
  MessageManager::instance().Unsubscribe(MessageManager::Event::NEW_LEVEL_PASSED,
                                         funsig<>(this, &ManUnlockTipManager::onNewLevelPassed));
}

// All three lists grow together, as one index describes one unlock. Queuing "3" stores "7" as its
// next skin; queuing "7", the last, stores none.
void ManUnlockTipManager::enqueue(const std::vector<ManConfig>& kind, size_t index, int from) {
  unlockedManShow.push_back(kind[index].manID);
  unlockedManType.push_back(from);
  unlockedManNext.push_back(index + 1 < kind.size() ? std::optional<ManConfig>(kind[index + 1])
                                                    : std::nullopt);
}

void ManUnlockTipManager::onNewLevelPassed() {
  const size_t i = firstLocked(levelMans);
  if (i == levelMans.size()) return;
  // Only the first locked skin is tested, so one event unlocks at most one: at 40 passes with
  // neither owned, "3" comes now and "7" needs another event.
  if (PrefManager::getLevelPassed() < levelMans[i].unlockValue) return;
  if (!Economy::grant(Reward::ofSkin(levelMans[i].manID), "levelGoal")) return;
  enqueue(levelMans, i, DialogManUnlock::FROM_LEVEL);
}

void ManUnlockTipManager::onRewardVideoComplete(const std::string& from) {
  const int count = Economy::saturatingAdd(PrefManager::getVideoWatchedCount(), 1);
  const size_t i = firstLocked(videoMans);
  const bool due = i != videoMans.size() && count >= videoMans[i].unlockValue;
  // The watched video and the skin it earns: one transaction.
  Reward reward;
  // The grant runs even when no skin is due, because it is what stores the new count. With a goal
  // of 2, the first video only counts and the second also earns the skin.
  reward.records = [count] { PrefManager::setVideoWatchedCount(count); };
  if (due) reward.skins.push_back(videoMans[i].manID);
  if (!Economy::grant(reward, "videoGoal") || !due) return;
  enqueue(videoMans, i, DialogManUnlock::FROM_VIDEO);
  if (from == "hint") videoFromHint = true;
}

bool ManUnlockTipManager::showManUnlockTip() {
  // The flag is used up before the queue is looked at, so it skips one level start even if nothing
  // waits.
  if (videoFromHint) {
    videoFromHint = false;
    return false;
  }
  if (unlockedManShow.empty()) return false;
  DialogController* controller = DialogController::instance.get();
  if (!controller) {
    eng::Log::error("a skin unlock waits to be shown, but the scene has no dialog controller");
    return false;  // kept for the next level start
  }
  // Must be written before GetDialog, because the new copy takes the id over in its awake.
  DialogManUnlock::unlockManID() = unlockedManShow.front();
  Dialog* dialog = controller->GetDialog(DialogType::manUnlock, "");
  // Taken off the queue only once the dialog exists, so a failure keeps it waiting.
  const int from = unlockedManType.front();
  const std::optional<ManConfig> next = unlockedManNext.front();
  unlockedManShow.erase(unlockedManShow.begin());
  unlockedManType.erase(unlockedManType.begin());
  unlockedManNext.erase(unlockedManNext.begin());
  // Set before ShowDialog so that the values are there when the dialog's start chooses whether to
  // play progress.
  if (auto* unlock = dynamic_cast<DialogManUnlock*>(dialog)) {
    unlock->unlockFrom = from;
    unlock->nextMan = next;
  }
  controller->ShowDialog(dialog, DialogShow::OVER_CURRENT);
  return true;
}

}  // namespace douse
