#pragma once
// What the house ads (the banner and the interstitial of builds without an ad network)
// advertise: not the game the player is already in, but something inside it. In turn, of
// what there is now: the daily reward when it is due, a character not yet owned, and the
// next world not yet open. The ad keeps its own behaviour (its close delay, its strip); this
// only fills its title, tagline and picture, each time the ad shows (a banner shown again on
// the next screen takes the next turn), and again as soon as what it shows is gone (the reward
// claimed, the character bought, the world opened).

#include <memory>
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"
#include "ui/localization_text.h"

namespace douse {

class HousePromo : public eng::Component {
 public:
  enum class Kind { Daily, Skin, World };
  struct Offer {
    Kind kind;
    std::string title;    // a localization key
    std::string tagline;  // a localization key
    std::string art;      // a sprite path, unless `picture` is set
    std::shared_ptr<const eng::Sprite> picture;
  };

  eng::Ref<LocalizationText> title, tagline;
  eng::Ref<eng::Image> art;  // keeps its box; the picture keeps its shape inside it

  /// What can be advertised now, in the order the ads take turns at it (never empty).
  static std::vector<Offer> offers();
  /// The offer this ad showed.
  const Offer& shown() const { return shown_; }

  void onEnable() override;
  void update() override;
  static void reflect(eng::TypeBuilder<HousePromo>& t);

 private:
  void takeTurn();
  Offer shown_{Kind::Daily, "", "", "", nullptr};
  float sinceCheck_ = 0;
};

}  // namespace douse
