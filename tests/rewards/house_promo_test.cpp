// The house ads advertise what is inside the game, taking turns at what there is now.

#include "rewards/house_promo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/pref_manager.h"
#include "platform/ui/text.h"
#include "rewards/rewards_fixture.h"

namespace douse {
namespace {

class HousePromoTest : public rewards_testing::RewardsTest {
 protected:
  HousePromoTest() {
    std::filesystem::copy(std::filesystem::path(DOUSE_SOURCE_ASSETS) / "Ads", assets.dir() / "Ads",
                          std::filesystem::copy_options::recursive);
  }
  static std::vector<std::string> kinds() {
    std::vector<std::string> out;
    for (const HousePromo::Offer& o : HousePromo::offers())
      out.push_back(o.kind == HousePromo::Kind::Daily  ? "daily"
                    : o.kind == HousePromo::Kind::Skin ? "skin"
                                                       : "world " + o.title);
    return out;
  }
};

TEST_F(HousePromoTest, OffersWhatThereIsNowAndTheDailyRewardWhenNothingElseIs) {
  using V = std::vector<std::string>;
  EXPECT_EQ(kinds(), (V{"daily", "skin", "world seesaw"})) << "a new player";
  PrefManager::setLastDailyRewardClaim();
  EXPECT_EQ(kinds(), (V{"skin", "world seesaw"})) << "claimed today";
  for (const ManConfig& m : ManStyleManager::instance().getMansByType(ManConfig::TYPE_COIN))
    PrefManager::unlockMan(m.manID);
  EXPECT_EQ(kinds(), (V{"world seesaw"})) << "every character for coins owned";
}

// Each ad shown takes the next offer: its title, tagline and picture say what it is.
TEST_F(HousePromoTest, SuccessiveAdsTakeTurnsAndShowTheOffersPicture) {
  const char* titles[] = {"Daily reward", "New character", "Seesaws", "Daily reward"};
  for (const char* want : titles) {
    eng::GameObject* ad = eng::instantiate(eng::TemplateRef{"Ads/Interstitial"});
    ASSERT_NE(ad, nullptr);
    frames(2);
    auto* promo = ad->getComponent<HousePromo>();
    ASSERT_NE(promo, nullptr);
    EXPECT_EQ(promo->title->gameObject()->getComponent<eng::Text>()->text, want);
    EXPECT_NE(promo->tagline->gameObject()->getComponent<eng::Text>()->text,
              "Tap. Splash. Save him!");
    const eng::Sprite* art = promo->art->sprite.get();
    ASSERT_NE(art, nullptr) << want << ": the picture loads";
    EXPECT_NE(promo->art->sprite.path(), "Ads/drop") << want;
    eng::GameObject::destroy(ad);
    frames(1);
  }
}

// A banner kept across screens and shown again takes the next turn at what there is then: a
// daily reward claimed meanwhile is no longer offered.
TEST_F(HousePromoTest, ABannerShownAgainTakesTheNextTurnAtWhatThereIsThen) {
  eng::GameObject* banner = eng::instantiate(eng::TemplateRef{"Ads/Banner"});
  ASSERT_NE(banner, nullptr);
  frames(2);
  auto* promo = banner->getComponent<HousePromo>();
  EXPECT_EQ(promo->shown().kind, HousePromo::Kind::Daily);
  PrefManager::setLastDailyRewardClaim();
  std::vector<HousePromo::Kind> seen;
  for (int i = 0; i < 3; ++i) {
    banner->setActive(false);
    frames(1);
    banner->setActive(true);
    frames(1);
    seen.push_back(promo->shown().kind);
  }
  using K = HousePromo::Kind;
  EXPECT_EQ(seen, (std::vector<K>{K::World, K::Skin, K::World}));
  // Showing a character, which is then bought: within a second it shows something else.
  banner->setActive(false);
  frames(1);
  banner->setActive(true);
  frames(1);
  ASSERT_EQ(promo->shown().kind, K::Skin);
  for (const ManConfig& m : ManStyleManager::instance().getMansByType(ManConfig::TYPE_COIN))
    PrefManager::unlockMan(m.manID);
  seconds(1.1);
  EXPECT_EQ(promo->shown().kind, K::World);
}

}  // namespace
}  // namespace douse
