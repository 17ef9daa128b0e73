#include "skins/man_style_manager.h"

#include <cstdint>

#include "core/engine_slot.h"
#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "core/time_util.h"

namespace douse {
namespace {

// One catalogue per engine, so that its cached pictures never outlive the engine's.
std::unique_ptr<ManStyleManager>& slot() {
  return engineSlot<ManStyleManager, std::unique_ptr<ManStyleManager>>();
}

}  // namespace

ManStyleManager& ManStyleManager::instance() {
  auto& s = slot();
  if (!s) s.reset(new ManStyleManager());
  return *s;
}

ManStyleManager::ManStyleManager() {
  for (int i = 0; i < kStyleSlots; ++i) {
    const std::string id = std::to_string(i);
    // The trailing slash lets getSkinSprite append the part key directly.
    styles[id] = manPrefix + id + "/";
  }
  manID = PrefManager::getManStyle();
  typeConfig = {
      ManConfig("0", ManConfig::TYPE_COIN, 0),       ManConfig("1", ManConfig::TYPE_COIN, 2000),
      ManConfig("2", ManConfig::TYPE_COIN, 4000),    ManConfig("3", ManConfig::TYPE_LEVEL, 10),
      ManConfig("4", ManConfig::TYPE_COIN, 7000),    ManConfig("5", ManConfig::TYPE_VIDEO, 2),
      ManConfig("6", ManConfig::TYPE_PROMOTE, 8000), ManConfig("7", ManConfig::TYPE_LEVEL, 40),
      ManConfig("8", ManConfig::TYPE_COIN, 9000),
  };
  order = {"0", "1", "2", "3", "4", "5", "6", "7", "8"};
}

void ManStyleManager::changeManStyle(const std::string& id) {
  PrefManager::setManStyle(id);
  manID = id;
  // Published last because a listener such as ManSkin::onManChange reads manID from here;
  // announced earlier, it would draw the old skin again.
  MessageManager::instance().Publish(MessageManager::Event::MAN_CHANGE);
}

std::shared_ptr<const eng::Sprite> ManStyleManager::getSkinSprite(const std::string& key,
                                                                  const std::string& ID) {
  // Looked up with find, since [] would add an empty folder prefix for an unknown id.
  auto style = styles.find(ID);
  if (style == styles.end()) throw UnknownSkin("no skin \"" + ID + "\" (ids are \"0\" to \"39\")");
  const std::string path = style->second + key;
  auto hit = skinCache.find(path);
  if (hit != skinCache.end()) return hit->second;
  // A miss is cached too, so a skin without some picture is looked up (and logged) once.
  auto sprite = eng::Sprite::load(path);
  skinCache.emplace(path, sprite);
  return sprite;
}

std::vector<ManConfig> ManStyleManager::getMansByType(int type) const {
  std::vector<ManConfig> out;
  for (const ManConfig& c : typeConfig)
    if (c.unlockType == type) out.push_back(c);
  return out;
}

std::optional<ManConfig> ManStyleManager::getPromoteMan() const {
  for (const ManConfig& c : typeConfig)
    if (c.unlockType == ManConfig::TYPE_PROMOTE) return c;
  return std::nullopt;
}

std::vector<std::string> ManStyleManager::getManOrder() const {
  return order;
}

std::map<std::string, ManConfig> ManStyleManager::getManConfig() const {
  std::map<std::string, ManConfig> out;
  // emplace keeps the first record should two share an id.
  for (const ManConfig& c : typeConfig) out.emplace(c.manID, c);
  return out;
}

bool ManStyleManager::isHaveManPromote() const {
  std::optional<ManConfig> promote = getPromoteMan();
  if (!promote) throw std::logic_error("the skin catalogue has no promoted skin");
  for (const std::string& id : PrefManager::getUnlockedMan())
    if (id == promote->manID) return false;
  const int32_t begin = PrefManager::getManPromoteBeginTime();
  if (begin == 0) return false;  // the offer has not started (no home visit yet)
  // In 64 bits: a damaged stamp must not overflow into "on offer".
  const int64_t elapsed = int64_t{TimeUtil::GetCurrentTime()} - begin;
  return elapsed < timePromote;  // with no time left it is over, not "00:00:00"
}

}  // namespace douse
