/*
 * Turns a tap on a listed skin into wearing it or trying to unlock it, with ownership kept in
 * PrefManager and changed through Economy. onClick is the shared path: a locked item passes
 * canClickUnlock, then unlock, and gets its unlocked mark when unlock succeeds; the item kinds
 * differ in those two answers. The marks are a copy of the store, refreshed at start and on
 * MAN_CHANGE. Unlocks store the skin first, then announce it, then publish, because listeners look
 * up ownership when the event reaches them. manID and unlockValue must be written before start
 * runs.
 */
#include "skins/charactor_item.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ads/ads_manager.h"
#include "core/economy.h"
#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "core/time_util.h"
#include "hints/hint_helper.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/ui/button.h"
#include "skins/dialog_man_unlock.h"
#include "skins/man_style_manager.h"
#include "ui/dialog_controller.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(CharactorItemBase, "CharactorItemBase");
ENG_COMPONENT(CharactorItemCoin, "CharactorItemCoin");
ENG_COMPONENT(CharactorItemDaily, "CharactorItemDaily");
ENG_COMPONENT(CharactorItemLottery, "CharactorItemLottery");
ENG_COMPONENT(CharactorItemLevel, "CharactorItemLevel");
ENG_COMPONENT(CharactorItemVideo, "CharactorItemVideo");
ENG_COMPONENT(CharactorItemPromoteTop, "CharactorItemPromoteTop");

namespace {

using Event = MessageManager::Event;

// Reads the store afresh at each call, so a skin granted a moment ago by another item or panel
// already counts.
bool isUnlocked(const std::string& id) {
  const auto ids = PrefManager::getUnlockedMan();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void setActive(const eng::Ref<eng::GameObject>& o, bool on) {
  if (eng::GameObject* g = o.get()) g->setActive(on);
}

// The fill is n divided by the goal: 3 of 5 gives 0.6. A goal of 0 or less gives a full bar
// instead of a division by zero.
void setFill(const eng::Ref<eng::Image>& img, int n, int of) {
  if (eng::Image* i = img.get()) i->setFillAmount(of > 0 ? static_cast<float>(n) / of : 1.f);
}

void setCount(const eng::Ref<eng::Text>& txt, int n, int of) {
  if (eng::Text* t = txt.get()) t->text = std::to_string(n) + "/" + std::to_string(of);
}

// The unlock of `id`, with the promoted offer's flag when `id` is the promoted skin.
Reward unlockOf(const std::string& id, bool promoted) {
  Reward r = Reward::ofSkin(id);
  if (promoted) r.records = [] { PrefManager::setPromoteManUnlocked(); };
  return r;
}

}  // namespace

// CharactorItemBase -----------------------------------------------------------------------

void CharactorItemBase::reflect(eng::TypeBuilder<CharactorItemBase>& t) {
  t.field("manImg", &CharactorItemBase::manImg)
      .field("manID", &CharactorItemBase::manID)
      .field("unlockValue", &CharactorItemBase::unlockValue)
      .field("lockedObj", &CharactorItemBase::lockedObj)
      .field("unlockedObj", &CharactorItemBase::unlockedObj)
      .field("inUseObj", &CharactorItemBase::inUseObj)
      .field("normal", &CharactorItemBase::normal)
      .field("unlocked", &CharactorItemBase::unlocked)
      .field("inUse", &CharactorItemBase::inUse);
  t.method("onClick", &CharactorItemBase::onClick);
}

// Callers store the skin before calling this, so without a controller the player still owns it and
// just sees no dialog. The id travels through a static of DialogManUnlock, which is why it is
// written before ShowDialog.
void CharactorItemBase::announceUnlock(const std::string& id) {
  DialogManUnlock::unlockManID() = id;
  DialogController* controller = DialogController::instance.get();
  if (!controller) {
    eng::Log::error("skin \"", id, "\" unlocked, but there is no dialog controller to show it");
    return;
  }
  controller->ShowDialog(DialogType::manUnlock, DialogShow::OVER_CURRENT, "");
}

std::string CharactorItemBase::promotedId() {
  auto promoted = ManStyleManager::instance().getPromoteMan();
  return promoted ? promoted->manID : std::string();
}

// The subscription lasts from awake to onDestroy, so the marks also follow changes made while the
// item is hidden. The Unsubscribe must name the same event and method as this one.
void CharactorItemBase::awake() {
  bg = gameObject()->getComponent<eng::Image>();
  MessageManager::instance().Subscribe(Event::MAN_CHANGE,
                                       funsig<>(this, &CharactorItemBase::onManSelected));
}

void CharactorItemBase::onDestroy() {
  MessageManager::instance().Unsubscribe(Event::MAN_CHANGE,
                                         funsig<>(this, &CharactorItemBase::onManSelected));
}

// Needs manID, which the dialog writes after it instantiates the item. Subclasses that override
// start call this one first, then fill in their price or progress.
void CharactorItemBase::start() {
  if (eng::Image* img = manImg.get())
    img->sprite = ManStyleManager::instance().getSkinSprite(ManStyleManager::MAN_SHORTCUT, manID);
  onManSelected();
  if (auto* button = gameObject()->getComponent<eng::Button>()) {
    // The listener holds a Ref instead of a raw pointer: a click that comes after the item is
    // destroyed finds null and does nothing.
    eng::Ref<CharactorItemBase> self(this);
    button->addListener([self] {
      if (CharactorItemBase* item = self.get()) item->onClick();
    });
  }
}

// Exactly one of the three marks ends up on. Being in use also requires being owned, so a worn
// style whose id is missing from the unlocked list shows as locked.
void CharactorItemBase::onManSelected() {
  const bool owned = isUnlocked(manID);
  const bool used = owned && PrefManager::getManStyle() == manID;
  setActive(lockedObj, !owned);
  setActive(unlockedObj, owned && !used);
  setActive(inUseObj, used);
  if (eng::Image* b = bg.get()) b->sprite = !owned ? normal : used ? inUse : unlocked;
}

// Reads the mark and not the store, so it can lag behind; onClick compares the two before it acts.
// An item with no locked mark counts as unlocked.
bool CharactorItemBase::isLocked() const {
  eng::GameObject* mark = lockedObj.get();
  return mark && mark->activeSelf();
}

// Sets the marks directly, without asking the store: a skin just unlocked is owned but not yet
// worn.
void CharactorItemBase::showUnlocked() {
  setActive(lockedObj, false);
  setActive(unlockedObj, true);
  setActive(inUseObj, false);
  if (eng::Image* b = bg.get()) b->sprite = unlocked;
}

void CharactorItemBase::onClick() {
  SoundManager& sound = SoundManager::Instance();
  // A mark left locked after the skin was granted elsewhere (the promoted panel's video)
  // must not sell the skin a second time: the store decides, and the marks catch up.
  if (isLocked() && isUnlocked(manID)) onManSelected();
  // Also reached when the marks have just caught up, so that same tap puts the skin on.
  if (!isLocked()) {
    sound.playSound(SoundManager::Sound::button);
    ManStyleManager::instance().changeManStyle(manID);
    return;
  }
  if (HintHelper::openEdit()) {
    // Recording hints: every skin is free, so the recorder can dress the man as needed.
    sound.playSound(SoundManager::Sound::button);
    Economy::grant(Reward::ofSkin(manID), "hintEdit");
    announceUnlock(manID);
  } else {
    // Asked before the sound, so a tap that the item's kind refuses outright stays silent. A false
    // from unlock leaves the locked mark as it is.
    if (!canClickUnlock()) return;
    sound.playSound(SoundManager::Sound::button);
    if (!unlock()) return;
  }
  showUnlocked();
}

// Kinds -----------------------------------------------------------------------------------

void CharactorItemCoin::reflect(eng::TypeBuilder<CharactorItemCoin>& t) {
  t.inherit<CharactorItemBase>();
  t.field("priceTxt", &CharactorItemCoin::priceTxt);
}

void CharactorItemCoin::start() {
  CharactorItemBase::start();
  if (eng::Text* t = priceTxt.get()) t->text = std::to_string(unlockValue);
}

bool CharactorItemCoin::unlock() {
  // With 80 coins and a price of 100 the shop opens over this dialog and nothing is spent; with
  // exactly 100 the purchase goes on.
  if (PrefManager::getCoin() < unlockValue) {
    if (DialogController* c = DialogController::instance.get())
      c->ShowDialog(DialogType::shop, DialogShow::OVER_CURRENT, "NoCoins");
    return false;
  }
  // The coins, the skin and the promoted offer's flag change together.
  const bool promoted = manID == promotedId();
  if (!Economy::buy(unlockValue, unlockOf(manID, promoted), "unlockMan")) return false;
  announceUnlock(manID);
  // Published after the skin is stored: the promoted panel grants the skin on this event unless it
  // is already owned, so here it finds it owned and stops. The character dialog hides its promoted
  // area on the same event.
  if (promoted) MessageManager::instance().Publish(Event::MAN_PROMOTE_COIN_UNLOCK);
  return true;
}

void CharactorItemDaily::reflect(eng::TypeBuilder<CharactorItemDaily>& t) {
  t.inherit<CharactorItemBase>();
}

void CharactorItemLottery::reflect(eng::TypeBuilder<CharactorItemLottery>& t) {
  t.inherit<CharactorItemBase>();
}

void CharactorItemLevel::reflect(eng::TypeBuilder<CharactorItemLevel>& t) {
  t.inherit<CharactorItemBase>();
  t.field("progressTxt", &CharactorItemLevel::progressTxt)
      .field("progressImg", &CharactorItemLevel::progressImg);
}

void CharactorItemLevel::start() {
  CharactorItemBase::start();
  // Capped at the goal: 7 passes towards 5 show as 5/5. The count is taken here once, and both
  // canClickUnlock and unlock judge by it.
  num = std::min(unlockValue, PrefManager::getLevelPassed());
  setCount(progressTxt, num, unlockValue);
  setFill(progressImg, num, unlockValue);
}

// Costs nothing, so it grants where the coin item buys. A failed grant returns false before
// anything is announced, and the item stays locked.
bool CharactorItemLevel::unlock() {
  if (num < unlockValue) return false;
  const bool promoted = manID == promotedId();
  if (!Economy::grant(unlockOf(manID, promoted), "levelGoal")) return false;
  announceUnlock(manID);
  if (promoted) MessageManager::instance().Publish(Event::MAN_PROMOTE_COIN_UNLOCK);
  return true;
}

void CharactorItemVideo::reflect(eng::TypeBuilder<CharactorItemVideo>& t) {
  t.inherit<CharactorItemBase>();
  t.field("progressTxt", &CharactorItemVideo::progressTxt)
      .field("progressImg", &CharactorItemVideo::progressImg);
}

void CharactorItemVideo::start() {
  CharactorItemBase::start();
  UpdateUI();
}

// The flag keeps each handler subscribed once, however often this runs before onDisable. The
// refresh at the end picks up videos counted while the item was not listening.
void CharactorItemVideo::onEnable() {
  if (listening_) return;
  listening_ = true;
  auto& bus = MessageManager::instance();
  bus.Subscribe(Event::ADS_CHARACTOR_ITEM_VIDEO,
                funsig<>(this, &CharactorItemVideo::UpdateAddCount));
  bus.Subscribe(Event::ADS_CHARACTOR_ITEM_VIDEO, funsig<>(this, &CharactorItemVideo::UpdateUI));
  UpdateUI();
}

void CharactorItemVideo::onDisable() {
  if (!listening_) return;
  listening_ = false;
  auto& bus = MessageManager::instance();
  bus.Unsubscribe(Event::ADS_CHARACTOR_ITEM_VIDEO,
                  funsig<>(this, &CharactorItemVideo::UpdateAddCount));
  bus.Unsubscribe(Event::ADS_CHARACTOR_ITEM_VIDEO, funsig<>(this, &CharactorItemVideo::UpdateUI));
}

// The shown count is not capped: 7 videos towards a goal of 5 read 7/5.
void CharactorItemVideo::UpdateUI() {
  num = PrefManager::getVideoWatchedCount();
  setCount(progressTxt, num, unlockValue);
  setFill(progressImg, num, unlockValue);
}

// Below the goal this starts the video and still returns true; unlock, called next, compares the
// stored count again and refuses while it is short. With 2 of 3 watched, the tap plays a video,
// and once that is counted the next tap finds 3 and unlocks.
bool CharactorItemVideo::canClickUnlock() {
  if (isUnlocked(manID)) return false;
  // Set before the ad is requested, so the mark is in place whenever the reward event arrives.
  AdCount = true;
  if (PrefManager::getVideoWatchedCount() < unlockValue)
    AdsManager::ShowRewardVideoAd(Event::ADS_CHARACTOR_ITEM_VIDEO);
  return true;
}

bool CharactorItemVideo::unlock() {
  if (PrefManager::getVideoWatchedCount() < unlockValue) return false;
  if (!Economy::grant(Reward::ofSkin(manID), "videoGoal")) return false;
  announceUnlock(manID);
  return true;
}

// Listens to the very event it publishes. AdCount is cleared before the Publish, so the nested
// call returns at once; left set, it would count again and publish without end.
void CharactorItemVideo::UpdateAddCount() {
  if (!AdCount) return;
  PrefManager::setVideoWatchedCount(Economy::saturatingAdd(PrefManager::getVideoWatchedCount(), 1));
  AdCount = false;
  MessageManager::instance().Publish(Event::ADS_CHARACTOR_ITEM_VIDEO);
}

// CharactorItemPromoteTop -----------------------------------------------------------------

void CharactorItemPromoteTop::reflect(eng::TypeBuilder<CharactorItemPromoteTop>& t) {
  t.field("shortCut", &CharactorItemPromoteTop::shortCut)
      .field("price", &CharactorItemPromoteTop::price)
      .field("timeLeft", &CharactorItemPromoteTop::timeLeft);
  t.method("onRewardVideoComplete", &CharactorItemPromoteTop::onRewardVideoComplete);
}

// Hours are not wrapped into days and may take more than two digits. 3725 gives 3725 / 3600 = 1,
// 125 / 60 = 2 and a rest of 5: "01:02:05".
std::string CharactorItemPromoteTop::formatTimeLeft(int v) {
  v = std::max(v, 0);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", v / 3600, v % 3600 / 60, v % 60);
  return buf;
}

void CharactorItemPromoteTop::start() {
  MessageManager::instance().Subscribe(
      Event::MAN_PROMOTE_COIN_UNLOCK,
      funsig<>(this, &CharactorItemPromoteTop::onRewardVideoComplete));
  subscribed_ = true;
  ManStyleManager& styles = ManStyleManager::instance();
  man = *styles.getPromoteMan();
  if (eng::Image* img = shortCut.get())
    img->sprite = styles.getSkinSprite(ManStyleManager::MAN_SHORTCUT, man.manID);
  if (eng::Text* t = price.get()) t->text = std::to_string(man.unlockValue);
  // End of the offer minus now, in seconds: begun at 1000, lasting 3600 and opened at 1600, it has
  // 3000 left, shown as 00:50:00. An offer already over gives a negative number.
  timeLeftValue = PrefManager::getManPromoteBeginTime() - TimeUtil::GetCurrentTime() +
                  ManStyleManager::timePromote;
  startRoutine(countDown());
}

// An object destroyed before its start ran has not subscribed and has nothing to undo.
void CharactorItemPromoteTop::onDestroy() {
  if (!subscribed_) return;
  MessageManager::instance().Unsubscribe(
      Event::MAN_PROMOTE_COIN_UNLOCK,
      funsig<>(this, &CharactorItemPromoteTop::onRewardVideoComplete));
}

// Counts down from the value start computed, without reading the clock again. From 1 it shows
// 00:00:01, hides the row a second later at 0, and ends at -1. A negative start value hides the
// row and skips the loop.
eng::Routine CharactorItemPromoteTop::countDown() {
  setTimeLeftValue();
  while (timeLeftValue >= 0) {
    co_await eng::waitRealSeconds(1);
    --timeLeftValue;
    if (timeLeftValue < 0) break;
    setTimeLeftValue();
  }
}

void CharactorItemPromoteTop::setTimeLeftValue() {
  eng::Text* t = timeLeft.get();
  if (!t) return;
  // An offer with no time left shows no "00:00:00": its time row goes.
  eng::GameObject* row = t->gameObject()->parent() ? t->gameObject()->parent() : t->gameObject();
  row->setActive(timeLeftValue > 0);
  if (timeLeftValue > 0) t->text = formatTimeLeft(timeLeftValue);
}

void CharactorItemPromoteTop::onRewardVideoComplete() {
  // The same event follows a coin purchase (already stored and announced), and reaches
  // every panel that is open: the skin is granted and shown once.
  if (isUnlocked(man.manID)) return;
  // The promoted flag travels in the reward's records, as in unlockOf, so it goes with the grant
  // instead of being a separate write.
  Economy::grant(
      Reward::ofSkin(man.manID).withRecords([] { PrefManager::setPromoteManUnlocked(); }),
      "promotedVideo");
  CharactorItemBase::announceUnlock(man.manID);
  // The character list (if open) shows the skin as owned at once.
  MessageManager::instance().Publish(Event::MAN_CHANGE);
}

}  // namespace douse
