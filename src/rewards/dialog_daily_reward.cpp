/*
 * Draws the cycle of reward days and pays the one at the stored claim position. On start the
 * dialog fills in the skin ids, then makes one DailyRewardItem per day from the template of its
 * kind, and each item draws itself by comparing its index with that position. A button press and a
 * finished video both end in onClaim, where claimed_ lets one of them pay. After the grant the
 * dialog gives way to the wheel or the skin dialog, or closes after a short delay.
 */
#include "rewards/dialog_daily_reward.h"

#include <charconv>

#include "core/economy.h"
#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "core/time_util.h"
#include "dialogs/coin_flight.h"
#include "dialogs/pop_in.h"
#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/type_builder.h"
#include "platform/ui/rect_transform.h"
#include "skins/dialog_man_unlock.h"
#include "skins/man_style_manager.h"
#include "ui/dialog_controller.h"
#include "ui/localization_manager.h"
#include "ui/text_extension.h"

namespace douse {

ENG_COMPONENT(DialogDailyReward, "DialogDailyReward");
ENG_COMPONENT(DailyRewardItem, "DailyRewardItem");

namespace {

// The whole string has to be the number: "100" gives 100, while "100x" stops before the end and an
// amount too large for int sets ec, and both throw. from_chars takes no leading space or plus
// sign. The position counts from 0 and the message from 1.
int amountOf(const std::string& value, int position) {
  int out = 0;
  const char* end = value.data() + value.size();
  auto [p, ec] = std::from_chars(value.data(), end, out);
  if (ec != std::errc() || p != end || value.empty())
    throw eng::DataError("daily reward: day " + std::to_string(position + 1) + " pays \"" + value +
                         "\", which is not a whole number");
  return out;
}

}  // namespace

void DialogDailyReward::reflect(eng::TypeBuilder<DialogDailyReward>& t) {
  t.inherit<Dialog>();
  t.field("btn1", &DialogDailyReward::btn1)
      .field("btn2", &DialogDailyReward::btn2)
      .field("claim1", &DialogDailyReward::claim1)
      .field("claim2", &DialogDailyReward::claim2)
      .field("video", &DialogDailyReward::video)
      .field("group", &DialogDailyReward::group)
      .field("templates", &DialogDailyReward::templates)
      .field("types", &DialogDailyReward::types)
      .field("values", &DialogDailyReward::values);
  t.method("onClaim", &DialogDailyReward::onClaim);
}

bool DialogDailyReward::isShouldShow() {
  // Both times are in hours, so a claim at hour 100.0 makes the next one due from exactly 124.0.
  return TimeUtil::GetCurrentTimeInHours() - PrefManager::getLastDailyRewardClaim() >= 24.0;
}

void DialogDailyReward::awake() {
  Dialog::awake();
  MessageManager::instance().Subscribe(MessageManager::Event::ADS_DAILY_REWARD,
                                       funsig<>(this, &DialogDailyReward::onRewardVideoComplete));
}

void DialogDailyReward::onDestroy() {
  // Names the same event, object and method as awake(), so the subscription does not outlive the
  // dialog.
  MessageManager::instance().Unsubscribe(MessageManager::Event::ADS_DAILY_REWARD,
                                         funsig<>(this, &DialogDailyReward::onRewardVideoComplete));
}

void DialogDailyReward::start() {
  Dialog::start();
  init();
}

void DialogDailyReward::init() {
  // Daily skins go to the skin days in catalogue order: the first MAN day gets mans[0], the next
  // mans[1]. This has to come before the items are made, since each takes a copy of its value, and
  // before a claim, which pays values[c] as the skin id.
  std::vector<ManConfig> mans = ManStyleManager::instance().getMansByType(ManConfig::TYPE_DAILY);
  size_t next = 0;
  for (size_t j = 0; j < types.size() && j < values.size(); ++j) {
    if (types[j] != MAN) continue;
    if (next < mans.size()) {
      values[j] = mans[next++].manID;
    } else {
      eng::Log::error("daily reward: day ", j + 1, " gives a skin, but the catalogue has no ",
                      "daily skin left for it");
    }
  }
  int c = PrefManager::getDailyRewardClaimCount();
  // The stored position is checked before it indexes types. Skin and lottery days have nothing to
  // triple, so the pair of claim buttons gives way to the single one; on other days the buttons
  // stay as the scene has them.
  if (c >= 0 && c < static_cast<int>(types.size()) && (types[c] == MAN || types[c] == LOTTERY)) {
    if (eng::GameObject* b = btn1.get()) b->setActive(false);
    if (eng::GameObject* b = btn2.get()) b->setActive(true);
  }
  eng::GameObject* parent = group.get();
  for (int j = 0; j < static_cast<int>(types.size()); ++j) {
    int kind = types[j];
    // The kind is used as an index into templates. A day without a template is left out and the
    // rest keep their own index, so the numbering does not shift.
    if (kind < 0 || kind >= static_cast<int>(templates.size())) {
      eng::Log::error("daily reward: no day template for reward kind ", kind, " (day ", j + 1, ")");
      continue;
    }
    eng::Placement where;
    where.parent = parent;
    std::string value = j < static_cast<int>(values.size()) ? values[j] : std::string();
    // The item reads index and value in its start(), so they are written through the callback on
    // the fresh copy. The callback holds value by reference and must therefore run within this
    // turn of the loop.
    eng::GameObject* o = eng::SceneBuilder::instantiate(
        templates[kind], where, nullptr, [j, &value](eng::GameObject* copy) {
          if (auto* item = copy->getComponent<DailyRewardItem>()) {
            item->index = j;
            item->value = value;
          }
        });
    if (o && !o->getComponent<DailyRewardItem>())
      eng::Log::error("daily reward: the template of reward kind ", kind,
                      " has no DailyRewardItem on its root");
  }
}

void DialogDailyReward::onClaim() {
  // A copy pays once, however its claim comes (a button, a video finishing late), and
  // nothing once it is closing.
  if (claimed_ || isClosing()) return;
  // Set before anything is paid, so a second claim arriving from here on returns at the check
  // above. The buttons go dead too, because the dialog can stay on screen for a while after
  // paying.
  claimed_ = true;
  for (eng::Button* b : {claim1.get(), claim2.get(), video.get()})
    if (b) b->interactable = false;

  int c = PrefManager::getDailyRewardClaimCount();
  // A position outside the table pays the first day: with 16 days a stored 16 becomes 0, and the
  // counter is then written as 1.
  if (c < 0 || c >= static_cast<int>(types.size()) || c >= static_cast<int>(values.size())) {
    eng::Log::error("daily reward: position ", c, " is outside the table of ", types.size(),
                    " days; starting the cycle again");
    c = 0;
  }
  int t = types[c];
  // The day's prize and the claim's counter and time: one transaction.
  Reward reward;
  // Holds copies of the position and kind and no pointer to the dialog, so it does not depend on
  // the dialog still existing when it runs.
  reward.records = [c, t] {
    PrefManager::setDailyRewardClaimCount(c + 1);
    PrefManager::setLastDailyRewardClaim();
    // The day's wheel spin is owed until it pays: a game closed before then offers it again.
    if (t == LOTTERY) PrefManager::setDailySpinOwed(true);
  };
  if (t == MAN) reward.skins.push_back(values[c]);
  if (t == COIN_ADD || t == HINT_ADD) {
    // A day worth "400" pays 400, or 1200 after the video. The amount is widened to 64 bits before
    // the multiplication, so tripling cannot overflow int.
    int a = amountOf(values[c], c);
    reward.coins = doubled ? int64_t{a} * 3 : a;
  }
  // The grant comes before the tick, the flying coins and the change of dialog, so the payment
  // waits for no animation.
  Economy::grant(reward, "dailyReward");
  if (eng::GameObject* days = group.get())
    for (DailyRewardItem* item : days->getComponentsInChildren<DailyRewardItem>())
      if (item->index == c) {
        item->markClaimed();
        if (t == COIN_ADD)
          flyCoins(gameObject(), eng::RectTransform::on(item->gameObject()).worldCenter(),
                   coinDisplayPoint());
      }
  DialogController* controller = DialogController::instance.get();
  // The last argument tells the wheel where it was opened from. DialogLottery compares it with the
  // same literal to give a free spin and to clear the owed one, so the spelling must match in both
  // places.
  if (t == LOTTERY) {
    if (controller)
      controller->ShowDialog(DialogType::lottery, DialogShow::REPLACE_CURRENT, "dialyReward");
  } else if (t == MAN) {
    // The skin id is handed over through this shared slot, so it is set before the dialog is
    // shown.
    DialogManUnlock::unlockManID() = values[c];
    if (controller) controller->ShowDialog(DialogType::manUnlock, DialogShow::REPLACE_CURRENT, "");
  } else {
    invoke(
        kCloseDelay, [this] { Close(); }, eng::TimeMode::Real);
  }
}

// Checks the same guard as onClaim so that a late video does not set doubled on a claim already
// made. The flag has to be set first, as onClaim reads it to work out the coins.
void DialogDailyReward::onRewardVideoComplete() {
  if (claimed_ || isClosing()) return;
  doubled = true;
  onClaim();
}

void DailyRewardItem::reflect(eng::TypeBuilder<DailyRewardItem>& t) {
  t.field("imgs", &DailyRewardItem::imgs)
      .field("txts", &DailyRewardItem::txts)
      .field("bg", &DailyRewardItem::bg)
      .field("hasClaimed", &DailyRewardItem::hasClaimed)
      .field("canClaim", &DailyRewardItem::canClaim)
      .field("futureClaim", &DailyRewardItem::futureClaim)
      .field("index", &DailyRewardItem::index)
      .field("day", &DailyRewardItem::day)
      .field("valueObj", &DailyRewardItem::valueObj)
      .field("tick", &DailyRewardItem::tick)
      .field("value", &DailyRewardItem::value);
}

void DailyRewardItem::start() {
  init();
}

void DailyRewardItem::init() {
  if (eng::Text* d = day.get())
    TextExtension::SetLocalizedText(
        d, LocalizationManager::Instance().getLocalizeStringFormat("Day", index + 1));
  int c = PrefManager::getDailyRewardClaimCount();
  eng::Image* b = bg.get();
  // With a stored position of 3, indexes 0 to 2 are drawn claimed, 3 claimable and 4 onwards as
  // still to come.
  if (index == c) {
    if (b) b->sprite = canClaim;
  } else if (index < c) {
    if (b) b->sprite = hasClaimed;
    changeColors();
    if (eng::GameObject* k = tick.get()) k->setActive(true);
  } else {
    if (b) b->sprite = futureClaim;
  }
  setValue();
}

// Gives the look of init()'s claimed branch without reading the stored position again; only the
// tick differs, as it is animated here.
void DailyRewardItem::markClaimed() {
  if (eng::Image* b = bg.get()) b->sprite = hasClaimed;
  changeColors();
  popIn(tick.get());
}

// Alpha is assigned, not multiplied, so a second call leaves it at 0.3 and the colours themselves
// are kept.
void DailyRewardItem::changeColors() {
  for (const auto& i : imgs)
    if (eng::Image* img = i.get()) img->color.a = kClaimedAlpha;
  for (const auto& t : txts)
    if (eng::Text* txt = t.get()) txt->color.a = kClaimedAlpha;
}

void DailyRewardItem::setValue() {
  eng::GameObject* o = valueObj.get();
  if (!o) return;
  // The component found on the object decides how value is read: an Image takes it as a skin id
  // and looks up the thumbnail, a Text shows it as it is. An object with both is treated as an
  // image.
  if (auto* img = o->getComponent<eng::Image>()) {
    img->sprite = eng::SpriteRef(
        ManStyleManager::instance().getSkinSprite(ManStyleManager::MAN_SHORTCUT, value));
  } else if (auto* txt = o->getComponent<eng::Text>()) {
    txt->text = value;
  }
}

}  // namespace douse
