/*
 * Keeps one listener list per event and replaces it whole instead of editing it. A publish takes a
 * snapshot(), which shares ownership of the current list, so handlers may subscribe, unsubscribe
 * or call Dispose() meanwhile without disturbing its loop. The listeners in a slot share one kind,
 * which lets the kind checks look at the first entry alone.
 */
#include "core/message_manager.h"

#include <string>

namespace douse {
namespace {

// Indexed by the Event value, so the order must follow the enumeration.
const char* const kEventNames[MessageManager::EventLength] = {
    "STARS_UPDATE",
    "COIN_UPDATE",
    "HINT_UPDATE",
    "MAN_CHANGE",
    "NEW_LEVEL_PASSED",
    "MAN_PROMOTE_COIN_UNLOCK",
    "ADS_COINS_TRIPPLE_LOTTERY",
    "ADS_DAILY_REWARD",
    "ADS_CHARACTOR_ITEM_VIDEO",
    "ADS_LOTTERY",
    "ADS_HINT",
    "ADS_ADD_COINS",
    "ADS_COLLECT_STARS",
    "ADS_UNLOCK_SECTION",
    "EMPTY",
};

[[noreturn]] void kindMismatch(const char* op, int slot, const std::type_info& slotKind,
                               const std::type_info& kind) {
  throw MessageManager::TypeError(std::string("MessageManager::") + op + " on " +
                                  kEventNames[slot] + ": listener kind " + kind.name() +
                                  " does not match the slot's " + slotKind.name());
}

}  // namespace

bool detail::ListenerBase::alive() const {
  // Plain functions and receivers that are not engine objects are untracked and count as alive.
  return !tracked_ || eng::ObjectTable::get(object_) != nullptr;
}

MessageManager& MessageManager::instance() {
  return eng::Engine::get().service<MessageManager>();
}

int MessageManager::index(Event signal) {
  const int i = static_cast<int>(signal);
  if (i < 0 || i >= EventLength)
    throw std::out_of_range("MessageManager: event " + std::to_string(i) + " is out of range");
  return i;
}

void MessageManager::subscribe(Event signal, const std::type_info& kind,
                               std::shared_ptr<const detail::ListenerBase> listener) {
  const int i = index(signal);
  auto next = std::make_shared<List>();
  if (slots_[i]) {
    next->reserve(slots_[i]->size() + 1);
    // Entries whose receiver is gone are dropped here, so forgotten subscriptions do not
    // pile up across scene loads.
    for (const Entry& e : *slots_[i])
      if (e.listener->alive()) next->push_back(e);
  }
  // Checked after the dead entries are dropped, so a slot whose receivers are all gone accepts
  // another kind. The throw comes before slots_ is assigned, which leaves the old list in place.
  if (!next->empty() && *next->front().kind != kind)
    kindMismatch("Subscribe", i, *next->front().kind, kind);
  next->push_back({&kind, std::move(listener)});
  slots_[i] = std::move(next);
}

void MessageManager::unsubscribe(Event signal, const std::type_info& kind,
                                 const detail::ListenerBase& probe) {
  const int i = index(signal);
  if (!slots_[i]) return;
  auto next = std::make_shared<List>();
  for (const Entry& e : *slots_[i]) {
    const bool match = *e.kind == kind && e.listener->equals(probe);
    if (!match && e.listener->alive()) next->push_back(e);
  }
  if (next->size() == slots_[i]->size()) return;
  // An emptied slot goes back to null, so the next subscriber may bring a different kind.
  slots_[i] = next->empty() ? nullptr : std::move(next);
}

std::shared_ptr<const MessageManager::List> MessageManager::snapshot(
    Event signal, const std::type_info& kind) const {
  const int i = index(signal);
  std::shared_ptr<const List> list = slots_[i];
  if (!list || list->empty()) return nullptr;
  // Entries with destroyed receivers still count here, until a subscribe or unsubscribe prunes
  // them.
  if (*list->front().kind != kind) kindMismatch("Publish", i, *list->front().kind, kind);
  return list;
}

void MessageManager::Dispose() {
  for (auto& slot : slots_) slot.reset();
}

}  // namespace douse
