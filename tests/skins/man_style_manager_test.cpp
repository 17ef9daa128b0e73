// The skin catalogue: its records and order, the skin in use, the sprite lookup with its
// cache, and the 72-hour window of the promoted skin.

#include "skins/man_style_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "core/message_manager.h"
#include "core/pref_manager.h"
#include "core/time_util.h"
#include "level/game_fixture.h"

namespace douse {
namespace {

// Compares the skin catalogue, the skin in use, the sprite lookup and the promotion window of
// ManStyleManager with fixed expectations. The manager belongs to the running engine: building a
// second eng::Engine gives a fresh manager while the stored preferences remain, which is how the
// tests play a restart. The promotion test pins TimeUtil's clock through pinSeconds(), and the
// lookup tests write pictures into the scratch assets folder. Since the manager remembers what it
// has read, the order of storing, first use and restart matters throughout.
constexpr char kSvg[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";

class ManStyleManagerTest : public game_testing::GameTest {
 protected:
  // The test clock holds a pointer to this fixture, so it has to be removed before now_ goes away.
  ~ManStyleManagerTest() override { TimeUtil::setClockForTesting(nullptr); }
  // TimeUtil's clock counts milliseconds, so 1700000000 s is kept as 1700000000000. The clock
  // reads now_ at each call and follows later pins.
  void pinSeconds(int64_t unixSeconds) {
    now_ = unixSeconds * 1000;
    TimeUtil::setClockForTesting([this] { return now_; });
  }
  static std::vector<std::string> ids(const std::vector<ManConfig>& records) {
    std::vector<std::string> out;
    for (const ManConfig& c : records) out.push_back(c.manID);
    return out;
  }

 private:
  int64_t now_ = 0;
};

TEST_F(ManStyleManagerTest, AFreshStoreWearsSkinZeroAndAStoredSkinIsReadOnFirstUse) {
  // This first use is what reads the store. The "7" stored next is therefore not seen until the
  // new engine below makes a new manager.
  EXPECT_EQ(ManStyleManager::instance().manID, "0");
  PrefManager::setManStyle("7");
  EXPECT_EQ(ManStyleManager::instance().manID, "0") << "read once";
  eng::Engine restarted;  // the next run
  ManStyleManager& m = ManStyleManager::instance();
  EXPECT_EQ(m.manID, "7");
  // Folders exist for ids "0" to "39", far more than the nine records of the catalogue. An id can
  // have a folder without being on offer.
  EXPECT_EQ(m.styles.size(), 40u);
  EXPECT_EQ(m.styles.at("3"), "Man/man3/");
  EXPECT_EQ(m.styles.at("39"), "Man/man39/");
}

TEST_F(ManStyleManagerTest, RecordsByUnlockTypeComeInCatalogueOrder) {
  // A type without records gives an empty list, and so do -1 and 6, which match no type in use.
  // The caller gets no error to handle.
  const std::pair<int, std::vector<std::string>> cases[] = {
      {ManConfig::TYPE_COIN, {"0", "1", "2", "4", "8"}},
      {ManConfig::TYPE_DAILY, {}},
      {ManConfig::TYPE_LOTTERY, {}},
      {ManConfig::TYPE_LEVEL, {"3", "7"}},
      {ManConfig::TYPE_VIDEO, {"5"}},
      {ManConfig::TYPE_PROMOTE, {"6"}},
      {-1, {}},
      {6, {}},
  };
  ManStyleManager& m = ManStyleManager::instance();
  for (const auto& [type, expected] : cases)
    EXPECT_EQ(ids(m.getMansByType(type)), expected) << type;

  const auto level = m.getMansByType(ManConfig::TYPE_LEVEL);
  EXPECT_EQ(level[0].unlockValue, 10);
  EXPECT_EQ(level[1].unlockValue, 40);
  ASSERT_TRUE(m.getPromoteMan());
  EXPECT_EQ(*m.getPromoteMan(), ManConfig("6", ManConfig::TYPE_PROMOTE, 8000));

  const auto all = m.getManConfig();
  ASSERT_EQ(all.size(), 9u);
  EXPECT_EQ(all.at("5"), ManConfig("5", ManConfig::TYPE_VIDEO, 2));
  EXPECT_EQ(all.at("8"), ManConfig("8", ManConfig::TYPE_COIN, 9000));
}

TEST_F(ManStyleManagerTest, TheOrderHandedOutIsACopy) {
  ManStyleManager& m = ManStyleManager::instance();
  std::vector<std::string> order = m.getManOrder();
  const std::vector<std::string> expected = {"0", "1", "2", "3", "4", "5", "6", "7", "8"};
  EXPECT_EQ(order, expected);
  std::reverse(order.begin(), order.end());
  order.pop_back();
  EXPECT_EQ(m.getManOrder(), expected);
}

TEST_F(ManStyleManagerTest, ChangingTheSkinStoresItAtOnceAndAnnouncesIt) {
  // The unary + turns the lambda into a plain function pointer, which allows no captures, so its
  // results go into statics. They outlive the test body, hence the reset of the count.
  static int changes = 0;
  static std::string seen;
  changes = 0;
  funsig<> counter(+[] {
    ++changes;
    // Reading manID inside the handler proves the order in changeManStyle(): the new id is set
    // before MAN_CHANGE goes out. Listeners that fetch pictures on this event would otherwise get
    // the old skin.
    seen = ManStyleManager::instance().manID;
  });
  MessageManager::instance().Subscribe(MessageManager::Event::MAN_CHANGE, counter);
  ManStyleManager::instance().changeManStyle("4");
  MessageManager::instance().Unsubscribe(MessageManager::Event::MAN_CHANGE, counter);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(seen, "4") << "listeners see the new skin";
  EXPECT_EQ(store().getString("manStyle", ""), "4");
  eng::Engine restarted;
  EXPECT_EQ(ManStyleManager::instance().manID, "4") << "and it survives a restart";
}

TEST_F(ManStyleManagerTest, SpritesComeFromTheSkinFolderAndAreLoadedOnce) {
  assets.write("Man/man0/shortcut.svg", kSvg);
  ManStyleManager& m = ManStyleManager::instance();
  auto sprite = m.getSkinSprite(ManStyleManager::MAN_SHORTCUT, "0");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->path, "Man/man0/shortcut");
  // MAN_SHORTCUT and the literal "shortcut" lead to the same cache entry, so the cache still holds
  // one sprite after both calls.
  EXPECT_EQ(m.getSkinSprite("shortcut", "0"), sprite);
  EXPECT_EQ(m.skinCache.size(), 1u);

  // A missing picture is no error: it draws nothing, and the miss is remembered.
  EXPECT_EQ(m.getSkinSprite("head", "12"), nullptr);
  ASSERT_EQ(m.skinCache.count("Man/man12/head"), 1u);
  EXPECT_EQ(m.skinCache.at("Man/man12/head"), nullptr);
  // The file now exists, but the remembered null answers first. A picture added after a failed
  // lookup stays unseen by this manager.
  assets.write("Man/man12/head.svg", kSvg);
  EXPECT_EQ(m.getSkinSprite("head", "12"), nullptr);
}

TEST_F(ManStyleManagerTest, AnIdWithoutAFolderIsALookupError) {
  ManStyleManager& m = ManStyleManager::instance();
  // Ids are matched as exact text, so "03" fails although "3" exists, and "40" is one past the
  // last folder. This differs from skin "12" above, which has a folder entry but no picture and
  // gives null. The throw comes before anything is cached.
  for (const char* id : {"40", "-1", "", "03", "abc"})
    EXPECT_THROW(m.getSkinSprite("head", id), ManStyleManager::UnknownSkin) << id;
  EXPECT_TRUE(m.skinCache.empty());
}

TEST_F(ManStyleManagerTest, ThePromotedSkinIsOnOfferForSeventyTwoHoursFromItsStamp) {
  constexpr int64_t t = 1700000000;
  pinSeconds(t);
  ManStyleManager& m = ManStyleManager::instance();
  EXPECT_FALSE(m.isHaveManPromote()) << "not started before the first home visit";
  // Stamps the start with the pinned time t, from which the cases below are measured.
  PrefManager::setManPromoteBeginTime();
  // 72 hours are 72 * 3600 = 259200 seconds. The start counts as inside and the end as outside:
  // 259199 is the last second on offer.
  const std::pair<int64_t, bool> cases[] = {
      {0, true}, {259199, true}, {259200, false}, {259201, false}, {400000, false}};
  for (const auto& [after, on] : cases) {
    pinSeconds(t + after);
    EXPECT_EQ(m.isHaveManPromote(), on) << after;
  }
  // The clock goes back inside the window first, so the refusal after unlockMan() can only come
  // from the unlock.
  pinSeconds(t + 10);
  ASSERT_TRUE(m.isHaveManPromote());
  PrefManager::unlockMan("6");
  EXPECT_FALSE(m.isHaveManPromote()) << "an unlocked skin is no longer offered";
}

TEST_F(ManStyleManagerTest, AskingForTheOfferWithoutAPromotedSkinFails) {
  ManStyleManager& m = ManStyleManager::instance();
  // Index 6 holds the record of skin "6", the only promoted one. Without it getPromoteMan() is
  // empty, and isHaveManPromote() throws instead of answering false.
  m.typeConfig.erase(m.typeConfig.begin() + 6);
  EXPECT_FALSE(m.getPromoteMan());
  EXPECT_THROW(m.isHaveManPromote(), std::logic_error);
}

}  // namespace
}  // namespace douse
