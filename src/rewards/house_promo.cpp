#include "rewards/house_promo.h"

#include <algorithm>

#include "core/engine_slot.h"
#include "core/pref_manager.h"
#include "level/level_manager.h"
#include "platform/base/log.h"
#include "platform/scene/type_builder.h"
#include "platform/time/time.h"
#include "rewards/dialog_daily_reward.h"
#include "skins/man_style_manager.h"

namespace douse {

ENG_COMPONENT(HousePromo, "HousePromo");

namespace {

// Whose turn it is: counted across every ad of the run, so that the banner and the next
// interstitial show different things.
struct Turn {
  int next = 0;
};

}  // namespace

void HousePromo::reflect(eng::TypeBuilder<HousePromo>& t) {
  t.field("title", &HousePromo::title)
      .field("tagline", &HousePromo::tagline)
      .field("art", &HousePromo::art);
}

std::vector<HousePromo::Offer> HousePromo::offers() {
  std::vector<Offer> out;
  const Offer daily{Kind::Daily, "dlg_daily_reward_title", "promo_daily", "Dialogs/Art/WinBox",
                    nullptr};
  if (DialogDailyReward::isShouldShow()) out.push_back(daily);
  // The first character on sale for coins that he does not have yet.
  ManStyleManager& styles = ManStyleManager::instance();
  std::vector<std::string> owned = PrefManager::getUnlockedMan();
  for (const ManConfig& m : styles.getMansByType(ManConfig::TYPE_COIN)) {
    if (std::find(owned.begin(), owned.end(), m.manID) != owned.end()) continue;
    try {
      auto sprite = styles.getSkinSprite(ManStyleManager::MAN_SHORTCUT, m.manID);
      if (sprite) out.push_back({Kind::Skin, "dlg_man_unlock_title", "promo_skin", "", sprite});
    } catch (const ManStyleManager::UnknownSkin&) {
      continue;
    }
    break;
  }
  // The first world the stars do not open yet.
  int stars = LevelManager::totalStarGeted();
  for (const LevelManager::Section& s : LevelManager::levelData())
    if (s.unlockStarCount > stars) {
      out.push_back(
          {Kind::World, s.name, "promo_world", "LevelConfig/SectionImg/" + s.name, nullptr});
      break;
    }
  if (out.empty()) out.push_back(daily);  // it comes round again tomorrow
  return out;
}

void HousePromo::onEnable() {
  takeTurn();
}

void HousePromo::update() {
  // Once a second of real time (the game may be paused under a dialog), which is cheap.
  sinceCheck_ += eng::Time::unscaledDeltaTime();
  if (sinceCheck_ < 1) return;
  sinceCheck_ = 0;
  for (const Offer& o : offers())
    if (o.kind == shown_.kind && o.title == shown_.title) return;
  takeTurn();
}

void HousePromo::takeTurn() {
  std::vector<Offer> all = offers();
  Turn& turn = engineSlot<HousePromo, Turn>();
  shown_ = all[static_cast<size_t>(turn.next++) % all.size()];
  if (LocalizationText* t = title.get()) {
    t->key = shown_.title;
    t->setLocalizeText();
  }
  if (LocalizationText* t = tagline.get()) {
    t->key = shown_.tagline;
    t->setLocalizeText();
  }
  if (eng::Image* img = art.get()) {
    img->sprite = shown_.picture ? eng::SpriteRef(shown_.picture) : eng::SpriteRef(shown_.art);
    img->preserveAspect = true;
  }
}

}  // namespace douse
