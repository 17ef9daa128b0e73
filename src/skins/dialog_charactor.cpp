/*
 * Builds the list of skins when the dialog starts and keeps the panel's height in step with the
 * promoted area. start reads the unlocked ids, decides whether the area shows, sizes the panel,
 * then orders the catalogue and makes an item for each usable entry. The items handle their own
 * taps; the dialog hears of a promoted unlock through MAN_PROMOTE_COIN_UNLOCK, or grants the skin
 * itself in onRewardVideoComplete. Both ways end in onPromoteManCoinUnlock, which hides the area
 * and resizes.
 */
#include "skins/dialog_charactor.h"

#include <algorithm>
#include <string>

#include "core/economy.h"
#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/type_builder.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "skins/charactor_item.h"
#include "skins/dialog_man_unlock.h"
#include "skins/man_style_manager.h"
#include "ui/dialog_controller.h"

namespace douse {

ENG_COMPONENT(DialogCharactor, "DialogCharactor");

namespace {
using Event = MessageManager::Event;
}

void DialogCharactor::reflect(eng::TypeBuilder<DialogCharactor>& t) {
  t.inherit<Dialog>();
  t.field("itemTemplates", &DialogCharactor::itemTemplates)
      .field("parent", &DialogCharactor::parent)
      .field("promoteObj", &DialogCharactor::promoteObj)
      .field("promoteMan", &DialogCharactor::promoteMan)
      .field("topCanvas", &DialogCharactor::topCanvas);
  t.method("onRewardVideoComplete", &DialogCharactor::onRewardVideoComplete)
      .method("onCoinClick", &DialogCharactor::onCoinClick);
}

void DialogCharactor::awake() {
  Dialog::awake();
  MessageManager::instance().Subscribe(Event::MAN_PROMOTE_COIN_UNLOCK,
                                       funsig<>(this, &DialogCharactor::onPromoteManCoinUnlock));
}

void DialogCharactor::onDestroy() {
  MessageManager::instance().Unsubscribe(Event::MAN_PROMOTE_COIN_UNLOCK,
                                         funsig<>(this, &DialogCharactor::onPromoteManCoinUnlock));
}

void DialogCharactor::start() {
  Dialog::start();
  ManStyleManager& styles = ManStyleManager::instance();
  const int b = sortingOrder();
  const auto promoted = styles.getPromoteMan();
  if (promoted) DialogManUnlock::redeal(promoteMan.get(), b, promoted->manID);
  if (eng::Canvas* top = topCanvas.get()) {
    // Without the override the canvas would sort with its parent. The order is relative to the
    // dialog's own: a dialog at 100 puts this canvas at 109.
    top->overrideSorting = true;
    top->sortingOrder = b + 9;
  }
  // Must be filled before reOrderMan, which takes its owned group from this list.
  unlockMans = PrefManager::getUnlockedMan();
  if (eng::GameObject* area = promoteObj.get())
    area->setActive(promoted && PrefManager::getManPromoteShowCount() > 0 &&
                    styles.isHaveManPromote());
  // Comes after the setActive above, because the size depends on whether the area is active.
  fitToPromoteArea();

  std::vector<std::string> ids = styles.getManOrder();
  reOrderMan(ids);
  const auto configs = styles.getManConfig();
  for (const std::string& id : ids) {
    auto it = configs.find(id);
    // An id in the order list without a catalogue entry is passed over silently.
    if (it == configs.end()) continue;
    const ManConfig& config = it->second;
    const int kind =
        config.unlockType == ManConfig::TYPE_PROMOTE ? ManConfig::TYPE_COIN : config.unlockType;
    // The unlock type is used as an index into itemTemplates, so it is checked against both ends
    // and for an empty slot. A bad entry costs that one skin, and the rest of the list is still
    // built.
    if (kind < 0 || kind >= static_cast<int>(itemTemplates.size()) || itemTemplates[kind].empty()) {
      eng::Log::error("character dialog: no item template for unlock type ", kind, " (skin \"", id,
                      "\")");
      continue;
    }
    eng::Placement where;
    where.parent = parent.get();
    eng::GameObject* item = eng::instantiate(itemTemplates[kind], where);
    if (!item) continue;
    if (auto* c = item->getComponent<CharactorItemBase>()) {
      // Written right after the item is made, since its start reads both for the thumbnail, marks,
      // price and progress.
      c->manID = id;
      c->unlockValue = config.unlockValue;
    } else {
      eng::Log::error("character dialog: item template \"", itemTemplates[kind].path,
                      "\" has no CharactorItem on its root");
    }
    item->transform().setLocalScale({1, 1, 1});
  }
}

// With a, b, c, d in order and b and d owned, the scan collects d, b and leaves a, c; the reversed
// insert gives b, d, a, c. Going from the back means an erase shifts only entries already visited.
void DialogCharactor::reOrderMan(std::vector<std::string>& manOrder) const {
  std::vector<std::string> front;
  for (int i = static_cast<int>(manOrder.size()) - 1; i >= 0; --i) {
    if (std::find(unlockMans.begin(), unlockMans.end(), manOrder[i]) != unlockMans.end()) {
      front.push_back(manOrder[i]);
      manOrder.erase(manOrder.begin() + i);
    }
  }
  // Collected from the back: reversed, they keep the order they had.
  manOrder.insert(manOrder.begin(), front.rbegin(), front.rend());
}

void DialogCharactor::onPromoteManCoinUnlock() {
  if (eng::GameObject* area = promoteObj.get()) area->setActive(false);
  fitToPromoteArea();
}

void DialogCharactor::fitToPromoteArea() {
  eng::GameObject* area = promoteObj.get();
  eng::GameObject* content = area ? area->parent() : nullptr;
  eng::GameObject* panel = content ? content->parent() : nullptr;
  // Reached with no area assigned, or one lacking a parent or grandparent: there is nothing to
  // size.
  if (!panel) return;
  eng::RectTransform& p = eng::RectTransform::on(panel);
  eng::RectTransform& c = eng::RectTransform::on(content);
  // The full sizes are remembered on the first call, and later calls subtract from them and not
  // from the current size. With a panel of 1000 and a cut of 210, repeated calls give 790 each
  // time, not 580.
  if (panelHeight_ < 0) {
    panelHeight_ = p.sizeDelta.y;
    contentHeight_ = c.sizeDelta.y;
    contentY_ = c.anchoredPosition().y;
  }
  float gap = 0;
  // A hidden child also gives up the spacing next to it, so the gap is cut along with the area's
  // height.
  if (auto* list = content->getComponent<eng::VerticalLayoutGroup>()) gap = list->spacing;
  // The list is anchored to the panel's bottom: it loses the area's share from its top.
  float cut = area->activeSelf() ? 0 : eng::RectTransform::on(area).sizeDelta.y + gap;
  p.sizeDelta.y = panelHeight_ - cut;
  c.sizeDelta.y = contentHeight_ - cut;
  // Moving down by half the cut holds the bottom edge still for a centred pivot: height 800 at y 0
  // ends at -400, and after a cut of 200, height 600 at y -100 ends at -400 too.
  c.setAnchoredPosition({c.anchoredPosition().x, contentY_ - cut / 2});
}

void DialogCharactor::onRewardVideoComplete() {
  const auto promoted = ManStyleManager::instance().getPromoteMan();
  if (!promoted) return;
  const auto owned = PrefManager::getUnlockedMan();
  // Stops a second grant when the skin was already bought or given by the promoted panel, which
  // listens for a reward event of its own.
  if (std::find(owned.begin(), owned.end(), promoted->manID) != owned.end()) return;
  Economy::grant(
      Reward::ofSkin(promoted->manID).withRecords([] { PrefManager::setPromoteManUnlocked(); }),
      "promotedVideo");
  CharactorItemBase::announceUnlock(promoted->manID);
  // Called directly, since this path does not publish MAN_PROMOTE_COIN_UNLOCK. The MAN_CHANGE
  // after it makes the listed items reread the store, so it has to follow the grant.
  onPromoteManCoinUnlock();
  MessageManager::instance().Publish(Event::MAN_CHANGE);
}

void DialogCharactor::onCoinClick() {
  if (DialogController* c = DialogController::instance.get())
    c->ShowDialog(DialogType::shop, DialogShow::OVER_CURRENT, "click");
}

}  // namespace douse
