#pragma once
// The skin catalogue: which skins exist, how each is unlocked, the order the character
// dialog lists them in, which one the man wears, and where each skin's pictures live.
// One per engine, made on first use. Main thread only.
//
//   auto& styles = ManStyleManager::instance();
//   styles.changeManStyle("4");                       // stores "manStyle", publishes MAN_CHANGE
//   auto sprite = styles.getSkinSprite("head", styles.manID);   // Man/man4/head
//   if (styles.isHaveManPromote()) { ... offer styles.getPromoteMan()->manID ... }

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "skins/man_config.h"

namespace douse {

class ManStyleManager {
 public:
  static constexpr const char* MAN_SHORTCUT = "shortcut";  // the thumbnail's part key
  static constexpr const char* manPrefix = "Man/man";
  static constexpr int32_t timePromote = 259200;  // 72 hours, in seconds
  static constexpr int kStyleSlots = 40;          // ids "0" to "39" have a folder prefix

  /// An id with no folder prefix (outside "0" to "39") given to getSkinSprite.
  class UnknownSkin : public std::out_of_range {
   public:
    using std::out_of_range::out_of_range;
  };

  /// The current engine's catalogue, made (and "manStyle" read) on first use.
  static ManStyleManager& instance();

  /// Id of the skin in use; kept in step with "manStyle".
  std::string manID;
  /// Skin id -> resource folder prefix ("3" -> "Man/man3/").
  std::map<std::string, std::string> styles;
  /// Full resource path -> loaded sprite; a miss is cached as null.
  std::map<std::string, std::shared_ptr<const eng::Sprite>> skinCache;
  std::vector<ManConfig> typeConfig;
  std::vector<std::string> order;

  /// Makes `manID` the skin in use: stores it, then publishes MAN_CHANGE. Callers pass
  /// only unlocked skins; the id is not checked against the unlocked list.
  void changeManStyle(const std::string& manID);
  /// The picture of part `key` in skin `ID` ("Man/man" + ID + "/" + key), loaded once and
  /// then served from the cache; null when the skin has no such picture. Throws UnknownSkin
  /// for an id outside "0" to "39".
  std::shared_ptr<const eng::Sprite> getSkinSprite(const std::string& key, const std::string& ID);
  /// A new list of the records of one unlock type, in catalogue order.
  std::vector<ManConfig> getMansByType(int type) const;
  /// The first promoted record (skin "6"); nothing for a catalogue without one.
  std::optional<ManConfig> getPromoteMan() const;
  /// A new copy of the display order; the caller may reorder it.
  std::vector<std::string> getManOrder() const;
  /// A new map from skin id to record over the whole catalogue.
  std::map<std::string, ManConfig> getManConfig() const;
  /// Whether the promoted skin is on offer now: not yet unlocked and at most 72 hours since
  /// the offer's stamp ("ManPromoteBeginTime"). Throws std::logic_error for a catalogue
  /// without a promoted skin.
  bool isHaveManPromote() const;

 private:
  ManStyleManager();
};

}  // namespace douse
